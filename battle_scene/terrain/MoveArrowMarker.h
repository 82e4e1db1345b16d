#pragma once

#include <OgrePrerequisites.h>

/// One arrow of the path shown toward the hovered cell of a move or approach range: an entity of
/// "MoveArrow.mesh" with the material "MoveArrow" on its own child of the scene's root, made at the origin with
/// no rotation and hidden. Destroys its entity and node when it goes.
class MoveArrowMarker
{
public:
    MoveArrowMarker();
    ~MoveArrowMarker();
    MoveArrowMarker(const MoveArrowMarker&) = delete;
    MoveArrowMarker& operator=(const MoveArrowMarker&) = delete;

    /// Puts the arrow 4 above the ground at the centre of cell (x, y), pointing the way the path enters the
    /// cell from its parent (backDirection: where the parent lies, a Direction), and shows it.
    void place(int x, int y, int backDirection);
    void hide();
    bool isVisible() const;

    Ogre::Entity* getEntity() const { return entity; }
    Ogre::SceneNode* getNode() const { return node; }

private:
    Ogre::Entity* entity = nullptr;
    Ogre::SceneNode* node = nullptr;
};
