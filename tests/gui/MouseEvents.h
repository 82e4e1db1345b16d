#pragma once

#include <OISMouse.h>

/// Mouse events for tests. An OIS mouse event only refers to its state (the device's, in the game), so the
/// state lives here, as long as the events made from it are used.
class MouseEvents
{
public:
    /// An event with the pointer at (x, y) of the 1280 x 720 window.
    OIS::MouseEvent at(int x, int y)
    {
        state.width = 1280;
        state.height = 720;
        state.X.abs = x;
        state.Y.abs = y;
        return OIS::MouseEvent(nullptr, state);
    }

private:
    OIS::MouseState state;
};
