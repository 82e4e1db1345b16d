/*
 * Runs the game's shipped skills end to end. Each test enlists squads from shipped templates and
 * calls a skill through the squad manager. It then checks the recorded cut-scene links, the stored
 * data the scripts wrote and, for reach, the cells a MoveRange marks. enlist hands out model ids
 * in order, so in the expected links the first squad enlisted is model 0 and the second is model
 * 1. use clears the log before each call, so its critical-entry check sees only that skill's
 * output.
 */
#include "BattleOrderTest.h"

#include "battle/orders/SquadManager.h"
#include "battle/ranges/MoveRange.h"
#include "battle/squads/SquadDataManager.h"

#include <algorithm>

namespace
{
    using Links = std::vector<std::string>;

    // The game's own skills, run by their shipped scripts on squads made from the shipped templates.
    class SkillContentTest : public BattleOrderTest
    {
    protected:
        void SetUp() override
        {
            // The base setup runs first; the content switch, field and scene recording come after
            // it.
            BattleOrderTest::SetUp();
            useShippedContent();
            makeField();
            recordScenes();
            // The map script starts the count of effects laid on squads.
            data->setInt("GameData/BattleData/EffectCount", 0, true);
        }

        /// A squad of the template on the field, its turn begun (AP full, skills ready).
        Squad& enlist(const std::string& id, const std::string& templateId, int team, int x, int y)
        {
            // The failure message names the template, so an unknown template shows up in the
            // output; the squad is still built, so the test goes on.
            EXPECT_TRUE(squads->addSquad(id, templateId, SquadDataManager::BattleList)) << templateId;
            // Whatever the template holds, each squad starts facing 0, in formation 0 and
            // unwounded; tests that need wounds set WoundNum after enlisting.
            data->setString(path(id) + "/TeamId", "Team" + std::to_string(team), true);
            data->setInt(path(id) + "/Direction", 0, true);
            data->setInt(path(id) + "/Formation", 0, true);
            data->setInt(path(id) + "/WoundNum", 0, true);
            // nextModelId is post-incremented, so model ids follow enlist order, and the model
            // numbers in the expected links rely on that.
            squadManager->squads.push_back(std::make_unique<Squad>(id, squadManager->nextModelId++, x, y));
            Squad& squad = *squadManager->squads.back();
            squad.onTurnStart();
            return squad;
        }

        /// Turns the field into the game's dry low ground (the field's cells are of terrain 0, the game's water).
        void lowGround()
        {
            // Every cell of the size x size field gets terrain 1.
            for (int cell = 0; cell < map->size * map->size; ++cell)
                data->setInt(BattleMap::cellPath(cell) + "/TerrainType", 1, true);
        }

        Links use(Squad& caster, Squad& target, const std::string& skill)
        {
            // Cleared first, so unexpectedCritical reports only what this skill logged.
            log->clear();
            const Links links = consume(squadManager->useSkill(&caster, &target, skill));
            // gtest evaluates the streamed message only on failure, so front() is read only when
            // the list is non-empty.
            EXPECT_TRUE(unexpectedCritical().empty()) << skill << ": " << unexpectedCritical().front();
            return links;
        }

        bool cast(Squad& caster, const std::string& skill)
        {
            return storedInt(caster.getDataPath() + "/SkillTable/" + skill + "/ScriptContext/skillcast") == 1;
        }

        static bool has(const Links& links, const std::string& part)
        {
            // A substring match, so a prefix such as "Animation 0 2 Attack attack.mp3" matches
            // whatever follows it in the link.
            return std::any_of(links.begin(), links.end(),
                               [&](const std::string& link) { return link.find(part) != std::string::npos; });
        }
    };

