/*
 * Tests the modifier and effect operations of squads on one battle squad record built from the
 * Sparse template. The fixture's add helper writes a ModifierValues entry through addModifier, and
 * effectsHeld reads EffectList back as "id=name" pairs. getModifierTotal is checked per attribute
 * and mode against those entries, and EntryId::smallestFree is checked on its own. applyEffect and
 * removeEffect are judged by the script trace, the critical log and the stored tree. Every test
 * starts from the record with the template's warnings cleared from the log.
 */
#include "battle/BattleTest.h"

#include "battle/squads/EntryId.h"
#include "battle/squads/ModifierValues.h"

#include <optional>

namespace
{
    // Path of the record that SetUp creates; every entry path in these tests is built on it.
    const std::string squad = "GameData/BattleData/SquadList/Pikes";

    class ModifierTest : public BattleTest
    {
    protected:
        void SetUp() override
        {
            BattleTest::SetUp();
            // A fatal failure here stops SetUp, and gtest then skips the test body, so no test
            // runs against a missing squad.
            ASSERT_TRUE(squads->addSquad("Pikes", "Sparse", "GameData/BattleData/SquadList"));
            log->clear(); // the template's gaps
        }

        // Only type, attack and defence are set; the other attributes keep whatever ModifierValues
        // starts with. The EXPECT records a refused write as a failure but lets the test go on,
        // and the returned id stays empty in that case.
        std::string add(int type, float attack, float defence = 0.0f)
        {
            ModifierValues values;
            values.type = type;
            values.attack = attack;
            values.defence = defence;
            std::string id;
            EXPECT_TRUE(squads->addModifier(squad, &values, id));
            return id;
        }

        std::string effectsHeld()
        {
            std::string text;
            // Pairs follow childNames order and are joined by single spaces, e.g. "e1=Chill
            // e3=Burn"; an empty list gives "".
            for (const std::string& entry : data->childNames(squad + "/EffectList"))
                text += (text.empty() ? "" : " ") + entry + "=" + stored(squad + "/EffectList/" + entry);
            return text;
        }
    };

    // ---- Totals --------------------------------------------------------------------------------------------

    struct Entry
    {
        // The case labels call type 0 additive, types 1 and 2 the two pools and type 3 a guard;
        // types such as 7 or -1 count for nothing.
        int type;
        float attack;
    };

    // Each row lists the entries to add and the expected attack total (attribute 0) under each of
    // modes 0 to 3.
    struct TotalCase
    {
        const char* label;
        std::vector<Entry> entries;
        float mode0;
        float mode1;
        float mode2;
        float mode3;
    };

    class ModifierTotalTest : public ModifierTest, public ::testing::WithParamInterface<TotalCase>
    {
    };

    TEST_P(ModifierTotalTest, getModifierTotalShouldCombineTheEntriesByMode)
    {
        for (const Entry& entry : GetParam().entries)
            add(entry.type, entry.attack);
        const float expected[4] = {GetParam().mode0, GetParam().mode1, GetParam().mode2, GetParam().mode3};
        for (int mode = 0; mode < 4; ++mode)
        {
            // No row expects 123, so a total that is never written fails the check below.
            float total = 123.0f;
            EXPECT_TRUE(squads->getModifierTotal(squad, 0, mode, &total));
            EXPECT_FLOAT_EQ(expected[mode], total) << "mode " << mode;
        }
    }

