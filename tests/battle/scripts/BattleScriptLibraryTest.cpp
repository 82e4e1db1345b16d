/*
 * Drives the Lua functions of SkillLib and ScriptCommonLib through the script runner on a small
 * battle with a player squad Guard at (1, 1) and an enemy Wolf at (1, 2). Statements are run as
 * Lua source, and expression values are read back as text through trace. The tests then compare
 * what the functions wrote into the data record, the cut-scene links and removals the recorder
 * captured, and the log. A camera mover installed by one test is cleared after every test.
 */
#include "battle/BattleOrderTest.h"

#include "battle/orders/SquadManager.h"
#include "battle/scripts/CommonScriptLibrary.h"
#include "battle/squads/ModifierAttribute.h"
#include "battle/squads/ModifierType.h"

#include <lua.hpp>

namespace
{
    using Links = std::vector<std::string>;

    class BattleScriptLibraryTest : public BattleOrderTest
    {
    protected:
        // WoundNum is set to 0 on both squads so the wound getters start from a known value.
        void SetUp() override
        {
            BattleOrderTest::SetUp();
            addSquad("Guard", at(1, 1));
            addSquad("Wolf", at(1, 2, "Team2"));
            data->setInt(path("Guard") + "/WoundNum", 0, true);
            data->setInt(path("Wolf") + "/WoundNum", 0, true);
        }

        void TearDown() override
        {
            // The camera mover is set through a static setter, and the test that sets it captures
            // a local vector by reference, so it is cleared before the next test runs.
            CommonScriptLibrary::setCameraMover(nullptr);
            BattleOrderTest::TearDown();
        }

        /// Runs a statement; the Lua error text, or "" when it ran.
        std::string run(const std::string& statement) { return script->runStatement(statement); }

        /// The value of a Lua expression as text.
        std::string value(const std::string& expression)
        {
            // Clearing first makes traced() hold only this expression's output.
            clearTrace();
            // tostring turns nil, numbers and booleans into text, and a Lua error comes back with
            // an "error: " prefix so it never matches an expected value.
            const std::string error = run("trace(tostring(" + expression + "))");
            return error.empty() ? traced() : "error: " + error;
        }
    };

    // ---- Argument checks: every function, one wrong argument each --------------------------------------------

    struct WrongCall
    {
        // The Lua statement to run.
        const char* call;
        // Text the error must contain; a prefix of the standard message is enough where the rest
        // varies.
        const char* error;
    };

    class WrongArgumentTest : public BattleScriptLibraryTest, public ::testing::WithParamInterface<WrongCall>
    {
    };

    TEST_P(WrongArgumentTest, libraryFunctionShouldRaiseTheStandardArgumentErrorWhenAnArgumentHasTheWrongType)
    {
        const std::string error = run(GetParam().call);
        EXPECT_NE(std::string::npos, error.find(GetParam().error)) << error;
        // A rejected call must leave Guard at the unit number it starts with and must not begin a
        // cut-scene chain.
        EXPECT_EQ(20, storedInt(path("Guard") + "/UnitNumber"));
        EXPECT_EQ(nullptr, squadManager->chainHead);
    }

