#include "../core/DataLibTestLog.h"

#include "core/DataLib.h"
#include "core/XmlFile.h"
#include "gui/GUISLWindow.h"
#include "platform/PathResolver.h"
#include "states/GameStateManager.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// A game saved into every slot in turn, the saving program killed part-way: at the 100 points spread over the
// whole run where a save has made its new file, written a piece of it, put it on the disk or put it in the
// slot's place. Whatever the point, every slot afterwards loads and holds exactly what it held before (an
// empty slot stays empty) or the whole new game: the old game once the kill came before that slot's save was
// complete, the new one after.
namespace
{
    constexpr int KillPoints = 100;
    constexpr int Slots = GUISLWindow::SlotCount;
    // A battle on a map this wide makes a save of nearly a megabyte: many pieces to be killed in.
    constexpr int MapSize = 72;

    // In the child: the steps still to pass before it is killed.
    int stepsBeforeKill = 0;

    void killAfterSteps(XmlFile::SaveStep)
    {
        if (--stepsBeforeKill == 0)
            ::raise(SIGKILL);
    }

    // In the counting run: every step, and the step at which each slot's new file took the old one's place.
    int stepsCounted = 0;
    std::vector<int> renamedAtStep;

    std::vector<int> folderSyncedAtStep;

    void countStep(XmlFile::SaveStep step)
    {
        ++stepsCounted;
        if (step == XmlFile::SaveStep::Renamed)
            renamedAtStep.push_back(stepsCounted);
        if (step == XmlFile::SaveStep::FolderSynced)
            folderSyncedAtStep.push_back(stepsCounted);
    }

    std::string slotPath(int slot) { return platform::PathResolver::resolve(GUISLWindow::slotFile(slot)); }

    bool slotExists(int slot) { return std::filesystem::exists(slotPath(slot)); }

    std::string slotText(int slot)
    {
        std::ifstream in(slotPath(slot), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    class SaveKillOwnProcess : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            scratch = testpaths::makeScratchDir("SaveKillOwnProcess");
            std::filesystem::create_directories(scratch + "/bin");
            std::filesystem::create_directories(scratch + "/save");
            previousDirectory = std::filesystem::current_path().string();
            std::filesystem::current_path(scratch + "/bin");
        }

        void TearDown() override
        {
            XmlFile::setSaveStepHook(nullptr);
            std::filesystem::current_path(previousDirectory);
        }

        void setName(const std::string& name) { data.setString("GameData/StoryData/FileName", name, true); }

        // A story game for slots 1 to 6, each under its own name; slot 7 stays empty.
        void saveOldGames()
        {
            data.setString("GameData/StoryData/GameState", std::string("AVG"), true);
            data.setString("GameData/StoryData/ScriptName", std::string("Chapter1.lua"), true);
            data.setInt("GameData/StoryData/ScriptLine", 12, true);
            for (int slot = 1; slot < Slots; ++slot)
            {
                setName("old game " + std::to_string(slot));
                ASSERT_TRUE(states.save(GUISLWindow::slotFile(slot)));
                oldTexts.push_back(slotText(slot));
            }
        }

        // A battle in progress: every cell of a large map and a few dozen squads.
        void makeLargeGame()
        {
            data.setString("GameData/StoryData/GameState", std::string("Battle"), true);
            data.setInt("GameData/BattleData/MapData/MapSize", MapSize, true);
            const std::string cells = "GameData/BattleData/MapData/Map/M";
            for (int cell = 0; cell < MapSize * MapSize; ++cell)
            {
                data.setInt(cells + std::to_string(cell) + "/TerrainType", cell % 5, true);
                data.setInt(cells + std::to_string(cell) + "/GroundType", cell % 4, true);
            }
            for (int squad = 0; squad < 40; ++squad)
            {
                const std::string record = "GameData/BattleData/SquadList/Squad" + std::to_string(squad);
                data.setInt(record + "/GridX", squad, true);
                data.setInt(record + "/GridY", MapSize - 1 - squad, true);
                data.setInt(record + "/UnitNumber", 20 + squad, true);
                data.setFloat(record + "/ActionPoint", 4.5f, true);
                data.setString(record + "/TeamId", "Team" + std::to_string(1 + squad % 4), true);
            }
        }

        // The run that is killed: the large game into every slot, slot 1 first, each under its own name.
        void saveNewGameIntoEverySlot()
        {
            for (int slot = 1; slot <= Slots; ++slot)
            {
                setName("new game " + std::to_string(slot));
                states.save(GUISLWindow::slotFile(slot));
            }
        }

        void restoreOldSlots()
        {
            for (int slot = 1; slot < Slots; ++slot)
                std::ofstream(slotPath(slot), std::ios::binary) << oldTexts[static_cast<size_t>(slot - 1)];
            std::filesystem::remove(slotPath(Slots));
        }

        std::string scratch;
        std::string previousDirectory;
        CapturedLog log;
        DataLib data;
        GameStateManager states;
        std::vector<std::string> oldTexts;
        std::vector<std::string> newTexts;
    };
}

