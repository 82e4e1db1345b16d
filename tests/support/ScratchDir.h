#pragma once

#include <string>

/// A scratch folder of this test process alone: <test build folder>/scratch/<name>-<process id>. Test
/// processes run in parallel (one per test under ctest), so a shared name would let one wipe another's
/// files. Folders of the same name left by processes that have ended are removed on the way.
std::string makeProcessScratchDir(const std::string& name);