    // Each case puts one wrong type at one position; a missing argument counts as nil.
    // ApplyModifier with only eleven values fails at #12, and Missile with ten arguments fails at
    // #11.
    INSTANTIATE_TEST_SUITE_P(
        Skill, WrongArgumentTest,
        ::testing::Values(
            WrongCall{"SkillLib.MeleeCombat('Guard', {})", "bad argument #2 to 'MeleeCombat' (string expected, got table)"},
            WrongCall{"SkillLib.RangedAttack(nil, 'Wolf')", "bad argument #1 to 'RangedAttack'"},
            WrongCall{"SkillLib.MagicAttack('Guard', 'Wolf', 'many', 2)", "bad argument #3 to 'MagicAttack' (number expected"},
            WrongCall{"SkillLib.MagicAttack('Guard', 'Wolf', 2)", "bad argument #4 to 'MagicAttack'"},
            WrongCall{"SkillLib.Missile('Guard', 1, 2, 3, 'none', 'Attack', 'none', 0, 'NoMesh', 'none')",
                      "bad argument #11 to 'Missile'"},
            WrongCall{"SkillLib.Missile('Guard', 'x', 2, 3, 'none', 'Attack', 'none', 0, 'NoMesh', 'none', 'none')",
                      "bad argument #2 to 'Missile'"},
            WrongCall{"SkillLib.ApplyEffect('p', true)", "bad argument #2 to 'ApplyEffect'"},
            WrongCall{"SkillLib.RemoveEffect({}, 'e0')", "bad argument #1 to 'RemoveEffect'"},
            WrongCall{"SkillLib.ApplyParticle('p', 'one', 'Effect/Buff')", "bad argument #2 to 'ApplyParticle'"},
            WrongCall{"SkillLib.RemoveParticle('p')", "bad argument #2 to 'RemoveParticle'"},
            WrongCall{"SkillLib.ApplyModifier('p', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9)", "bad argument #12 to 'ApplyModifier'"},
            WrongCall{"SkillLib.RemoveModifier('p', nil)", "bad argument #2 to 'RemoveModifier'"},
            WrongCall{"SkillLib.Action('Guard', 3, 'none', 'Attack')", "bad argument #5 to 'Action'"},
            WrongCall{"SkillLib.GetSquadApLeft()", "bad argument #1 to 'GetSquadApLeft'"},
            WrongCall{"SkillLib.SetSquadApLeft('Guard', 'full')", "bad argument #2 to 'SetSquadApLeft'"},
            WrongCall{"SkillLib.GetWoundNum({})", "bad argument #1 to 'GetWoundNum'"},
            WrongCall{"SkillLib.SetWoundNum('Guard', {})", "bad argument #2 to 'SetWoundNum'"},
            WrongCall{"SkillLib.GetUnitNum(false)", "bad argument #1 to 'GetUnitNum'"},
            WrongCall{"SkillLib.ChangeFormation('Guard', 'line')", "bad argument #2 to 'ChangeFormation'"},
            WrongCall{"SkillLib.SquadParticle('Guard', 3, 'Effect/Buff', 'none')", "bad argument #5 to 'SquadParticle'"},
            WrongCall{"ScriptCommonLib.SetInt('n', 'x')", "bad argument #2 to 'SetInt'"},
            WrongCall{"ScriptCommonLib.GetInt()", "bad argument #1 to 'GetInt'"},
            WrongCall{"ScriptCommonLib.GetString({})", "bad argument #1 to 'GetString'"},
            WrongCall{"ScriptCommonLib.SetString('n')", "bad argument #2 to 'SetString'"},
            WrongCall{"ScriptCommonLib.GetSquadCoord(nil)", "bad argument #1 to 'GetSquadCoord'"},
            WrongCall{"ScriptCommonLib.GetTeamSquadLeft('two')", "bad argument #1 to 'GetTeamSquadLeft'"},
            WrongCall{"ScriptCommonLib.PlayMusic()", "bad argument #1 to 'PlayMusic'"},
            WrongCall{"ScriptCommonLib.SetCamera(1)", "bad argument #2 to 'SetCamera'"},
            WrongCall{"ScriptCommonLib.GetSquadIdFromPath({})", "bad argument #1 to 'GetSquadIdFromPath'"},
            WrongCall{"ScriptCommonLib.GetRand(1, 'x')", "bad argument #2 to 'GetRand'"}));

    // ---- SkillLib ------------------------------------------------------------------------------------------

    // Lua's argument order (squad, figures, template, sound, duration) differs from the cut scene's maker.
    TEST_F(BattleScriptLibraryTest, squadParticleShouldHandFiguresAndDurationOverByTheirLuaPositions)
    {
        recordScenes();
        // Lua passes squad, figures, template, sound and duration, and 1500.9 ms is cut to 1500.
        ASSERT_EQ("", run("SkillLib.SquadParticle('Guard', 2, 'Effect/Buff', 'magic.mp3', 1500.9)"));
        EXPECT_EQ(Links{"Effect 0 figures=2 Effect/Buff magic.mp3 ms=1500"}, takeAll());
        // An unknown squad quietly adds nothing.
        ASSERT_EQ("", run("SkillLib.SquadParticle('Nobody', 2, 'Effect/Buff', 'none', 800)"));
        EXPECT_EQ(Links{}, takeAll());
    }

