#pragma once

#include "battle_scene/figures/GUIBillBoard.h"
#include "core/VxSingleton.h"

#include <OgrePrerequisites.h>

#include <memory>
#include <vector>

/// Keeps every billboard of the battle and places them over their followed points once a frame: a
/// billboard whose corner falls outside the window is hidden, the others are shown, faded toward the
/// window's edges and moved. The window's size is read once, when the manager is made.
class GUIBillBoardManager : public velkai::VxSingleton<GUIBillBoardManager>
{
public:
    explicit GUIBillBoardManager(Ogre::Camera* camera);
    /// Deletes the billboards still listed, while the GUI runs.
    ~GUIBillBoardManager();

    GUIBillBoardManager(const GUIBillBoardManager&) = delete;
    GUIBillBoardManager& operator=(const GUIBillBoardManager&) = delete;

    void update(int elapsedMs);

    /// Takes a new billboard into the manager's keeping, at the end of the list; the billboard, for its maker
    /// to fill and to hand back to remove when it is done with it.
    template <class Board>
    Board* add(std::unique_ptr<Board> billboard)
    {
        Board* kept = billboard.get();
        billboards.push_back(std::move(billboard));
        return kept;
    }

    /// Deletes the billboard and takes it off the list; one that is not listed is left alone.
    void remove(GUIBillBoard* billboard);

    /// Every live billboard, in the order added.
    const std::vector<std::unique_ptr<GUIBillBoard>>& getBillboards() const { return billboards; }

    Ogre::Camera* camera;
    int windowWidth;
    int windowHeight;

private:
    std::vector<std::unique_ptr<GUIBillBoard>> billboards;
};