    // In every row the mode-0 total is the mode-1 total plus the mode-2 total. In
    // poolOneBestBonusAndWorstPenalty only the best pool-one bonus (5) and the worst penalty (-2)
    // count, giving 3. In guardSmallerThanPenalty the guard of 2 cuts the -5 penalty to -3.
    INSTANTIATE_TEST_SUITE_P(
        Entries, ModifierTotalTest,
        ::testing::Values(
            TotalCase{"poolOneBestBonusAndWorstPenalty", {{1, 3}, {1, 5}, {1, -2}}, 3, 0, 3, 2},
            TotalCase{"poolOneDoesNotStack", {{1, 5}, {1, 5}}, 5, 0, 5, 0},
            TotalCase{"twoPoolsStack", {{1, 5}, {2, 5}}, 10, 0, 10, 0},
            TotalCase{"additiveStacks", {{0, 5}, {0, 5}}, 10, 10, 0, 0},
            TotalCase{"guardAbsorbsPenalty", {{3, 4}, {1, -3}}, 0, 0, 0, 4},
            TotalCase{"guardSmallerThanPenalty", {{3, 2}, {1, -5}}, -3, 0, -3, 3},
            TotalCase{"guardAlone", {{3, 4}, {0, 2}, {2, 1}}, 3, 2, 1, 4},
            TotalCase{"onlyTheLargestGuardCounts", {{3, 1}, {3, 4}, {2, -4}}, 0, 0, 0, 4},
            TotalCase{"penaltiesOfBothPoolsAddUp", {{1, -2}, {2, -3}, {3, 4}, {0, 1}}, 0, 1, -1, 1},
            TotalCase{"otherTypesCountForNothing", {{7, 50}, {-1, 9}, {0, 1}}, 1, 1, 0, 0},
            TotalCase{"onlyOtherTypes", {{7, 50}}, 0, 0, 0, 0},
            TotalCase{"singlePrecisionSums", {{0, 0.1f}, {0, 0.2f}, {1, 0.7f}}, 0.1f + 0.2f + 0.7f, 0.1f + 0.2f, 0.7f, 0}),
        [](const auto& info) { return std::string(info.param.label); });

    TEST_F(ModifierTest, getModifierTotalShouldLeaveTheResultWithoutEntriesOrForAnUnknownAttribute)
    {
        float total = 0.0f;
        // With no entries at all, the call fails even for attribute 0.
        EXPECT_FALSE(squads->getModifierTotal(squad, 0, 0, &total));
        add(0, 5);
        // Attributes outside 0 to 9 are refused, and total keeps the 0 it already held because
        // nothing is written.
        for (const int attribute : {10, -1, 1000})
        {
            EXPECT_FALSE(squads->getModifierTotal(squad, attribute, 0, &total)) << attribute;
            EXPECT_EQ(0.0f, total);
        }
        // A null result pointer is refused even though an entry now exists.
        EXPECT_FALSE(squads->getModifierTotal(squad, 0, 0, nullptr));
        total = 42.0f;
        EXPECT_TRUE(squads->getModifierTotal(squad, 0, 4, &total)); // an unknown mode writes nothing
        EXPECT_EQ(42.0f, total);
    }

    TEST_F(ModifierTest, getModifierTotalShouldReadTheAskedAttributeOnly)
    {
        // Each field gets a distinct value so that reading the wrong attribute shows up.
        ModifierValues values;
        values.type = 0;
        values.attack = 1;
        values.rangedAttack = 2;
        values.defence = 3;
        values.formation = 4;
        values.initiative = 5;
        values.actionPoint = 6;
        values.detection = 7;
        values.covert = 8;
        values.injury = 9;
        values.conter = 10;
        std::string id;
        ASSERT_TRUE(squads->addModifier(squad, &values, id));
        for (int attribute = 0; attribute < 10; ++attribute)
        {
            float total = 0.0f;
            EXPECT_TRUE(squads->getModifierTotal(squad, attribute, 0, &total));
            // Attribute n reads the n-th field after type in the order set above: attribute 0
            // gives attack's 1 and attribute 9 gives conter's 10.
            EXPECT_EQ(static_cast<float>(attribute + 1), total) << attribute;
        }
    }

    TEST_F(ModifierTest, getModifierTotalShouldSkipEntriesAScriptWroteWithoutTypeOrValue)
    {
        add(0, 2);
        // Three entries go in by hand: x1 has only an Attack, x2 only a Type, and x3 a string
        // Type. None of them counts, so the total is m0's 2.
        data->setFloat(squad + "/ModifierList/x1/Attack", 50.0f, true); // no Type
        data->setInt(squad + "/ModifierList/x2/Type", 0, true);       // no Attack
        data->setString(squad + "/ModifierList/x3/Type", std::string("pool"), true);
        data->setFloat(squad + "/ModifierList/x3/Attack", 60.0f, true);
        float total = 0.0f;
        EXPECT_TRUE(squads->getModifierTotal(squad, 0, 0, &total));
        EXPECT_EQ(2.0f, total);
        // Only the two missing values are checked in the log; x3's string Type is not.
        EXPECT_TRUE(log->hasCritical(squad + "/ModifierList/x1/Type is not exist"));
        EXPECT_TRUE(log->hasCritical(squad + "/ModifierList/x2/Attack is not exist"));
    }

    // ---- Modifier entries ----------------------------------------------------------------------------------

