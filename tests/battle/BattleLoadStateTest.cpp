/*
 * Tests the battle loading sub-state, driving it frame by frame through the state machine.
 * FakeLoading takes the place of the loading screen, map scene, HUD and deployment factory: it
 * registers itself as each one's current instance on construction, unregisters on destruction, and
 * writes every call it receives into the fixture's journal. Its goOn flag decides whether the
 * player asks to continue, and deploys decides whether a deployment sub-state can be made. Each
 * test enters a battle and calls frame() to advance the current state by 16 ms. It then compares
 * slices of the journal, stored data, traced script output and the sub-state stack.
 */
#include "BattleFlowTest.h"
#include "MapText.h"

#include "battle/BattleControlState.h"
#include "battle/BattleHud.h"
#include "battle/BattleLoadingScreen.h"
#include "battle/BattleLoadState.h"
#include "battle/DeploymentFactory.h"
#include "battle/MapLoader.h"
#include "battle/MapScene.h"
#include "battle/orders/SquadManager.h"

namespace
{
    /// The loading screen, the map's scene, the HUD and the deployment maker of one battle, all noting what
    /// the loader asked of them in the one journal.
    class FakeLoading : public BattleLoadingScreen, public MapScene, public BattleHud, public DeploymentFactory
    {
    public:
        // Registers the object as the current instance of all four interfaces, so the loader
        // reaches these overrides.
        explicit FakeLoading(FlowJournal& journal) : journal(journal)
        {
            BattleLoadingScreen::setCurrent(this);
            MapScene::setCurrent(this);
            BattleHud::setCurrent(this);
            DeploymentFactory::setCurrent(this);
        }
        // Resets each current instance to null, so nothing reached after a test points at a
        // destroyed object.
        ~FakeLoading() override
        {
            BattleLoadingScreen::setCurrent(nullptr);
            MapScene::setCurrent(nullptr);
            BattleHud::setCurrent(nullptr);
            DeploymentFactory::setCurrent(nullptr);
        }

        void open() override { journal.push_back("open"); }
        void showMap(const std::string& background, const std::string& name, const std::string& infoKey) override
        {
            journal.push_back("map " + background + " " + name + " " + infoKey);
        }
        void showProgress(int percent, const std::string& text) override
        {
            journal.push_back("progress " + std::to_string(percent) + " " + text);
        }
        void renderNow() override { journal.push_back("render"); }
        void setFinished() override { journal.push_back("finished"); }
        // The loader polls this while it waits. It is false by default, so a loaded battle stays
        // on the screen until a test sets goOn.
        bool continueRequested() override { return goOn; }
        void close() override { journal.push_back("close"); }

        // Always reports success, so building the scene never fails a load.
        bool build() override
        {
            journal.push_back("build");
            return true;
        }
        void buildGrid() override { journal.push_back("grid"); }
        // Every object and particle gets the same handle, 1.
        int addMapObject(int, int, const std::string& mesh) override
        {
            journal.push_back("object " + mesh);
            return 1;
        }
        int addMapParticle(int, int, const std::string& name) override
        {
            journal.push_back("particle " + name);
            return 1;
        }
        void destroy() override {}

        // Keeps the battle the HUD was opened for, so a test can check that it is the entered
        // BattleState.
        void openHud(BattleState& battle) override
        {
            journal.push_back("hud");
            hudBattle = &battle;
        }
        void closeHud() override {}
        void showTurnPanel() override { journal.push_back("turn panel"); }
        void refreshTurnPanel() override {}

        // When deploys is false it returns null, which lets a test see how the loader treats a
        // battle it cannot deploy. Otherwise it returns a JournalSubState named deploy, whose
        // frames appear in the journal as "update deploy 16".
        SubBattleState* makeDeployment() override
        {
            if (!deploys)
                return nullptr;
            return new JournalSubState("deploy", journal);
        }

        bool goOn = false;
        bool deploys = true;
        BattleState* hudBattle = nullptr;

