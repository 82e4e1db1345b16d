#pragma once

#include "support/GameShellTest.h"

#include <string>
#include <vector>

/// Stands in for the story stage (type 1): records what it is shown and told.
class RecordingStage : public GUIScene
{
public:
    explicit RecordingStage(std::vector<std::string>& events);
    ~RecordingStage() override;

    void show(const std::string& argument) override;
    void hide() override {}
    void notify(const std::string& message) override;
    void update() override {}
    int getType() override { return 1; }

private:
    std::vector<std::string>& events;
};

/// The screens outside battle on the real GUI inside the game shell: their factories are registered as the
/// start-up registers them, the story stage is a RecordingStage writing into `events`, and the save/load
/// window is handed to a loaded story's stage as the game does.
class ScreensTest : public GameShellTest
{
protected:
    ScreensTest() : GameShellTest("screens") {}

    void SetUp() override;
    void TearDown() override;

    void frame(unsigned long ms) { screenFrame(ms); }
    int runUntilIdle(unsigned long stepMs, int maxFrames = 2000) { return screenFramesUntilIdle(stepMs, maxFrames); }

    /// A save file in slot: GameData with "StoryData/FileName" = name and "StoryData/GameState" = state; a
    /// story's ("AVG") names "Chapter1.lua" as its chapter.
    void writeSave(int slot, const std::string& name, const std::string& state = "AVG");
    std::string text(const std::string& key) { return StringTable::getSingleton().getString(key); }

    std::vector<std::string> events;
};