    TEST_F(ModifierTest, addModifierShouldFillTheSmallestFreeId)
    {
        EXPECT_EQ("m0", add(0, 1));
        EXPECT_EQ("m1", add(0, 1));
        EXPECT_EQ("m2", add(0, 1));
        // The freed m1 is taken again before m3 is used; removing the absent m9 changes nothing,
        // leaving four entries.
        squads->removeModifier(squad, "m1");
        EXPECT_EQ("m1", add(0, 1));
        EXPECT_EQ("m3", add(0, 1));
        squads->removeModifier(squad, "m9");
        EXPECT_EQ(4u, data->childNames(squad + "/ModifierList").size());
    }

    TEST_F(ModifierTest, addModifierShouldRefuseNullValues)
    {
        std::string id = "untouched";
        // A null values pointer is refused before anything is written: id stays untouched and no
        // ModifierList is created.
        EXPECT_FALSE(squads->addModifier(squad, nullptr, id));
        EXPECT_EQ("untouched", id);
        EXPECT_FALSE(exists(squad + "/ModifierList"));
    }

    struct IdCase
    {
        // Numbers in both taken and alsoTaken count as used; expected is the answer for prefix
        // 'e'.
        std::vector<std::string> taken;
        std::vector<std::string> alsoTaken;
        const char* expected;
    };

    class EntryIdTest : public ::testing::TestWithParam<IdCase>
    {
    };

    TEST_P(EntryIdTest, smallestFreeShouldSkipEveryNumberInUse)
    {
        EXPECT_EQ(GetParam().expected, EntryId::smallestFree('e', GetParam().taken, GetParam().alsoTaken));
    }

    // Only 'e' followed by plain digits holds a number. "e00" and "e01" leave 0 free. Other
    // prefixes, "E0", a bare "e", "e0x", "e-1" and "e 1" are ignored, as is a twenty-digit number.
    // Order does not matter: {"e1","e0"} gives e2, and {"e1"} with {"e0","e2"} gives e3.
    INSTANTIATE_TEST_SUITE_P(
        Lists, EntryIdTest,
        ::testing::Values(IdCase{{}, {}, "e0"}, IdCase{{"e0", "e2"}, {}, "e1"}, IdCase{{"e0", "e1"}, {}, "e2"},
                          IdCase{{"e1", "e0"}, {}, "e2"}, IdCase{{"e00", "e01"}, {}, "e0"},
                          IdCase{{"m0", "p0", "E0", "e"}, {}, "e0"}, IdCase{{"e0x", "e-1", "e 1"}, {}, "e0"},
                          IdCase{{"e0"}, {"e1"}, "e2"}, IdCase{{"e1"}, {"e0", "e2"}, "e3"},
                          IdCase{{"e99999999999999999999"}, {}, "e0"}));

    // ---- Effects -------------------------------------------------------------------------------------------

    TEST_F(ModifierTest, applyEffectShouldWriteTheEntryAndRunOnaffectInItsContext)
    {
        std::string id;
        // The entry EffectList/e0 holds the effect name, and its ScriptContext holds the squad
        // path and the id. The trace shows onaffect ran once, with that id and path.
        ASSERT_TRUE(squads->applyEffect(squad, "Burn", id));
        EXPECT_EQ("e0", id);
        EXPECT_EQ("e0=Burn", effectsHeld());
        EXPECT_EQ(squad, stored(squad + "/EffectList/e0/ScriptContext/affectsquadpath"));
        EXPECT_EQ("e0", stored(squad + "/EffectList/e0/ScriptContext/effectid"));
        EXPECT_EQ("affect e0 " + squad, traced());
        EXPECT_TRUE(log->critical().empty()) << log->critical().front();
    }

    TEST_F(ModifierTest, applyEffectShouldReplaceEveryEntryOfTheSameEffect)
    {
        std::string id;
        ASSERT_TRUE(squads->applyEffect(squad, "Burn", id));
        ASSERT_TRUE(squads->applyEffect(squad, "Chill", id));
        // A second copy, as a script may write one.
        data->setString(squad + "/EffectList/e2", std::string("Burn"), true);
        data->setString(squad + "/EffectList/e2/ScriptContext/effectid", std::string("e2"), true);
        clearTrace();
        // Only the Burn entries go, so Chill keeps e1. Each old entry's onremove runs, in id
        // order, before the new entry's onaffect.
        ASSERT_TRUE(squads->applyEffect(squad, "Burn", id));
        // The old entries' "onremove" ran first; the new entry takes an id none of them had.
        EXPECT_EQ("remove e0|remove e2|affect e3 " + squad, traced());
        EXPECT_EQ("e3", id);
        EXPECT_EQ("e1=Chill e3=Burn", effectsHeld());
    }