    private:
        FlowJournal& journal;
    };

    class BattleLoadStateTest : public BattleFlowTest
    {
    protected:
        // FakeLoading is created after the base SetUp and destroyed before the base TearDown, so
        // it is registered for as long as the manager exists. test.map is written from MapText's
        // default text.
        void SetUp() override
        {
            BattleFlowTest::SetUp();
            fakes = std::make_unique<FakeLoading>(journal);
            writeMap("test.map", MapText().text());
        }

        void TearDown() override
        {
            fakes.reset();
            BattleFlowTest::TearDown();
        }

        // Every frame advances the current state by 16 ms, which is where the "16" in "update
        // deploy 16" comes from.
        void frame() { states->updateCurrentState(16); }

        // Null when the top sub-state is not a loader, for example once deployment has taken over.
        BattleLoadState* loader(BattleState& battle) { return dynamic_cast<BattleLoadState*>(battle.topSubState()); }

        /// The journal's entries from index on.
        FlowJournal since(size_t index) const { return FlowJournal(journal.begin() + index, journal.end()); }

        std::unique_ptr<FakeLoading> fakes;
    };

    TEST_F(BattleLoadStateTest, newBattleShouldLoadOneStepAFrameThenWaitForThePlayerAndHandOverToDeployment)
    {
        // Entering the battle only opens the screen; nothing is loaded until the first frame.
        BattleState& battle = enterBattle("test.map");
        EXPECT_EQ((FlowJournal{"open"}), journal);

        // The first frame builds the scene, shows the map and reports 0 %. The map size is stored
        // by then, but no squads exist yet.
        frame();
        const std::string name = stored("GameData/BattleData/MapData/MapName");
        EXPECT_EQ((FlowJournal{"open", "build", "map load_test.jpg " + name + " map_test_info", "progress 0 LoadingTerrain"}),
                  journal);
        EXPECT_EQ(4, storedInt("GameData/BattleData/MapData/MapSize"));
        EXPECT_TRUE(squadManager->squads.empty());

        size_t seen = journal.size();
        // Each later frame does one step and reports the next quarter: 25 after terrain, 50 after
        // objects, 75 after units and 100 when finished.
        frame();
        EXPECT_EQ((FlowJournal{"render", "progress 25 LoadingMapObject"}), since(seen));

        seen = journal.size();
        frame();
        EXPECT_EQ((FlowJournal{"object tower.mesh", "particle Map/BeaconFire", "progress 50 LoadingUnit"}), since(seen));
        EXPECT_TRUE(squadManager->squads.empty());

        seen = journal.size();
        // The three squads are created in this step, but the map's set-up script has not run yet.
        frame();
        EXPECT_EQ((FlowJournal{"progress 75 CreatingGrid"}), since(seen));
        EXPECT_EQ(3u, squadManager->squads.size());
        EXPECT_EQ(std::string::npos, traced().find("initmap"));

        seen = journal.size();
        // The last step builds the grid, opens the HUD and runs initmap with the script context
        // path. It stores turn 0 and team 4, and the loader then waits.
        frame();
        EXPECT_EQ((FlowJournal{"grid", "hud", "progress 100 Finish", "finished"}), since(seen));
        EXPECT_NE(std::string::npos, traced().find("|initmap GameData/BattleData/MapData/MapScript/ScriptContext"));
        EXPECT_EQ(0, storedInt(BattleControlState::TurnPath));
        EXPECT_EQ(4, storedInt(BattleControlState::TeamPath));
        EXPECT_EQ(&battle, fakes->hudBattle);
        EXPECT_EQ(BattleLoadState::WaitingStep, loader(battle)->getStep());

        // It waits for the player as long as it takes.
        seen = journal.size();
        frame();
        frame();
        // While goOn is false, frames add nothing to the journal.
        EXPECT_EQ(seen, journal.size());
        ASSERT_NE(nullptr, loader(battle));

        // After goOn is set, the first frame closes the screen and replaces the loader with
        // deployment. The second frame updates deployment once, leaving it as the battle's only
        // sub-state with the battle as its owner.
        fakes->goOn = true;
        frame();
        frame();
        EXPECT_EQ((FlowJournal{"close", "update deploy 16"}), since(seen));
        EXPECT_EQ(1u, battle.subStateCount());
        EXPECT_EQ(nullptr, loader(battle));
        EXPECT_EQ(&battle, battle.topSubState()->owner);
    }

