// The computer's sides play their turns on the game's first battlefield with the game's own squads, skills and
// scripts: the turn rotation hands out the wolves' and the militia's turns, their orders are replayed by
// cut-scene directors on the drawn battlefield with the camera following the squad that walks, and the
// rotation comes back to the player.
#include "battle/ai/BattleAIState.h"
#include "battle/BattleControlState.h"
#include "battle/BattleState.h"
#include "battle/BattleTurnFactory.h"
#include "battle/MapLoader.h"
#include "battle/orders/SquadManager.h"
#include "battle/scripts/AVGScriptLibrary.h"
#include "battle/scripts/CommonScriptLibrary.h"
#include "battle/scripts/SkillScriptLibrary.h"
#include "battle/scripts/TriggerScriptLibrary.h"
#include "battle/squads/Squad.h"
#include "battle/triggers/TriggerManager.h"
#include "battle_scene/cutscenes/CutSceneDirector.h"
#include "battle_scene/cutscenes/MoveCutScene.h"
#include "battle_scene/cutscenes/SceneCutSceneFactory.h"
#include "battle_scene/figures/SquadModel.h"
#include "battle_scene/figures/UnitModel.h"
#include "battle_scene/FigureSceneTest.h"
#include "battle_scene/terrain/GridGeometry.h"

#include <OgreSceneNode.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
    /// The player's turn in these tests: it stays on top and does nothing.
    struct WaitingPlayer : SubBattleState
    {
        void update(int) override {}
    };

    /// The turns of the sides as the scene makes them: the AI's are the game's own.
    class SceneTestTurns : public BattleTurnFactory
    {
    public:
        SceneTestTurns() { setCurrent(this); }
        ~SceneTestTurns() override { setCurrent(nullptr); }

        SubBattleState* makePlayerTurn(bool) override
        {
            made.push_back("player");
            player = new WaitingPlayer();
            return player;
        }
        SubBattleState* makeAITurn(int team) override
        {
            made.push_back("ai " + std::to_string(team));
            return BattleAIState::makeStarted(team);
        }

        std::vector<std::string> made;
        WaitingPlayer* player = nullptr;
    };

    class AITurnSceneTest : public FigureSceneTest
    {
    protected:
        void SetUp() override
        {
            FigureSceneTest::SetUp();
            lua_State* lua = script->getLuaState();
            AVGScriptLibrary::registerLibrary(lua);
            TriggerScriptLibrary::registerLibrary(lua);
            CommonScriptLibrary::registerLibrary(lua);
            SkillScriptLibrary::registerLibrary(lua);
            squads = std::make_unique<SquadManager>();
            triggers = std::make_unique<TriggerManager>();
            scenes = std::make_unique<SceneCutSceneFactory>();
            turns = std::make_unique<SceneTestTurns>();
            ASSERT_TRUE(loadSampleMap());
            LoadBattleSquads(true);
            StartBattleScript();
            battle = std::make_unique<BattleState>();
        }

        void TearDown() override
        {
            battle.reset();
            turns.reset();
            scenes.reset();
            triggers.reset();
            models->destroyAll();
            squads.reset();
            FigureSceneTest::TearDown();
        }

        /// Puts a squad on another cell, its model with it.
        void moveSquad(const std::string& id, int x, int y)
        {
            Squad* squad = squads->find(id);
            ASSERT_NE(squad, nullptr) << id;
            squad->setPosition(x, y);
            models->findModel(squad->getModelId())->placeAtCell(x, y);
        }

        void frame(unsigned int ms)
        {
            counter.advanceMilliseconds(ms);
            frameTimer->advance();
            battle->update(ms);
        }

        /// The walk the battle's top director is replaying now, or null.
        MoveCutScene* runningWalk() const
        {
            const auto* director = dynamic_cast<const CutSceneDirector*>(battle->topSubState());
            if (director == nullptr)
                return nullptr;
            for (const auto& chain : director->getChains())
            {
                CutScene* link = chain.second;
                while (link != nullptr && link->isFinished())
                    link = link->getNext();
                if (auto* walk = dynamic_cast<MoveCutScene*>(link); walk != nullptr && walk->isStarted())
                    return walk;
            }
            return nullptr;
        }

        Ogre::Vector3 cellCentre(int x, int y) const
        {
            return Ogre::Vector3(GridGeometry::cellCentre(x, battleMap->size), 0.0f,
                                 GridGeometry::cellCentre(y, battleMap->size));
        }

        std::unique_ptr<SquadManager> squads;
        std::unique_ptr<TriggerManager> triggers;
        std::unique_ptr<SceneCutSceneFactory> scenes;
        std::unique_ptr<SceneTestTurns> turns;
        std::unique_ptr<BattleState> battle;
    };
}