    TEST_F(ModifierTest, applyEffectShouldChooseAnIdThatTheOldEffectsScriptsDidNotTakeMeanwhile)
    {
        std::string id;
        ASSERT_TRUE(squads->applyEffect(squad, "Kindling", id));
        ASSERT_EQ("e0", id);
        clearTrace();
        // Replacing Kindling runs its "onremove", which sets the squad on fire (e1) while e0 still exists.
        ASSERT_TRUE(squads->applyEffect(squad, "Kindling", id));
        // The nested Burn takes e1, the smallest free id while e0 still exists. The new Kindling
        // entry then gets e2, so its id is chosen only after the old entry's scripts have
        // finished.
        EXPECT_EQ("remove e0|affect e1 " + squad + "|nested e1|affect e2", traced());
        EXPECT_EQ("e2", id);
        EXPECT_EQ("e1=Burn e2=Kindling", effectsHeld());
    }

    TEST_F(ModifierTest, applyEffectShouldRefuseAnEffectWithoutStaticTypeQuietly)
    {
        std::string id = "untouched";
        // Neither effect has a static Type. Both are refused with no entry, no script run and no
        // critical log.
        EXPECT_FALSE(squads->applyEffect(squad, "Typeless", id));
        EXPECT_FALSE(squads->applyEffect(squad, "Unheard", id));
        EXPECT_EQ("untouched", id);
        EXPECT_FALSE(exists(squad + "/EffectList"));
        EXPECT_EQ("", traced());
        EXPECT_TRUE(log->critical().empty()) << log->critical().front();
    }

    TEST_F(ModifierTest, effectScriptErrorsShouldBeLoggedAndTheEntriesKeptOrRemovedAsAsked)
    {
        std::string id;
        // A failing onaffect still returns true and keeps the entry. The Lua error is logged with
        // the script, the function and a traceback.
        EXPECT_TRUE(squads->applyEffect(squad, "Faulty", id));
        EXPECT_EQ("e0=Faulty", effectsHeld());
        EXPECT_TRUE(log->hasCritical("Script test_effect_error.lua, function onaffect: test_effect_error.lua:1: affect failed"));
        EXPECT_TRUE(log->hasCritical("stack traceback"));
        // A failing onremove still removes the entry, and afterwards the current script context
        // and file are both back to "".
        squads->removeEffect(squad, "e0");
        EXPECT_EQ("", effectsHeld());
        EXPECT_TRUE(log->hasCritical("function onremove: test_effect_error.lua:2: remove failed"));
        EXPECT_EQ("", script->currentContext());
        EXPECT_EQ("", script->currentScriptFile());
    }

    TEST_F(ModifierTest, effectWithoutScriptShouldStillBeWrittenAndRemoved)
    {
        std::string id;
        // With no Script in its static data, the effect is still written and later removed; each
        // skipped callback is logged.
        EXPECT_TRUE(squads->applyEffect(squad, "Scriptless", id));
        EXPECT_EQ("e0=Scriptless", effectsHeld());
        EXPECT_TRUE(log->hasCritical("StaticData/EffectData/Scriptless/Script is not exist"));
        EXPECT_TRUE(log->hasCritical("The effect entry " + squad + "/EffectList/e0 has no script: its \"onaffect\" is not run"));
        squads->removeEffect(squad, "e0");
        EXPECT_EQ("", effectsHeld());
        EXPECT_TRUE(log->hasCritical("its \"onremove\" is not run"));
    }

    TEST_F(ModifierTest, removeEffectOfAnAbsentEntryShouldLogOnceAndRunNothing)
    {
        std::string id;
        ASSERT_TRUE(squads->applyEffect(squad, "Burn", id));
        clearTrace();
        // Clearing the trace and log here lets the check below require exactly one critical
        // message.
        log->clear();
        squads->removeEffect(squad, "e5");
        EXPECT_EQ(std::vector<std::string>{squad + "/EffectList/e5 is not exist"}, log->critical());
        EXPECT_EQ("", traced());
        EXPECT_EQ("e0=Burn", effectsHeld());
        squads->removeEffect(squad, "e0");
        EXPECT_EQ("remove e0", traced());
        EXPECT_EQ("", effectsHeld());
    }
}
