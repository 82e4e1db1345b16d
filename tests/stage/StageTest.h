#pragma once

#include "gui/GUIStage.h"
#include "support/GameShellTest.h"

#include <OISKeyboard.h>

#include <string>

/// The story stage on the real GUI with the game's managers around it as the start-up makes them. The real
/// screens are registered (stage, main menu, save/load window, system menu, message box), the load window
/// is handed to a loaded story's stage as the game does, and the game's own "AVGInit.lua" sets the dialog's
/// look. The process-wide state of the library "GUI" is put back as at program start.
class StageTest : public GameShellTest
{
protected:
    StageTest() : GameShellTest("stage") {}

    void SetUp() override;
    void TearDown() override;

    /// A new stage, shown (reset, "AVGInit").
    GUIStage* openStage();

    /// One frame of the game's loop: ms pass, the active screen's update, then one chapter step.
    void frame(unsigned long ms = 16);
    /// Frames until the chapter waits for nothing; the number of frames, or -1 past maxFrames.
    int framesUntilNotWaiting(unsigned long ms = 16, int maxFrames = 5000);
    /// Runs one chapter statement now, as the statement runner does; its Lua error text ("" on success). A
    /// wait it installs is then polled by the frames.
    std::string run(const std::string& statement);

    void press(OIS::KeyCode key);
    void release(OIS::KeyCode key);

    /// The dialog text of the stage as UTF-8.
    std::string shownText();

    /// The stage's widget called name.
    template <class T = MyGUI::Widget>
    T* widget(const std::string& name)
    {
        return widgetOf<T>(stage, name);
    }

    GUIStage* stage = nullptr;
};
