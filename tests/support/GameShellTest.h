#pragma once

#include "core/Core.h"
#include "core/DataLib.h"
#include "core/DataLibTestLog.h"
#include "states/GameStateManager.h"
#include "core/ScriptSystem.h"
#include "core/SoundSystem.h"
#include "core/StringTable.h"
#include "gui/GUIScene.h"
#include "gui/MouseEvents.h"
#include "support/FakeSoundPlayer.h"
#include "support/GuiTest.h"

#include <MyGUI.h>

#include <memory>
#include <string>

/// GuiTest with the game shell's managers around the GUI, made as the start-up makes them: Core (for what
/// ends the frame loop), a captured log, the script system, the data store holding the game's string table,
/// the string table, sound with fake players, and the game states (menu and story). No screen factory is
/// registered.
///
/// Each test runs in <scratch>/bin of a scratch folder of its own, so the game's relative paths stay inside
/// it: the save slots "..\save\saveN.xml" are files of <scratch>/save (which does not exist at first).
class GameShellTest : public GuiTest
{
protected:
    /// scratchName names the scratch folder (one per test process).
    explicit GameShellTest(std::string scratchName) : scratchName(std::move(scratchName)) {}

    void SetUp() override;
    /// Closes every screen while the managers exist, then frees the managers and goes back to the old
    /// working directory.
    void TearDown() override;

    /// ms pass on the screen clock, then one frame of the active screen (and the freeing of screens closed
    /// during it).
    void screenFrame(unsigned long ms);
    /// screenFrame(stepMs) until no screen is active; the number of frames, or -1 past maxFrames.
    int screenFramesUntilIdle(unsigned long stepMs, int maxFrames = 5000);
    /// A left click at the widget's centre through the GUI's input, as the player clicks.
    void click(MyGUI::Widget* widget);

    /// A String value of the data store, or "<none>".
    std::string stored(const std::string& path);
    /// The file of save slot 1 to 7.
    std::string slotPath(int slot) const;

    /// The widget called name in scene, of type T (the lookup error when there is none).
    template <class T = MyGUI::Widget>
    static T* widgetOf(const GUIScene* scene, const std::string& name)
    {
        T* widget = nullptr;
        scene->getWidget(widget, name);
        return widget;
    }

    std::string scratch;
    FakeSoundPlayer* music = nullptr;
    FakeSoundPlayer* effects = nullptr;
    MouseEvents mouse;

    std::unique_ptr<Core> core;
    std::unique_ptr<CapturedLog> log;
    std::unique_ptr<ScriptSystem> script;
    std::unique_ptr<DataLib> data;
    std::unique_ptr<StringTable> strings;
    std::unique_ptr<SoundSystem> sound;
    std::unique_ptr<GameStateManager> states;

private:
    std::string scratchName;
    std::string previousDirectory;
};