TEST_F(SaveKillOwnProcess, everySlotShouldHoldItsOldOrItsNewGameWhereverTheSavingProgramIsKilled)
{
    ASSERT_NO_FATAL_FAILURE(saveOldGames());
    makeLargeGame();

    // A whole run first, to know its steps and what each slot holds after it.
    XmlFile::setSaveStepHook(countStep);
    saveNewGameIntoEverySlot();
    XmlFile::setSaveStepHook(nullptr);
    ASSERT_EQ(static_cast<size_t>(Slots), renamedAtStep.size());
    // Each save puts the folder's new entry on the disk right after its rename, or a power cut could undo it.
    std::vector<int> rightAfterRenames;
    for (int step : renamedAtStep)
        rightAfterRenames.push_back(step + 1);
    EXPECT_EQ(rightAfterRenames, folderSyncedAtStep);
    ASSERT_GE(stepsCounted, KillPoints) << "too few points in a save to kill it at";
    for (int slot = 1; slot <= Slots; ++slot)
    {
        newTexts.push_back(slotText(slot));
        ASSERT_TRUE(data.load(DataLib::SystemConfig, GUISLWindow::slotFile(slot), false)) << "new game " << slot;
    }
    for (int slot = 1; slot < Slots; ++slot)
    {
        std::ofstream(slotPath(slot), std::ios::binary) << oldTexts[static_cast<size_t>(slot - 1)];
        ASSERT_TRUE(data.load(DataLib::SystemConfig, GUISLWindow::slotFile(slot), false)) << "old game " << slot;
    }
    ASSERT_GT(newTexts[0].size(), 4 * XmlFile::SavePieceBytes) << "the large game is not large";

    for (int point = 0; point < KillPoints; ++point)
    {
        const int killStep = 1 + point * stepsCounted / KillPoints;
        restoreOldSlots();
        const pid_t child = ::fork();
        ASSERT_NE(-1, child);
        if (child == 0)
        {
            stepsBeforeKill = killStep;
            XmlFile::setSaveStepHook(killAfterSteps);
            saveNewGameIntoEverySlot();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(child, ::waitpid(child, &status, 0));
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saving program was not killed at step " << killStep << " (status " << status << ")";

        for (int slot = 1; slot <= Slots; ++slot)
        {
            const bool saved = renamedAtStep[static_cast<size_t>(slot - 1)] <= killStep;
            const std::string where = "slot " + std::to_string(slot) + " after a kill at step " +
                                      std::to_string(killStep) + " of " + std::to_string(stepsCounted);
            if (!saved && slot == Slots)
            {
                EXPECT_FALSE(slotExists(slot)) << where << ": the empty slot holds a file";
                continue;
            }
            ASSERT_TRUE(slotExists(slot)) << where << ": the slot file is gone";
            // The same bytes as a file that loads: the slot loads.
            const std::string& expected =
                saved ? newTexts[static_cast<size_t>(slot - 1)] : oldTexts[static_cast<size_t>(slot - 1)];
            const std::string text = slotText(slot);
            EXPECT_TRUE(text == expected) << where << ": the slot holds " << text.size() << " bytes, not the "
                                          << (saved ? "new" : "old") << " game's " << expected.size();
        }
        if (HasFailure())
            return;
    }
}
