/*
 * Sets up the fixture of the screens' tests. SetUp registers one scene factory per type number on
 * the GUI system: 1 is the recording stage, 2 the menu, 4 the loading screen, 6 the save/load
 * window, 7 the system menu and 8 the message box. It also gives AVGState the save/load window's
 * handover, and TearDown clears that handover before the shell goes down. RecordingStage writes
 * its creation, showing, messages and deletion into the fixture's events list for a test to read.
 * writeSave writes a save file's XML into the scratch save folder.
 */
#include "ScreensTest.h"

#include "states/AVGState.h"
#include "gui/GUIMenuFactory.h"
#include "gui/GUIMenuWindowFactory.h"
#include "gui/GUIMessageBoxFactory.h"
#include "gui/GUISLWindow.h"
#include "gui/GUISLWindowFactory.h"
#include "gui/GUISceneFactory.h"
#include "gui/GUISystem.h"
#include "gui/LoadSceneFactory.h"

#include <filesystem>
#include <fstream>

namespace
{
    // Ignores both create arguments; every stage it makes writes into the one referenced vector,
    // so that vector must outlive each stage.
    class RecordingStageFactory : public GUISceneFactory
    {
    public:
        explicit RecordingStageFactory(std::vector<std::string>& events) : events(events) {}
        GUIScene* create(int, int) override { return new RecordingStage(events); }

    private:
        std::vector<std::string>& events;
    };
}

RecordingStage::RecordingStage(std::vector<std::string>& events)
    : GUIScene(static_cast<MyGUI::Widget*>(nullptr), 1280, 720), events(events)
{
    events.push_back("stage created");
}

RecordingStage::~RecordingStage() { events.push_back("stage deleted"); }

void RecordingStage::show(const std::string& argument) { events.push_back("stage shown '" + argument + "'"); }

void RecordingStage::notify(const std::string& message)
{
    // Every message but FadeOver is recorded, so a test's expected events need no entry for fades.
    if (message != "FadeOver")
        events.push_back("stage told " + message);
}

void ScreensTest::SetUp()
{
    GameShellTest::SetUp();
    gui().registerFactory(1, new RecordingStageFactory(events));
    gui().registerFactory(2, new GUIMenuFactory());
    gui().registerFactory(4, new LoadSceneFactory());
    gui().registerFactory(6, new GUISLWindowFactory());
    gui().registerFactory(7, new GUIMenuWindowFactory());
    gui().registerFactory(8, new GUIMessageBoxFactory());
    AVGState::setLoadWindowHandover(&GUISLWindow::handOver);
}

void ScreensTest::TearDown()
{
    // The handover is static in AVGState; it is reset here so that no later test in the same
    // program still hands the load window over.
    AVGState::setLoadWindowHandover(nullptr);
    GameShellTest::TearDown();
}

void ScreensTest::writeSave(int slot, const std::string& name, const std::string& state)
{
    // Does nothing when the folder is already there.
    std::filesystem::create_directories(scratch + "/save");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything reads it.
    std::ofstream(slotPath(slot)) << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<GameData><StoryData>"
                                  << "<FileName value=\"" << name << "\" type=\"String\" />"
                                  << "<GameState value=\"" << state << "\" type=\"String\" />"
                                  // A story save names the chapter it resumes, as the stage's save does.
                                  << (state == "AVG" ? "<ScriptName value=\"Chapter1.lua\" type=\"String\" />" : "")
                                  << "</StoryData></GameData>\n";
}
