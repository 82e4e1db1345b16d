#pragma once

/// Xvfb resets itself whenever its last client disconnects, and a connection attempted during that
/// reset fails. Tests that open and close windows call this first: it opens one connection for the rest of
/// the test process (retrying for a few seconds if a reset is under way), so the server stays up.
/// Returns false when there is no display at all.
bool holdXDisplay();