    TEST_F(BattleLoadStateTest, savedBattleShouldBeRebuiltWithoutSetUpAndHandOverToAnUnstartedTurnRotation)
    {
        // A battle loaded, begun and saved in its sixth turn, then read back as a load does.
        ASSERT_TRUE(LoadBattleMap("test.map"));
        LoadBattleSquads(true);
        StartBattleScript();
        // Turn 6 is stored so the test can check that the rebuilt battle keeps it instead of
        // resetting it to 0.
        data->setInt(BattleControlState::TurnPath, 6, true);
        // Squads are cleared so that any squads found afterwards can only come from the saved
        // records.
        squadManager->clear();
        ASSERT_TRUE(data->saveGameData(scratch + "/save.xml"));
        ASSERT_TRUE(data->load(DataLib::GameData, scratch + "/save.xml", false));
        // Trace and journal are cleared so only the rebuilt battle's output is compared.
        clearTrace();
        journal.clear();

        // Passing SavedBattle as the argument makes the loader rebuild the battle from the loaded
        // data.
        BattleState& battle = enterBattle(BattleLoadState::SavedBattle);
        EXPECT_FALSE(loader(battle)->isNewBattle());
        // Five frames run the same steps and journal entries as a new battle, ending with
        // finished.
        for (int i = 0; i < 5; ++i)
            frame();
        const std::string name = stored("GameData/BattleData/MapData/MapName");
        EXPECT_EQ((FlowJournal{"open", "build", "map load_test.jpg " + name + " map_test_info", "progress 0 LoadingTerrain",
                               "render", "progress 25 LoadingMapObject", "object tower.mesh",
                               "particle Map/BeaconFire", "progress 50 LoadingUnit", "progress 75 CreatingGrid",
                               "grid", "hud", "progress 100 Finish", "finished"}),
                  journal);
        EXPECT_EQ("", traced()) << "a saved battle runs no set-up script";
        EXPECT_EQ(3u, squadManager->squads.size());

        // On continue, the loader hands over to a BattleControlState that is not started and keeps
        // turn 6, instead of handing over to deployment.
        fakes->goOn = true;
        frame();
        auto* controller = dynamic_cast<BattleControlState*>(battle.topSubState());
        ASSERT_NE(nullptr, controller);
        EXPECT_FALSE(controller->isStarted());
        EXPECT_EQ(1u, battle.subStateCount());
        EXPECT_EQ(6, storedInt(BattleControlState::TurnPath));
    }

    TEST_F(BattleLoadStateTest, mapThatCannotBeLoadedShouldSaySoAndReturnToTheMainMenuWhenThePlayerGoesOn)
    {
        // For a map that is missing, the first frame reports LoadingFailed at 0 and finishes at
        // once, logging a critical line.
        BattleState& battle = enterBattle("missing.map");
        frame();
        EXPECT_EQ((FlowJournal{"open", "progress 0 LoadingFailed", "finished"}), journal);
        EXPECT_TRUE(loader(battle)->hasFailed());
        EXPECT_TRUE(log->hasCritical("\"missing.map\" could not be loaded"));
        // A later frame adds no entries and creates no squads.
        frame();
        EXPECT_EQ(3u, journal.size()) << "nothing more is loaded";
        EXPECT_TRUE(squadManager->squads.empty());

        // Continuing changes to the Menu state, and the screen's close is logged right after the
        // three earlier entries.
        fakes->goOn = true;
        frame();
        EXPECT_EQ(GameState::Menu, states->currentType());
        EXPECT_EQ("close", journal[3]);
    }