    TEST_F(SkillContentTest, attackAndChargeShouldFightHandToHandAndConfirm)
    {
        Squad& knights = enlist("Allen", "GreyrockKnight", 1, 2, 2);
        Squad& wolves = enlist("Wolves", "WolfInfantry", 2, 2, 1);
        // The sum over both sides only has to fall after the Attack; which squad lost men does not
        // matter.
        const int before = wolves.getUnitNumber() + storedInt(path("Allen") + "/UnitNumber");
        // Charge must leave the knights' modifier list as it was.
        const std::vector<std::string> modifiers = data->childNames(path("Allen") + "/ModifierList");

        Links links = use(knights, wolves, "Charge");
        EXPECT_TRUE(cast(knights, "Charge"));
        EXPECT_TRUE(has(links, "Animation 0 2 Attack attack.mp3"));
        EXPECT_EQ(modifiers, data->childNames(path("Allen") + "/ModifierList"));

        // The second battle skill of the turn costs 2 more.
        setAp("Allen", 10.0f);
        links = use(knights, wolves, "Attack");
        EXPECT_TRUE(cast(knights, "Attack"));
        // The knights are model 0, enlisted first, and turn their direction 0 to the back.
        EXPECT_TRUE(has(links, "CombatPosition 0 0 back"));
        EXPECT_LT(wolves.getUnitNumber() + storedInt(path("Allen") + "/UnitNumber"), before);
    }

    TEST_F(SkillContentTest, volleyAndFireboltShouldShootAcrossTheField)
    {
        Squad& archers = enlist("Archers", "GarrisonArcher", 1, 0, 0);
        Squad& lia = enlist("Lia", "LiaMage", 1, 1, 0);
        Squad& wolves = enlist("Wolves", "WolfInfantry", 2, 0, 4);

        Links links = use(archers, wolves, "Volley");
        EXPECT_TRUE(cast(archers, "Volley"));
        EXPECT_TRUE(has(links, "Animation 0 3 Attack Ranged.mp3"));
        // The volley shows as the archers' animation plus a combine whose first child chain starts
        // with a Ranged link.
        EXPECT_TRUE(has(links, "Combine[Ranged"));
        EXPECT_FLOAT_EQ(0.0f, storedFloat(path("Archers") + "/ActionPoint"));

        links = use(lia, wolves, "Firebolt");
        EXPECT_TRUE(cast(lia, "Firebolt"));
        // In describe's text a Ranged link ends with its mode, here 1, and " > " joins it to the
        // next link of its child chain, a map particle. The "]" in the next check shows that a map
        // particle with Impact/Fire and no sound closes the combine.
        EXPECT_TRUE(has(links, "Missile/Fireball 1 > MapPU"));
        EXPECT_TRUE(has(links, "Impact/Fire none]"));
        EXPECT_EQ(1, storedInt(path("Lia") + "/SkillTable/Firebolt/CoolDown"));
    }

    TEST_F(SkillContentTest, restShouldHealHalfTheWoundedAndTakeEveryApLeft)
    {
        Squad& militia = enlist("Militia", "Militia", 1, 3, 3);
        // Set after enlist, because enlist zeroes the wounds.
        data->setInt(path("Militia") + "/WoundNum", 5, true);

        const Links links = use(militia, militia, "Rest");

        EXPECT_TRUE(cast(militia, "Rest"));
        // Five wounded leave two after resting, and every AP is spent.
        EXPECT_EQ(2, storedInt(path("Militia") + "/WoundNum"));
        EXPECT_FLOAT_EQ(0.0f, storedFloat(path("Militia") + "/ActionPoint"));
        // An exact match: a single effect on model 0 with 2 figures, and no animation or other
        // link.
        EXPECT_EQ((Links{"Effect 0 figures=2 Squad/Aura none ms=800"}), links);
    }