    // Fault mended: an effect without a running time never ended and locked the battle.
    TEST_F(BattleScriptLibraryTest, squadParticleShouldRefuseADurationThatIsNotAboveZero)
    {
        recordScenes();
        for (const char* duration : {"0.9", "0", "-200"})
        {
            // The log is cleared each round so each critical check sees only its own call. 0.9 is
            // cut to 0 and is refused like 0 and -200.
            log->clear();
            ASSERT_EQ("", run(std::string("SkillLib.SquadParticle('Guard', 3, 'Effect/Buff', 'none', ") + duration + ")"));
            EXPECT_EQ(Links{}, takeAll()) << duration;
            EXPECT_TRUE(log->hasCritical("SquadParticle")) << duration;
        }
    }

    // Terrain 0 gets zero infantry and cavalry costs and is passable, so the AP figures in these
    // tests follow from the ground rows alone.
    TEST_F(BattleScriptLibraryTest, changeFormationShouldWriteAnyValueButDriveTheModelOnlyWithAKnownOne)
    {
        recordScenes();
        // 1.8 is stored as 1, a known formation, so a Formation link follows.
        ASSERT_EQ("", run("SkillLib.ChangeFormation('Guard', 1.8)"));
        EXPECT_EQ(1, storedInt(path("Guard") + "/Formation"));
        EXPECT_EQ(Links{"Formation 0 1"}, takeAll());

        // 5 is still written to the record, but no link is made and a critical line is logged.
        ASSERT_EQ("", run("SkillLib.ChangeFormation('Guard', 5)"));
        EXPECT_EQ(5, storedInt(path("Guard") + "/Formation"));
        EXPECT_EQ(Links{}, takeAll());
        EXPECT_TRUE(log->hasCritical("ChangeFormation"));
    }

    TEST_F(BattleScriptLibraryTest, applyParticleShouldReplayTheEntryByNameAndRemoveParticleActAtOnce)
    {
        RecordingCutSceneFactory& recorder = recordScenes();
        const std::string guard = path("Guard");
        // The returned entry name p0 is the key under ParticleList that holds the template and
        // unit type.
        EXPECT_EQ("p0", value("SkillLib.ApplyParticle('" + guard + "', 3, 'Effect/Buff')"));
        EXPECT_EQ("Effect/Buff", stored(guard + "/ParticleList/p0/Particle"));
        EXPECT_EQ(3, storedInt(guard + "/ParticleList/p0/UnitType"));
        // RemoveParticle deletes the entry and reports the removal to the recorder at once, while
        // the link queued by ApplyParticle stays queued.
        ASSERT_EQ("", run("SkillLib.RemoveParticle('" + guard + "', 'p0')"));

        EXPECT_FALSE(exists(guard + "/ParticleList/p0"));
        EXPECT_EQ(std::vector<std::string>{"0 p0"}, recorder.removedParticles);
        // The replay still names the entry; the scene finds it gone and shows nothing.
        EXPECT_EQ(Links{"SquadState Guard 1 p0 4"}, takeAll());

        // A path that names no squad returns an empty string and queues nothing.
        EXPECT_EQ("", value("SkillLib.ApplyParticle('GameData/Nowhere/Guard', 3, 'Effect/Buff')"));
        EXPECT_EQ(Links{}, takeAll());
    }

    TEST_F(BattleScriptLibraryTest, applyModifierShouldTakeTheTypeAndTenValuesInAttributeOrder)
    {
        const std::string guard = path("Guard");
        // The first number is the modifier type, and the ten after it land on the attributes in
        // ModifierAttribute::key order, so attribute a holds a + 1.
        const std::string entry = value("SkillLib.ApplyModifier('" + guard + "', 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10)");
        ASSERT_EQ("m0", entry);
        EXPECT_EQ(1, storedInt(guard + "/ModifierList/m0/Type"));
        for (int a = 0; a < ModifierAttribute::Count; ++a)
            EXPECT_FLOAT_EQ(static_cast<float>(a + 1),
                            storedFloat(guard + "/ModifierList/m0/" + ModifierAttribute::key(a)));
        ASSERT_EQ("", run("SkillLib.RemoveModifier('" + guard + "', 'm0')"));
        EXPECT_FALSE(exists(guard + "/ModifierList/m0"));
    }