    // Fault mended: the main menu came up while the chapter that started the battle ran on behind it, and its
    // statements after "BattleState" could switch the game's state away from the menu.
    TEST_F(BattleLoadStateTest, mapThatCannotBeLoadedShouldStopTheChapterBeforeTheMainMenu)
    {
        // Three statements are queued, and after one step the battle for missing.map is current.
        script->splitStatements("StateLib.BattleState('missing.map');trace('after');StateLib.AvgState('Chapter2.lua')");
        script->step();
        ASSERT_NE(nullptr, states->battle());
        fakes->goOn = true;
        // One frame fails the load and the next acts on goOn, changing to the menu and emptying
        // the queued statements.
        frame();
        frame();
        ASSERT_EQ(GameState::Menu, states->currentType());
        EXPECT_TRUE(script->getPendingStatements().empty());

        // Further steps neither trace nor change the state, so the chapter's remaining statements
        // never run.
        for (int i = 0; i < 3; ++i)
            script->step();
        EXPECT_EQ(GameState::Menu, states->currentType());
        EXPECT_EQ("", traced());
    }

    // Fault mended: a battle script that started the next battle ("StateLib.BattleState") had it loaded over the
    // old battle's records: every old squad came back at its old cell, the old map's triggers kept firing, and
    // the player's squads whose ids the old list held stayed out.
    TEST_F(BattleLoadStateTest, battleStartedFromABattlesScriptShouldKeepNothingOfTheOldOne)
    {
        // Two player squads are added to the story data. WolfB's id also names a squad of
        // test.map, so the first battle logs an id clash.
        ASSERT_TRUE(squads->addSquad("WolfB", "Foot", "GameData/StoryData/SquadData"));
        ASSERT_TRUE(squads->addSquad("Pikes", "Foot", "GameData/StoryData/SquadData"));
        // The next map is 3 x 3, with one deploy cell and one squad, Raven, in team 2.
        MapText next;
        next.elements["MapSize"] = "<MapSize>3</MapSize>";
        next.elements["MapData"] = "<MapData>lglglglglglglglglg</MapData>";
        next.elements["MapObject"] = "<MapObject />";
        next.elements["MapEffect"] = "<MapEffect />";
        next.elements["MapArea"] = R"(<MapArea><DeployArea><c0 X="0" Y="0" /></DeployArea></MapArea>)";
        next.elements["MapTeam"] = R"(<MapTeam><Team2 TeamFaction="Wald" TeamType="enemy1" />)"
                                   R"(<Team3 TeamFaction="none" /><Team4 TeamFaction="none" /></MapTeam>)";
        next.elements["MapSquad"] =
            R"(<MapSquad><Team2><Raven Type="Rider" GridX="1" GridY="1" UnitNum="5" Direction="0" /></Team2></MapSquad>)";
        writeMap("next.map", next.text());
        // goOn is set up front so each battle passes its waiting step without pausing.
        fakes->goOn = true;

        enterBattle("test.map");
        // Seven frames carry test.map through loading into deployment.
        for (int i = 0; i < 7; ++i)
            frame();
        ASSERT_EQ("update deploy 16", journal.back()) << "the first battle is being deployed";
        ASSERT_EQ(3u, squadManager->squads.size());
        ASSERT_TRUE(log->hasCritical("The player's squad WolfB has the id of a squad of the map"));
        log->clear();
        // Two triggers are tagged Old: one traces at turn end and the other starts next.map when
        // deployment finishes. Firing FinishDeploy runs nextbattle.
        triggers->activateTrigger(triggers->addTrigger("TurnEnd", "test_trigger.lua", "onturnend", "Old"));
        triggers->activateTrigger(triggers->addTrigger("FinishDeploy", "test_trigger.lua", "nextbattle", "Old"));
        triggers->fireFinishDeploy();
        clearTrace();
        // Seven more frames load next.map up to its own deployment.
        for (int i = 0; i < 7; ++i)
            frame();
        ASSERT_NE(nullptr, states->battle());
        ASSERT_EQ("update deploy 16", journal.back()) << "the next battle is being deployed";

        // The new list holds the map's Raven first, then the player's WolfB and Pikes. Only Raven
        // is on the map; the other two are in reserve with team Team1, and no id clash is logged.
        EXPECT_EQ((std::vector<std::string>{"Raven", "WolfB", "Pikes"}), data->childNames("GameData/BattleData/SquadList"));
        ASSERT_EQ(1u, squadManager->squads.size());
        EXPECT_EQ("Raven", squadManager->squads[0]->getId());
        ASSERT_EQ(2u, squadManager->reserveSquads.size());
        EXPECT_EQ("Team1", stored("GameData/BattleData/SquadList/WolfB/TeamId"));
        EXPECT_FALSE(log->hasCritical("has the id of a squad of the map"));
        // None of test.map remains: the map is 3 wide with 9 cells, and the old object, area and
        // team 4 relation are gone. The turn and team restart at 0 and 4, and no trigger records
        // are left.
        EXPECT_EQ(3, map->size);
        EXPECT_EQ(9u, data->childNames("GameData/BattleData/MapData/Map").size());
        EXPECT_FALSE(exists("GameData/BattleData/MapData/MapObjModleInfo/Tower1"));
        EXPECT_FALSE(exists("GameData/BattleData/MapData/Area/Ambush"));
        EXPECT_FALSE(exists("GameData/BattleData/Team/Team4/Relation"));
        EXPECT_EQ(0, storedInt(BattleControlState::TurnPath));
        EXPECT_EQ(4, storedInt(BattleControlState::TeamPath));
        EXPECT_FALSE(exists("GameData/BattleData/Trigger"));
        // Firing a turn end traces nothing tagged Old, which shows the old map's triggers are no
        // longer active.
        triggers->fireTurnEnd(0, 4);
        EXPECT_EQ(std::string::npos, traced().find("Old")) << "the old map's triggers are gone";
    }

