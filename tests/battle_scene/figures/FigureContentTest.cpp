// The generated battle figures as the game loads them: every figure mesh with its skeleton, the hand bones
// the weapons hang on and the nine animations the game plays, each of which must read as what it is (a run
// moves the feet, an attack swings the weapon hand, a death ends on the ground); weapons and shields load
// with their material; pictures of the troops for a person to look at.
#include "battle_scene/FigureStage.h"
#include "core/DataLib.h"
#include "support/GuiTest.h"
#include "support/TestPaths.h"

#include <Ogre.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace
{
    // Twelve meshes, a leader and a soldier for each of six troop kinds; the vector is a
    // function-local static, so the reference stays valid for as long as the parameterised suite
    // reads it.
    const std::vector<std::string>& figureMeshes()
    {
        static const std::vector<std::string> meshes = {
            "LightInfLeader.mesh", "LightInfSoldier.mesh", "HeavyInfLeader.mesh", "HeavyInfSoldier.mesh",
            "BowmanLeader.mesh",   "BowmanSoldier.mesh",   "SaintLeader.mesh",    "SaintSoldier.mesh",
            "CavalryLeader.mesh",  "CavalrySoldier.mesh", "WolfRiderLeader.mesh", "WolfRiderSoldier.mesh"};
        return meshes;
    }

    // The nine animation states every figure mesh must carry; the load test checks each name, and
    // the other tests play a subset of them by the same names.
    const std::vector<std::string>& animationNames()
    {
        static const std::vector<std::string> names = {"Ready1H", "Run1H",     "Attack1H1",  "Attack1H2", "Ready2HL",
                                                       "Run2HL",  "Attack2HL2", "AttackBow", "Death"};
        return names;
    }

    // rfind with start position 0 can only match at the front, so this is a starts-with test:
    // "CavalryLeader.mesh" and "WolfRiderSoldier.mesh" give true, "LightInfLeader.mesh" gives
    // false. Mounted figures get a horse bone for the run check and a looser ground limit for the
    // death check.
    bool isMounted(const std::string& mesh) { return mesh.rfind("Cavalry", 0) == 0 || mesh.rfind("WolfRider", 0) == 0; }

    class FigureContentTest : public GuiTest
    {
    protected:
        void SetUp() override
        {
            // The base set-up runs first because the stage is built on the environment's scene
            // manager and camera.
            GuiTest::SetUp();
            stage = std::make_unique<FigureStage>(*env().sceneManager, *env().camera);
        }

        void TearDown() override
        {
            // Teardown runs in reverse order: the stage goes before the environment it was built
            // on.
            stage.reset();
            GuiTest::TearDown();
        }

        /// The bone's place in the model after the animation ran to `seconds` (no other animation on).
        Ogre::Vector3 boneAt(Ogre::Entity* entity, const std::string& animation, float seconds, const std::string& bone)
        {
            Ogre::SkeletonInstance* skeleton = entity->getSkeleton();
            // Resetting to the binding pose first keeps an earlier apply from adding to this one,
            // so each sample shows one animation at one time only.
            skeleton->reset(true);
            // Weight 1 and scale 1 apply the track at full strength; the derived position read
            // next includes every parent bone's transform, not just the local offset.
            skeleton->getAnimation(animation)->apply(skeleton, seconds, 1.0f, 1.0f);
            return skeleton->getBone(bone)->_getDerivedPosition();
        }

        std::unique_ptr<FigureStage> stage;
    };

    class EveryFigure : public FigureContentTest, public ::testing::WithParamInterface<std::string>
    {
    };

    TEST_P(EveryFigure, meshShouldHaveTheHandBonesAndEveryAnimationWhenLoaded)
    {
        // Each test builds its own figure with the blue material, which is the name the check at
        // the end expects.
        Ogre::Entity* figure = stage->figure(GetParam(), "Figure/Blue");
        ASSERT_TRUE(figure->hasSkeleton());
        EXPECT_TRUE(figure->getSkeleton()->hasBone("Bip01 L Hand"));
        EXPECT_TRUE(figure->getSkeleton()->hasBone("Bip01 R Hand"));
        for (const std::string& name : animationNames())
            EXPECT_TRUE(figure->hasAnimationState(name)) << name;
        EXPECT_EQ(figure->getSubEntity(0)->getMaterialName(), "Figure/Blue");
        // The fade edits this pass's diffuse alpha; a pass lit by the fixed function shows it.
        Ogre::Pass* pass = figure->getSubEntity(0)->getMaterial()->getTechnique(0)->getPass(0);
        // The fade changes this pass's diffuse alpha, and that only shows while lighting is on, so
        // every figure's first pass must keep it enabled.
        EXPECT_TRUE(pass->getLightingEnabled());
    }

    TEST_P(EveryFigure, runShouldMoveTheFeetBackAndForthWhenPlayed)
    {
        Ogre::Entity* figure = stage->figure(GetParam(), "Figure/Blue");
        // For mounted figures the horse's front-left shin is measured instead of the rider's left
        // foot.
        const std::string foot = isMounted(GetParam()) ? "Horse FL Shin" : "Bip01 L Foot";
        // The sentinels sit far outside any model height, so the first sample sets both bounds.
        float lowest = 1e9f;
        float highest = -1e9f;
        const float length = figure->getAnimationState("Run1H")->getLength();
        // Twelve samples at 0, length/12, …, 11·length/12; the end time itself is not sampled.
        for (int i = 0; i < 12; ++i)
        {
            const float z = boneAt(figure, "Run1H", length * i / 12.0f, foot).z;
            lowest = std::min(lowest, z);
            highest = std::max(highest, z);
        }
        // The foot's depth must span more than one unit across the samples, so a run that leaves
        // the feet still fails here.
        EXPECT_GT(highest - lowest, 1.0f) << "a running figure's foot swings over a stride";
    }

    TEST_P(EveryFigure, attackShouldSwingTheWeaponHandWhenPlayed)
    {
        Ogre::Entity* figure = stage->figure(GetParam(), "Figure/Blue");
        for (const std::string& attack : {"Attack1H1", "Attack1H2", "Attack2HL2"})
        {
            const float length = figure->getAnimationState(attack)->getLength();
            const Ogre::Vector3 rest = boneAt(figure, attack, 0.0f, "Bip01 R Hand");
            float reach = 0.0f;
            // Samples run from length/10 to the full length, and reach keeps the largest distance
            // of the weapon hand from its pose at time 0.
            for (int i = 1; i <= 10; ++i)
                reach = std::max(reach, boneAt(figure, attack, length * i / 10.0f, "Bip01 R Hand").distance(rest));
            EXPECT_GT(reach, 1.2f) << attack << ": the weapon hand strikes out";
            // Checking the last frame against the first makes each attack a closed loop within
            // 0.05 units.
            EXPECT_LT(boneAt(figure, attack, length, "Bip01 R Hand").distance(rest), 0.05f)
                << attack << ": ends where it began, so the return to the ready pose does not jump";
        }
        const float bowLength = figure->getAnimationState("AttackBow")->getLength();
        const Ogre::Vector3 bowRest = boneAt(figure, "AttackBow", 0.0f, "Bip01 L Hand");
        // At 55% of the bow animation the left hand must be more than one unit higher than where
        // it starts.
        EXPECT_GT(boneAt(figure, "AttackBow", bowLength * 0.55f, "Bip01 L Hand").y - bowRest.y, 1.0f)
            << "the bow is raised to shoot";
    }

    TEST_P(EveryFigure, deathShouldEndLyingOnTheGroundWhenPlayed)
    {
        Ogre::Entity* figure = stage->figure(GetParam(), "Figure/Blue");
        const float length = figure->getAnimationState("Death")->getLength();
        const float standing = boneAt(figure, "Death", 0.0f, "Bip01 Head").y;
        const float fallen = boneAt(figure, "Death", length, "Bip01 Head").y;
        // The head starts above 5 units; it must end below 1.2 for figures on foot, or below 3
        // when mounted.
        EXPECT_GT(standing, 5.0f);
        EXPECT_LT(fallen, isMounted(GetParam()) ? 3.0f : 1.2f) << "the head ends near the ground";
    }

    INSTANTIATE_TEST_SUITE_P(Figures, EveryFigure, ::testing::ValuesIn(figureMeshes()),
                             [](const ::testing::TestParamInfo<std::string>& info) {
                                 // gtest test names cannot contain a dot, so the extension is cut
                                 // off: "LightInfLeader.mesh" becomes "LightInfLeader".
                                 return info.param.substr(0, info.param.find('.'));
                             });

    TEST_F(FigureContentTest, weaponsAndShieldsShouldLoadWithTheArmsMaterial)
    {
        for (const std::string& mesh : {"Sword.mesh", "Shortsword.mesh", "Sabre.mesh", "Axe.mesh", "Pitchfork.mesh",
                                        "Crossbow.mesh", "Halberd.mesh", "Spear.mesh", "Lance.mesh", "Staff.mesh", "Bow.mesh",
                                        "RoundShieldBlue.mesh", "RoundShieldRed.mesh", "RoundShieldGreen.mesh",
                                        "KiteShieldBlue.mesh", "KiteShieldRed.mesh", "KiteShieldGreen.mesh",
                                        "TowerShieldBlue.mesh", "TowerShieldRed.mesh"})
        {
            Ogre::Entity* weapon = stage->prop(mesh);
            // Every weapon and shield uses the shared arms material, whichever side's colour its
            // mesh name carries.
            EXPECT_EQ(weapon->getSubEntity(0)->getMaterialName(), "Figure/Arms") << mesh;
            // The bounding-box diagonal must exceed one unit, so a mesh that loads with no
            // geometry fails.
            EXPECT_GT(weapon->getBoundingBox().getSize().length(), 1.0f) << mesh;
        }
    }

    TEST_F(FigureContentTest, squadTemplatesAndItemsShouldNameFiguresArmsAndSoundsThatExist)
    {
        DataLib data;
        ASSERT_TRUE(data.load(DataLib::StaticData, testpaths::gameDir() + "/media/data/datafile.xml", true));
        Ogre::ResourceGroupManager& resources = Ogre::ResourceGroupManager::getSingleton();
        // Meshes are looked up across all resource groups, while materials are looked up by name
        // in the material manager.
        auto exists = [&](const std::string& name) { return resources.resourceExistsInAnyGroup(name); };
        auto material = [&](const std::string& name) {
            return Ogre::MaterialManager::getSingleton().resourceExists(name);
        };
        // A missing path records a failure but still returns an empty string, so the test keeps
        // going and checks the remaining fields of the same entry.
        auto text = [&](const std::string& path) {
            std::string value;
            EXPECT_TRUE(data.getString(path, value)) << path;
            return value;
        };
        // Every child of SquadData is one squad template; an empty list ends the test, since the
        // loop would then check nothing.
        const std::vector<std::string> templates = data.childNames("StaticData/SquadData");
        ASSERT_FALSE(templates.empty());
        for (const std::string& name : templates)
        {
            const std::string t = "StaticData/SquadData/" + name;
            EXPECT_TRUE(exists(text(t + "/LeaderMesh"))) << name;
            EXPECT_TRUE(exists(text(t + "/UnitMesh"))) << name;
            EXPECT_TRUE(material(text(t + "/LeaderMat"))) << name;
            EXPECT_TRUE(material(text(t + "/UnitMat"))) << name;
            const std::string sound = text(t + "/MoveSound");
            // The value "none" means a template has no move sound, so no file is looked for.
            if (sound != "none")
                EXPECT_TRUE(std::filesystem::exists(testpaths::gameDir() + "/media/sound/" + sound)) << name;
        }
        // Each primary and secondary weapon must name exactly one of these four animation groups;
        // count returns 1 only when the value is a member.
        const std::set<std::string> groups = {"1H1", "1H2", "2HL2", "bow"};
        for (const char* table : {"PweaponData", "SweaponData", "ShieldData"})
        {
            for (const std::string& item : data.childNames(std::string("StaticData/") + table))
            {
                const std::string path = std::string("StaticData/") + table + "/" + item;
                EXPECT_TRUE(exists(text(path + "/Mesh"))) << item;
                EXPECT_TRUE(material(text(path + "/Mat"))) << item;
                // Shields are not checked for an animation group; they are still checked for mesh
                // and material above.
                if (std::string(table) != "ShieldData")
                    EXPECT_EQ(groups.count(text(path + "/AniGroup")), 1u) << item;
            }
        }
    }

    TEST_F(FigureContentTest, squadEffectsShouldBeParticleTemplatesWithEmittersWhenLoaded)
    {
        for (const std::string& name : {"Squad/Holy", "Squad/Fire", "Squad/Poison", "Squad/Frost", "Squad/Aura", "Squad/Smoke"})
        {
            // getTemplate gives null for an unknown name, and the ASSERT stops the test before the
            // next lines read through it.
            Ogre::ParticleSystem* effect = Ogre::ParticleSystemManager::getSingleton().getTemplate(name);
            ASSERT_NE(effect, nullptr) << name;
            EXPECT_GT(effect->getNumEmitters(), 0u) << name;
            EXPECT_TRUE(Ogre::MaterialManager::getSingleton().resourceExists(effect->getMaterialName())) << name;
        }
    }

    TEST_F(FigureContentTest, troopsShouldStandArmedInTheirSidesColoursWhenPictured)
    {
        struct Troop
        {
            const char* mesh;
            const char* material;
            const char* right;
            const char* left;
            const char* animation;
        };
        // An empty string means nothing is held in that hand; the loop tests only the first
        // character.
        const Troop troops[] = {
            {"LightInfLeader.mesh", "Figure/Blue", "Sword.mesh", "KiteShieldBlue.mesh", "Ready1H"},
            {"LightInfSoldier.mesh", "Figure/Blue", "Axe.mesh", "RoundShieldBlue.mesh", "Ready1H"},
            {"HeavyInfLeader.mesh", "Figure/Blue", "Halberd.mesh", "", "Ready2HL"},
            {"HeavyInfSoldier.mesh", "Figure/Green", "Pitchfork.mesh", "", "Ready2HL"},
            {"BowmanLeader.mesh", "Figure/Red", "", "Bow.mesh", "AttackBow"},
            {"BowmanSoldier.mesh", "Figure/Red", "", "Crossbow.mesh", "AttackBow"},
            {"SaintLeader.mesh", "Figure/Green", "Staff.mesh", "", "Ready1H"},
            {"SaintSoldier.mesh", "Figure/Green", "Staff.mesh", "", "Attack1H2"},
            {"CavalryLeader.mesh", "Figure/Red", "Lance.mesh", "KiteShieldRed.mesh", "Ready2HL"},
            {"WolfRiderLeader.mesh", "Figure/Red", "Sabre.mesh", "RoundShieldRed.mesh", "Run1H"},
        };
        int i = 0;
        for (const Troop& troop : troops)
        {
            Ogre::Entity* figure = stage->figure(troop.mesh, troop.material);
            if (*troop.right != '\0')
                stage->arm(figure, troop.right, "Bip01 R Hand");
            if (*troop.left != '\0')
                stage->arm(figure, troop.left, "Bip01 L Hand");
            stage->pose(figure, troop.animation, 0.55f);
            // Two rows of five, the cavalry at the back.
            stage->place(figure, Ogre::Vector3(-20.0f + 10.0f * (i % 5), 0.0f, i < 5 ? 0.0f : -12.0f), 20.0f);
            ++i;
        }
        // Three camera positions give three pictures of the same scene: a front view, a close-up
        // of the left end of the front row, and a high view from the corner. The images are saved
        // for a person to inspect, and nothing here is asserted.
        stage->lookFrom(Ogre::Vector3(0.0f, 14.0f, 30.0f), Ogre::Vector3(0.0f, 3.0f, -5.0f));
        env().screenshot(testpaths::testBinaryDir() + "/figures_lineup.png");
        stage->lookFrom(Ogre::Vector3(-20.0f, 6.0f, 8.0f), Ogre::Vector3(-20.0f, 3.6f, 0.0f));
        env().screenshot(testpaths::testBinaryDir() + "/figures_closeup.png");
        stage->lookFrom(Ogre::Vector3(45.0f, 75.0f, 45.0f), Ogre::Vector3(0.0f, 0.0f, -6.0f));
        env().screenshot(testpaths::testBinaryDir() + "/figures_lineup_battle_view.png");
    }

    TEST_F(FigureContentTest, animationsShouldReadAsWhatTheyAreWhenPictured)
    {
        // Each row one animation, left to right through its length.
        const char* rows[][4] = {
            {"Run1H", "LightInfSoldier.mesh", "Sword.mesh", "RoundShieldBlue.mesh"},
            {"Attack1H1", "LightInfSoldier.mesh", "Sword.mesh", "RoundShieldBlue.mesh"},
            {"Attack2HL2", "HeavyInfSoldier.mesh", "Halberd.mesh", ""},
            {"AttackBow", "BowmanSoldier.mesh", "", "Bow.mesh"},
            {"Death", "LightInfSoldier.mesh", "Sword.mesh", "RoundShieldBlue.mesh"},
            {"Run1H", "CavalrySoldier.mesh", "Sword.mesh", "RoundShieldRed.mesh"},
            {"Death", "CavalryLeader.mesh", "Lance.mesh", "KiteShieldRed.mesh"},
        };
        // Seven rows 13 units apart, from z = -40 to z = 38.
        float z = -40.0f;
        for (const auto& row : rows)
        {
            // Six figures per row at i/5 of the length, so both the first and the last frame are
            // shown; x runs from -30 to 30 in steps of 12.
            for (int i = 0; i < 6; ++i)
            {
                Ogre::Entity* figure = stage->figure(row[1], "Figure/Blue");
                if (*row[2] != '\0')
                    stage->arm(figure, row[2], "Bip01 R Hand");
                if (*row[3] != '\0')
                    stage->arm(figure, row[3], "Bip01 L Hand");
                const float length = figure->getAnimationState(row[0])->getLength();
                // pose is given a time in the same units as getLength, so row i=5 shows the
                // animation's final frame.
                stage->pose(figure, row[0], length * i / 5.0f);
                stage->place(figure, Ogre::Vector3(-30.0f + 12.0f * i, 0.0f, z), 70.0f);
            }
            z += 13.0f;
        }
        stage->lookFrom(Ogre::Vector3(0.0f, 66.0f, 76.0f), Ogre::Vector3(0.0f, 0.0f, 0.0f));
        // A single picture holds the whole grid.
        env().screenshot(testpaths::testBinaryDir() + "/figures_animations.png");
    }
}
