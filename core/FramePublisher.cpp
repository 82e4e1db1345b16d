/*
 * Numbers each frame the engine draws and publishes the count to the window.
 */
#include "core/FramePublisher.h"

bool FramePublisher::frameEnded(const Ogre::FrameEvent&)
{
    window.publishDrawnFrame(++framesDrawn);
    return true;
}
