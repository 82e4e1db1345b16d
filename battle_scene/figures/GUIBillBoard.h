#pragma once

#include "gui/GUIScene.h"

#include <OgreVector.h>

/// A small screen that hangs over a point of the 3-D scene: GUIBillBoardManager projects the point to the
/// window each frame and places, fades, shows or hides the billboard. Billboards are built directly, never
/// through GUISystem (they have no factory and report type 0); the manager deletes them.
class GUIBillBoard : public GUIScene
{
public:
    GUIBillBoard(const std::string& layoutName, int width, int height);

    void update() override;
    int getType() override;

    /// The world position of the followed point.
    virtual Ogre::Vector3 getWorldPosition() = 0;
    /// Places the billboard with its top-left corner at window pixel (x, y).
    virtual void setScreenPosition(float x, float y, int elapsedMs) = 0;
    /// Adjusts it to its distances from the window's four edges.
    virtual void fadeNearEdges(float top, float bottom, float left, float right) = 0;
};
