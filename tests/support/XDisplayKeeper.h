#pragma once

/// Xvfb resets itself whenever its last client disconnects, and a connection attempted during that
/// reset fails. Tests that open and close windows call this first: it opens one connection for the rest of
/// the test process (retrying for a few seconds if a reset is under way), so the server stays up.
/// Returns false when there is no display at all.
///
/// It also keeps the software GL driver of the virtual display and the engine's plug-ins loaded until the
/// program ends. Mesa unloads its driver when the last window's context goes, and the engine its plug-ins
/// when its root goes; the blocks their globals still point to would then look leaked to the leak checker,
/// from a module it can no longer name, and could not be told from the game's own leaks.
bool holdXDisplay();
