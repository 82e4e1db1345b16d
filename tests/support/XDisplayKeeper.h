#pragma once

/// Xvfb resets itself whenever its last client disconnects, and a connection attempted during that
/// reset fails. Tests that open and close windows call this first: it opens one connection for the rest of
/// the test process (retrying for a few seconds if a reset is under way), so the server stays up.
/// Returns false when there is no display at all.
///
/// It also keeps the software GL driver that the virtual display uses loaded until the program ends. Mesa
/// unloads it when the last window's context goes, and the blocks its globals still point to would then look
/// leaked to the leak checker, which could no longer tell them from the game's own leaks.
bool holdXDisplay();
