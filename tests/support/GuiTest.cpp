/*
 * Attaches each test to the single shared GUI environment with its own manual clock, and undoes
 * both afterwards.
 */
#include "support/GuiTest.h"

#include "gui/ScreenClock.h"

void GuiTest::SetUp()
{
    environment = &GuiTestEnvironment::instance();
    ScreenClock::install(&clock);
}

void GuiTest::TearDown()
{
    environment->resetGui();
    ScreenClock::install(nullptr);
}