    TEST_F(BattleLoadStateTest, leavingTheBattleWhileLoadingShouldCloseTheScreen)
    {
        // Two frames leave the loader partway through the load. Changing to the menu must then
        // close the screen exactly once.
        enterBattle("test.map");
        frame();
        frame();
        states->changeState("", GameState::Menu);
        EXPECT_EQ(1, std::count(journal.begin(), journal.end(), "close"));
        EXPECT_EQ(GameState::Menu, states->currentType());
    }

    TEST_F(BattleLoadStateTest, newBattleWithoutDeploymentShouldWaitOnTheScreenAndSaySoOnce)
    {
        // With no deployment and goOn already set, the loader is still current after eight frames.
        // It never closes the screen and logs "cannot be deployed" only once across those frames.
        fakes->deploys = false;
        fakes->goOn = true;
        BattleState& battle = enterBattle("test.map");
        for (int i = 0; i < 8; ++i)
            frame();
        ASSERT_NE(nullptr, loader(battle));
        EXPECT_EQ(0, std::count(journal.begin(), journal.end(), "close"));
        const std::vector<std::string> critical = log->critical();
        EXPECT_EQ(1, std::count_if(critical.begin(), critical.end(), [](const std::string& line) {
                      return line.find("cannot be deployed") != std::string::npos;
                  }));
    }

    TEST_F(BattleLoadStateTest, battleWithoutALoadingScreenShouldGoOnAsSoonAsItIsLoaded)
    {
        // Without a loading screen, the loader is still on top after five frames. The sixth frame
        // hands over, and the seventh updates deployment.
        BattleLoadingScreen::setCurrent(nullptr);
        BattleState& battle = enterBattle("test.map");
        for (int i = 0; i < 5; ++i)
            frame();
        ASSERT_NE(nullptr, loader(battle));
        frame();
        EXPECT_EQ(nullptr, loader(battle));
        frame();
        EXPECT_EQ("update deploy 16", journal.back());
    }
}
