#pragma once

#include "platform/X11Window.h"

#include <OgreFrameListener.h>

/// Counts the frames the engine draws into the game window and publishes the count on the window (see
/// platform::X11Window::publishDrawnFrame), so that a program driving the game from outside can tell a picture
/// of the window drawn after its input from one drawn before, whatever the machine's speed. It listens to the
/// engine's root, so the frames the loading screen draws by itself count too. Nothing a player sees changes;
/// Core makes one only when the environment asks for it (KESTRION_PUBLISH_FRAMES=1).
class FramePublisher : public Ogre::FrameListener
{
public:
    explicit FramePublisher(const platform::X11Window& window) : window(window) {}

    /// The frame's buffers have been swapped by now.
    bool frameEnded(const Ogre::FrameEvent& event) override;

    unsigned long getFramesDrawn() const { return framesDrawn; }

private:
    platform::X11Window window;
    unsigned long framesDrawn = 0;
};