    TEST_F(BattleScriptLibraryTest, squadValueFunctionsShouldReadAndWriteTheRecordAndGiveZeroForNoSquad)
    {
        // 2.9 wounds are stored as 2.
        ASSERT_EQ("", run("SkillLib.SetSquadApLeft('Guard', 4.5) SkillLib.SetWoundNum('Guard', 2.9)"));
        EXPECT_FLOAT_EQ(4.5f, storedFloat(path("Guard") + "/ActionPoint"));
        EXPECT_EQ(2, storedInt(path("Guard") + "/WoundNum"));
        EXPECT_EQ("4.5", value("SkillLib.GetSquadApLeft('Guard')"));
        EXPECT_EQ("2", value("SkillLib.GetWoundNum('Guard')"));
        EXPECT_EQ("20", value("SkillLib.GetUnitNum('Guard')"));
        // Each getter gives 0 for an unknown squad, and the setter on an unknown squad creates no
        // record.
        for (const char* getter : {"GetSquadApLeft", "GetWoundNum", "GetUnitNum"})
            EXPECT_EQ("0", value(std::string("SkillLib.") + getter + "('Nobody')")) << getter;
        ASSERT_EQ("", run("SkillLib.SetWoundNum('Nobody', 3)"));
        EXPECT_FALSE(exists(path("Nobody")));
    }

    TEST_F(BattleScriptLibraryTest, combatFunctionsShouldReturnZeroForASquadThatDied)
    {
        // A dead defender and an unknown attacker both give 0, and Wolf keeps its 20 units.
        squadManager->find("Wolf")->markDead();
        EXPECT_EQ("0", value("SkillLib.MeleeCombat('Guard', 'Wolf')"));
        EXPECT_EQ("0", value("SkillLib.RangedAttack('Guard', 'Wolf')"));
        EXPECT_EQ("0", value("SkillLib.MagicAttack('Guard', 'Wolf', 3, 1)"));
        EXPECT_EQ("0", value("SkillLib.MagicAttack('Nobody', 'Guard', 3, 1)"));
        EXPECT_EQ(20, storedInt(path("Wolf") + "/UnitNumber"));
        EXPECT_EQ("1", value("SkillLib.MagicAttack('Guard', 'Guard', 2, 0)"));
    }

    TEST_F(BattleScriptLibraryTest, actionAndMissileShouldAppendForTheNamedSquad)
    {
        RecordingCutSceneFactory& recorder = recordScenes();
        // The recorder is given one soldier position, which the missile link uses.
        recorder.soldiers = {{5.0f, 0.0f, 5.0f}};
        ASSERT_EQ("", run("SkillLib.Action('Guard', 2, 'Effect/Buff', 'Cheer', 'magic.mp3')"));
        ASSERT_EQ("", run("SkillLib.Missile('Guard', 1.7, 4, 3, 'none', 'Attack', 'Ranged.mp3', 0, 'Arrow.mesh', "
                          "'Effect/ArrowHit', 'none')"));
        // An unknown squad adds no link, so the four links come from Action (one) and Missile
        // (three).
        ASSERT_EQ("", run("SkillLib.Action('Nobody', 2, 'none', 'Cheer', 'none')"));

        const Links links = takeAll();
        ASSERT_EQ(4u, links.size());
        EXPECT_EQ("Animation 0 2 Cheer magic.mp3 Effect/Buff 0 1", links[0]);
        EXPECT_EQ("Direction 0 1", links[1]);
        EXPECT_EQ("Animation 0 3 Attack Ranged.mp3 none 0 1", links[2]);
        EXPECT_EQ(2, static_cast<int>(std::count(links[3].begin(), links[3].end(), '>')));
        EXPECT_NE(std::string::npos, links[3].find("Arrow.mesh 0 > MapPU"));
    }

    // ---- ScriptCommonLib -----------------------------------------------------------------------------------

