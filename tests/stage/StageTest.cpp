/*
 * Tests drive the story stage here, one frame or one key at a time. SetUp builds the shell, clears
 * the library's process-wide state, registers each screen factory under its scene type and
 * installs the load-window handover. TearDown removes the handover before the shell is torn down.
 * run feeds a single Lua statement to the chapter. frame advances the screen and then the chapter,
 * so a test can watch typing and waits change frame by frame.
 */
#include "StageTest.h"

#include "states/AVGState.h"
#include "gui/GUIMenuFactory.h"
#include "gui/GUIMenuWindowFactory.h"
#include "gui/GUIMessageBoxFactory.h"
#include "gui/GUISLWindow.h"
#include "gui/GUISLWindowFactory.h"
#include "gui/GUIStageFactory.h"
#include "gui/GUISystem.h"
#include "gui/StoryScriptLibrary.h"

#include <MyGUI.h>

void StageTest::SetUp()
{
    GameShellTest::SetUp();
    StoryScriptLibrary::resetState();
    gui().registerFactory(GUIStage::Type, new GUIStageFactory());
    gui().registerFactory(2, new GUIMenuFactory());
    gui().registerFactory(GUISLWindow::SceneType, new GUISLWindowFactory());
    gui().registerFactory(7, new GUIMenuWindowFactory());
    gui().registerFactory(8, new GUIMessageBoxFactory());
    AVGState::setLoadWindowHandover(&GUISLWindow::handOver);
}

void StageTest::TearDown()
{
    AVGState::setLoadWindowHandover(nullptr);
    // Cleared before the shell's teardown, so the fixture keeps no pointer to a stage from a
    // finished test.
    stage = nullptr;
    GameShellTest::TearDown();
    // Reset again after the shell is gone, so the next test starts from program-start values.
    StoryScriptLibrary::resetState();
}

GUIStage* StageTest::openStage()
{
    stage = dynamic_cast<GUIStage*>(gui().createScene(GUIStage::Type));
    if (stage != nullptr)
        stage->show("");
    return stage;
}

void StageTest::frame(unsigned long ms)
{
    screenFrame(ms);
    // The screen updates first, so the chapter's step polls its wait against what this frame
    // changed.
    script->step();
}

int StageTest::framesUntilNotWaiting(unsigned long ms, int maxFrames)
{
    // The wait is checked before each frame. 0 means it had already ended, and a wait that ends at
    // its first poll gives 1.
    for (int frames = 0; frames < maxFrames; ++frames)
    {
        if (!script->isWaiting())
            return frames;
        frame(ms);
    }
    return -1;
}

std::string StageTest::run(const std::string& statement)
{
    // A statement after it keeps the chapter going, so that the frames poll the wait it installs.
    script->splitStatements("--");
    return script->runStatement(statement);
}

void StageTest::press(OIS::KeyCode key) { gui().keyPressed(OIS::KeyEvent(nullptr, key, 0)); }

void StageTest::release(OIS::KeyCode key) { gui().keyReleased(OIS::KeyEvent(nullptr, key, 0)); }

std::string StageTest::shownText() { return widget<MyGUI::EditBox>("TextBox")->getOnlyText().asUTF8(); }