    TEST_F(SkillContentTest, defenceAndWardShouldLastUntilTheSquadsNextTurn)
    {
        Squad& lia = enlist("Lia", "LiaMage", 1, 1, 1);
        Squad& guard = enlist("Guard", "GarrisonSpear", 1, 2, 1);
        const std::string guardPath = path("Guard");
        // Attribute 2 seen from the north is the value that both buffs raise.
        const float defence = guard.getAttribute(Direction::North, 2);

        Links links = use(guard, guard, "Defence");
        EXPECT_TRUE(cast(guard, "Defence"));
        EXPECT_FLOAT_EQ(defence + 3.0f, guard.getAttribute(Direction::North, 2));
        // The "|" marks where the Ward's links begin, so both uses can be compared in one
        // expectation.
        links.push_back("|");
        const Links ward = use(lia, guard, "Ward");
        links.insert(links.end(), ward.begin(), ward.end());
        EXPECT_TRUE(cast(lia, "Ward"));
        EXPECT_FLOAT_EQ(defence + 6.0f, guard.getAttribute(Direction::North, 2));
        // Defence plays only on the guard (model 1). The Ward plays Lia's animation as model 0,
        // then the guard's state and effect. The particles are named p0 and p1 in the order they
        // are laid.
        EXPECT_EQ((Links{"SquadState Guard 1 p0 4", "Effect 1 figures=3 Squad/Aura none ms=1000", "|",
                         "Animation 0 1 Attack magic.mp3 none 0 1", "SquadState Guard 1 p1 4",
                         "Effect 1 figures=3 Impact/Fire none ms=1200"}),
                  links);
        // Two effects on the guard and a global count of 2, all of which the guard's next turn
        // must undo.
        EXPECT_EQ(2u, data->childNames(guardPath + "/EffectList").size());
        EXPECT_EQ(2, storedInt("GameData/BattleData/EffectCount"));

        // Starting the guard's turn ends both effects: the attribute is back to base, the lists
        // are empty, both particles are removed from model 1 and the count is back to 0.
        guard.onTurnStart();

        EXPECT_FLOAT_EQ(defence, guard.getAttribute(Direction::North, 2));
        EXPECT_TRUE(data->childNames(guardPath + "/EffectList").empty());
        EXPECT_TRUE(data->childNames(guardPath + "/ParticleList").empty());
        EXPECT_TRUE(data->childNames(guardPath + "/Trigger").empty());
        EXPECT_EQ((std::vector<std::string>{"1 p0", "1 p1"}), scenes->removedParticles);
        EXPECT_EQ(0, storedInt("GameData/BattleData/EffectCount"));
    }
}

namespace
{
    TEST_F(SkillContentTest, warCryShouldHeartenTheSquadItselfUntilItsNextTurn)
    {
        Squad& glen = enlist("Glen", "GarrisonSpear", 1, 2, 2);
        const float attack = glen.getAttribute(Direction::North, 0);
        // Attributes 0 and 4 both rise by 2, while AP drops by 1 and the cooldown is set to 3.
        const float initiative = glen.getAttribute(Direction::North, 4);
        const float ap = glen.getActionPoint();

        // A skill on the squad itself: the caster is its own target.
        const Links links = use(glen, glen, "WarCry");

        EXPECT_TRUE(cast(glen, "WarCry"));
        EXPECT_FLOAT_EQ(attack + 2.0f, glen.getAttribute(Direction::North, 0));
        EXPECT_FLOAT_EQ(initiative + 2.0f, glen.getAttribute(Direction::North, 4));
        EXPECT_FLOAT_EQ(ap - 1.0f, glen.getActionPoint());
        EXPECT_EQ(3, storedInt(path("Glen") + "/SkillTable/WarCry/CoolDown"));
        EXPECT_EQ((Links{"Animation 0 1 Attack horn.mp3 none 0 1", "Effect 0 figures=3 Effect/Flare none ms=1000",
                         "SquadState Glen 1 p0 4"}),
                  links);
        // The particle laid on the squad is stored under the same p0 that the SquadState link
        // names.
        EXPECT_EQ("Squad/Holy", stored(path("Glen") + "/ParticleList/p0/Particle"));

        glen.onTurnStart();

        EXPECT_FLOAT_EQ(attack, glen.getAttribute(Direction::North, 0));
        EXPECT_TRUE(data->childNames(path("Glen") + "/EffectList").empty());
        EXPECT_EQ(0, storedInt("GameData/BattleData/EffectCount"));
    }

    TEST_F(SkillContentTest, healShouldMendTheWoundedOfAFriendNextToLiaAndOnlyWhenThereAreAny)
    {
        Squad& lia = enlist("Lia", "LiaMage", 1, 1, 1);
        Squad& glen = enlist("Glen", "GarrisonSpear", 1, 2, 1);
        Squad& far = enlist("Far", "GarrisonSpear", 1, 3, 1);
        // Set after enlist, which zeroes the wounds.
        data->setInt(path("Glen") + "/WoundNum", 8, true);
        data->setInt(path("Far") + "/WoundNum", 8, true);

        // One cell is its reach: a friend two cells away is refused before the script runs.
        EXPECT_TRUE(use(lia, far, "Heal").empty());
        EXPECT_EQ(8, storedInt(path("Far") + "/WoundNum"));

        const Links links = use(lia, glen, "Heal");
        EXPECT_TRUE(cast(lia, "Heal"));
        // Glen goes from 8 wounded to 2.
        EXPECT_EQ(2, storedInt(path("Glen") + "/WoundNum"));
        EXPECT_EQ((Links{"Animation 0 1 Attack magic.mp3 none 0 1", "Effect 1 figures=3 Squad/Holy none ms=1200"}),
                  links);

        // Nobody left to mend: the order is not cast and costs nothing.
        data->setInt(path("Glen") + "/WoundNum", 0, true);
        // AP and cooldown are reset so that neither can be what refuses the second Heal; only the
        // lack of wounded can.
        setAp("Lia", 6.0f);
        data->setInt(path("Lia") + "/SkillTable/Heal/CoolDown", 0, true);
        use(lia, glen, "Heal");
        EXPECT_FALSE(cast(lia, "Heal"));
        // The AP is still the 6 set above.
        EXPECT_FLOAT_EQ(6.0f, lia.getActionPoint());
    }

