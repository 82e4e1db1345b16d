#pragma once

#include "support/GuiTestEnvironment.h"
#include "support/ManualScreenClock.h"

#include <gtest/gtest.h>

class GUISystem;

/// Base fixture for tests that need the real GUI: the shared GuiTestEnvironment, a manual screen clock
/// installed for the test, and the GUI put back in order afterwards (no open screens, no factories).
class GuiTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    GuiTestEnvironment& env() { return *environment; }
    GUISystem& gui() { return *environment->guiSystem; }

    ManualScreenClock clock;

private:
    GuiTestEnvironment* environment = nullptr;
};
