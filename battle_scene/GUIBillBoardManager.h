#pragma once

#include "core/VxSingleton.h"

#include <OgrePrerequisites.h>

#include <vector>

class GUIBillBoard;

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

    /// Deletes the billboard and takes it off the list; one that is not listed is left alone.
    void remove(GUIBillBoard* billboard);

    /// Every live billboard, in the order appended; the owner of a new billboard appends it here, and the
    /// manager deletes it.
    std::vector<GUIBillBoard*> billboards;
    Ogre::Camera* camera;
    int windowWidth;
    int windowHeight;
};
