#pragma once

#include <functional>

class Core;

/// Frames of the started game (Core::updateFrame) until `done` holds, with a short pause after each for the X
/// server's events to arrive; false when it does not hold within half a minute.
///
/// A window manager's close request, the window's destruction, a key or a change of focus comes over the X
/// server from another connection: the test's own wait for that server shows it was sent, not that the
/// game's connection has read it, and on a busy machine the server can deliver it many frames later. The
/// limit only keeps a loop that never ends from hanging the test.
bool framesUntil(Core& core, const std::function<bool()>& done);

/// framesUntil the game's loop has been told to end.
bool framesUntilStopped(Core& core);