TEST_F(AITurnSceneTest, aiSidesShouldWalkAttackAndHandTheTurnBackWithTheCameraOnTheWalkingSquad)
{
    // The garrison has come down off the hill by the western ramp, two cells south of the wolves' vanguard.
    moveSquad("GlenGuard", 6, 6);
    data->setInt(BattleControlState::TeamPath, 1, true); // the player's turn ends first
    battle->pushSubState(new BattleControlState(true));

    int walkingFrames = 0;
    int frames = 0;
    const MoveCutScene* walkBefore = nullptr;
    for (; frames < 20000 && battle->topSubState() != turns->player; ++frames)
    {
        frame(40);
        // A walk replayed since the frame before has had the director's update: the camera went to the leader
        // then, before the models took this frame's step.
        const MoveCutScene* walk = runningWalk();
        const SquadModel* walker = walk != nullptr ? walk->getModel() : nullptr;
        if (walk != nullptr && walk == walkBefore && walker->visible && walker->leader != nullptr)
        {
            ++walkingFrames;
            const Ogre::Vector3 at = walker->leader->node->getPosition();
            EXPECT_LT(std::abs(cameraController->lookAtX - at.x) + std::abs(cameraController->lookAtZ - at.z), 2.0f)
                << walker->squadId << " walks out of sight on frame " << frames;
        }
        walkBefore = walk;
        if (frames % 200 == 0)
            renderFrames(1);
    }
    ASSERT_EQ(battle->topSubState(), turns->player) << "the AI's turns did not end";
    EXPECT_EQ(turns->made, (std::vector<std::string>{"ai 2", "ai 4", "player"})) << "team 3 sits out";
    EXPECT_GT(walkingFrames, 0);

    const std::vector<std::string> lines = log->startingWith("AI:");
    const auto has = [&](const std::string& prefix) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.compare(0, prefix.size(), prefix) == 0; });
    };
    // Round to the garrison's flank, (7, 6), where the AP left pays for the attack.
    EXPECT_TRUE(has("AI:WolfVanguard,Move,6,4"));
    EXPECT_TRUE(has("AI:WolfVanguard,Attack,GlenGuard"));
    const Squad* vanguard = squads->find("WolfVanguard");
    ASSERT_NE(vanguard, nullptr);
    EXPECT_EQ(std::make_pair(vanguard->getGridX(), vanguard->getGridY()), std::make_pair(7, 6));
    EXPECT_TRUE(has("AI:OakMilitia,APLeft,"));
    EXPECT_TRUE(input->getListeners().empty()) << "every director left the input";

    // The replays brought every model to where its squad stands.
    for (const auto& squad : squads->squads)
    {
        SquadModel* model = models->findModel(squad->getModelId());
        ASSERT_NE(model, nullptr) << squad->getId();
        if (squad->isDead())
            continue;
        const Ogre::Vector3 at = model->squadNode->getPosition();
        const Ogre::Vector3 cell = cellCentre(squad->getGridX(), squad->getGridY());
        EXPECT_FLOAT_EQ(at.x, cell.x) << squad->getId();
        EXPECT_FLOAT_EQ(at.z, cell.z) << squad->getId();
        EXPECT_EQ(model->direction, static_cast<int>(squad->getDirection())) << squad->getId();
    }
    screenshot("ai_turn");
}