    TEST_F(SkillContentTest, healsReachShouldBeAnApproachToASquadOfLiasOwnSide)
    {
        // Lia stands at (0,0), a friend 3 cells east at (3,0) and an enemy 3 cells south at (0,3);
        // only the friend may be approached.
        Squad& lia = enlist("Lia", "LiaMage", 1, 0, 0);
        enlist("Glen", "GarrisonSpear", 1, 3, 0);
        enlist("Wolves", "WolfInfantry", 2, 0, 3);
        // Dry ground, so the cells in between are not water.
        lowGround();
        MoveRange range;
        range.setSquad(lia, 1);

        range.computeApproachRange(storedInt("StaticData/SkillData/Heal/Type"), 2.0f);

        EXPECT_EQ(1, storedInt("StaticData/SkillData/Heal/MaxRange"));
        EXPECT_TRUE(range.isMarked(3, 0));
        EXPECT_FALSE(range.isMarked(0, 3));
        const std::vector<int> walk = range.buildPath(3, 0);
        // The path is a flat list of x,y pairs, (1,0), (2,0) and (3,0), walking east from Lia.
        EXPECT_EQ((std::vector<int>{1, 0, 2, 0, 3, 0}), walk);
    }

    TEST_F(SkillContentTest, lookoutShouldOnlyShowCellsAndNeverBeUsed)
    {
        Squad& archers = enlist("Archers", "GarrisonArcher", 1, 2, 2);
        Squad& wolves = enlist("Wolves", "WolfInfantry", 2, 2, 4);
        const float ap = archers.getActionPoint();

        // Lookout is refused on an enemy and on the caster itself alike, and the AP stays
        // untouched.
        EXPECT_TRUE(use(archers, wolves, "Lookout").empty());
        EXPECT_TRUE(use(archers, archers, "Lookout").empty());
        EXPECT_FLOAT_EQ(ap, archers.getActionPoint());
        EXPECT_EQ(5, storedInt("StaticData/SkillData/Lookout/Type"));

        lowGround();
        MoveRange range;
        range.setSquad(archers, 1);
        // The range limits come from Lookout's static data. The caster's own cell stays unmarked,
        // while a cell two rows off and the far corner (5,5) are marked.
        range.computeTargetCells(5, storedInt("StaticData/SkillData/Lookout/MinRange"),
                                 storedInt("StaticData/SkillData/Lookout/MaxRange"));
        EXPECT_FALSE(range.isMarked(2, 2));
        EXPECT_TRUE(range.isMarked(2, 4));
        EXPECT_TRUE(range.isMarked(5, 5));
    }

    TEST_F(SkillContentTest, theGarrisonsVolleyShouldBeRefusedWithoutABow)
    {
        Squad& glen = enlist("Glen", "GarrisonSpear", 1, 2, 0);
        Squad& wolves = enlist("Wolves", "WolfInfantry", 2, 2, 3);
        // ASSERT, because without Volley in the table the rest of the test would check nothing.
        ASSERT_TRUE(exists(path("Glen") + "/SkillTable/Volley"));
        // The spearmen carry no secondary weapon ("none"), which is the case this test is about.
        EXPECT_EQ("none", stored(path("Glen") + "/SweaponId"));
        const float ap = glen.getActionPoint();

        EXPECT_TRUE(use(glen, wolves, "Volley").empty());

        EXPECT_FLOAT_EQ(ap, glen.getActionPoint());
        // The wolves are still at full strength, so no damage was dealt.
        EXPECT_EQ(wolves.getUnitNumber(), storedInt(path("Wolves") + "/UnitMaxNumber"));
    }
}
