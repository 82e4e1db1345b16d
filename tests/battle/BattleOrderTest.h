#pragma once

#include "BattleFlowTest.h"
#include "RecordingCutSceneFactory.h"

#include "battle/replay/CutScene.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

/// Orders and combat on the 6 x 6 field: every cell costs 1.5 AP on foot and 1 on horseback and can be entered;
/// the skills' test scripts (test_order*.lua, below) are served like the game's; the string table holds
/// "BattleInfo" and "SquadDead". Cut scenes are recorded once recordScenes() was called; before, there is no
/// scene, as in the rules' other tests.
///
/// Skill scripts: test_order.lua confirms its cast after an "Action"; test_order_unconfirmed.lua does not
/// confirm; test_order_error.lua raises an error after its "Action"; test_order_state.lua asks "StateLib" for
/// the menu, then confirms.
class BattleOrderTest : public BattleFlowTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    RecordingCutSceneFactory& recordScenes();

    /// Writes the scripts (file name, text) into a scratch folder of that name and serves them like the
    /// game's, once per test program.
    static void serveScripts(const std::string& folderName,
                             const std::vector<std::pair<const char*, const char*>>& scripts);

    /// A skill record of the static table.
    void addSkill(const std::string& id, int type, const std::string& script, int coolDown, int apType, float apCost,
                  int maxRange, int minRange);
    /// The squad knows the skill, ready in coolDown turns.
    void learn(const std::string& squadId, const std::string& skillId, int coolDown = 0);
    void setAp(const std::string& squadId, float ap);

    /// The chain's links as RecordingCutSceneFactory::describe gives them; the chain is deleted.
    static std::vector<std::string> consume(CutScene* head);
    /// Takes the chain under construction and consumes it.
    std::vector<std::string> takeAll();

    std::unique_ptr<RecordingCutSceneFactory> scenes;
};
