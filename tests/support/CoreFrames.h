#pragma once

class Core;

/// Frames of the started game (Core::updateFrame) until its loop has been told to end, with a short pause
/// after each for the X server's events to arrive; false when it was not told within half a minute.
///
/// A window manager's close request or the window's destruction comes over the X server from another
/// connection: the test's own wait for that server shows it was sent, not that the game's connection has
/// read it, and on a busy machine the server can deliver it many frames later. The limit only keeps a loop
/// that never ends from hanging the test.
bool framesUntilStopped(Core& core);