    TEST_F(BattleScriptLibraryTest, contextValuesShouldFallIntoSystemConfigOutsideAScriptFunction)
    {
        // Outside a script function the values live at the root of the data, and 7.9 is stored as
        // 7.
        ASSERT_EQ("", run("ScriptCommonLib.SetInt('Counter', 7.9) ScriptCommonLib.SetString('Word', 'hi')"));
        EXPECT_EQ(7, storedInt("/Counter"));
        EXPECT_EQ("hi", stored("/Word"));
        EXPECT_EQ("7", value("ScriptCommonLib.GetInt('Counter')"));
        EXPECT_EQ("hi", value("ScriptCommonLib.GetString('Word')"));
        // A missing entry reads as 0 or an empty string and logs a critical line naming its path.
        EXPECT_EQ("0", value("ScriptCommonLib.GetInt('Never')"));
        EXPECT_EQ("", value("ScriptCommonLib.GetString('Never')"));
        EXPECT_TRUE(log->hasCritical("/Never is not exist"));
    }

    TEST_F(BattleScriptLibraryTest, squadQueriesShouldAnswerForLiveSquads)
    {
        // Coordinates come back as two results, and -1 -1 means no such squad.
        EXPECT_EQ("1 2", value("table.concat({ScriptCommonLib.GetSquadCoord('Wolf')}, ' ')"));
        EXPECT_EQ("-1 -1", value("table.concat({ScriptCommonLib.GetSquadCoord('Nobody')}, ' ')"));
        // 2.6 selects team 2, whose only squad is Wolf.
        EXPECT_EQ("1", value("ScriptCommonLib.GetTeamSquadLeft(2.6)"));
        // A full path and a bare id both give the id after the last slash; "a/" gives an empty
        // string.
        EXPECT_EQ("Wolf", value("ScriptCommonLib.GetSquadIdFromPath('" + path("Wolf") + "')"));
        EXPECT_EQ("Wolf", value("ScriptCommonLib.GetSquadIdFromPath('Wolf')"));
        EXPECT_EQ("", value("ScriptCommonLib.GetSquadIdFromPath('a/')"));
    }

    TEST_F(BattleScriptLibraryTest, getRandShouldStayWithinItsBounds)
    {
        // A fixed seed keeps the run repeatable. GetRand(3, 7) yields whole numbers from 3 to 6,
        // so the upper bound is excluded, and with the bounds swapped the results stay within 7 to
        // 10.
        std::srand(1);
        ASSERT_EQ("", run("for i = 1, 200 do local r = ScriptCommonLib.GetRand(3, 7)\n"
                          "  assert(r >= 3 and r <= 6 and r == math.floor(r), r) end\n"
                          "for i = 1, 200 do local r = ScriptCommonLib.GetRand(7, 3)\n"
                          "  assert(r >= 7 and r <= 10, r) end"));
        EXPECT_EQ("5", value("ScriptCommonLib.GetRand(5, 5)"));
    }

    TEST_F(BattleScriptLibraryTest, playMusicShouldRememberTheNameAndPlayItLooping)
    {
        // The name is kept under the story data and handed to the sound player.
        ASSERT_EQ("", run("ScriptCommonLib.PlayMusic('battle_wind.mp3')"));
        EXPECT_EQ("battle_wind.mp3", stored("GameData/StoryData/MusicName"));
        EXPECT_EQ("battle_wind.mp3", sound->currentMusic());
    }

    // Left open by the rules: outside a battle there is no battle camera to move.
    TEST_F(BattleScriptLibraryTest, setCameraShouldLookAtTheCellCentreOnlyInARunningBattle)
    {
        std::vector<std::string> moves;
        CommonScriptLibrary::setCameraMover(
            [&](float x, float z) { moves.push_back(std::to_string(int(x)) + "," + std::to_string(int(z))); });
        // Before the battle is entered the mover is never called.
        ASSERT_EQ("", run("ScriptCommonLib.SetCamera(1, 4)"));
        EXPECT_TRUE(moves.empty());

        enterBattle();
        ASSERT_EQ("", run("ScriptCommonLib.SetCamera(1, 4)"));
        // A 6 x 6 map: ((1 - 3 + 0.5) x 24, (4 - 3 + 0.5) x 24).
        EXPECT_EQ(std::vector<std::string>{"-36,36"}, moves);
    }
}
