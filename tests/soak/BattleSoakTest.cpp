// The whole game in one process, battle after battle: the real start-up in a copy of the game folder, the story
// starting the beacon hill battle as the second chapter does, the loading screen, deployment, the player's and
// the computer's turns replayed through their cut scenes, and the map's own victory taking the game back to the
// story, twenty times over. What a battle makes (squads, models, billboards, the HUD, the terrain, the turns'
// scripts and cut scenes) must go with it: the resident memory after the twentieth battle stays within a tenth
// of what it was after the fifth, and the sanitizer build's leak check at the end finds nothing of ours.
#include "soak/BattleSoak.h"
#include "support/GameFolderCopy.h"
#include "support/XDisplayKeeper.h"

#include "core/Core.h"

#include <gtest/gtest.h>

#include <Ogre.h>

#include <cstdint>
#include <filesystem>
#include <iostream>

namespace fs = std::filesystem;

namespace
{
    constexpr int Battles = 20;
    /// By then every kind of thing a battle loads (meshes, textures, scripts, sounds) has been loaded once.
    constexpr int SettledAfter = 5;
    /// The game, which draws only when the soak looks at it. Under the software renderer drawing is most of a
    /// frame's time, and what a battle makes and frees is made and freed whether its frames are drawn or not.
    /// The driver keeps memory for the frames it still has to finish, more of it the busier the machine is:
    /// a look waits until its frame is finished, so that what stays resident is the game's.
    class SoakCore : public Core
    {
    public:
        void look()
        {
            Core::renderFrame();
            // Reading a pixel back waits for the frame.
            std::uint8_t pixel[4] = {};
            renderWindow->copyContentsToMemory(Ogre::Box(0, 0, 1, 1),
                                               Ogre::PixelBox(1, 1, 1, Ogre::PF_BYTE_RGBA, pixel));
        }

    protected:
        void renderFrame() override {}
    };

    class BattleSoakTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE(holdXDisplay());
            previousDir = fs::current_path();
            gameDir = gamefolder::makeCopy("battle_soak");
            fs::current_path(fs::path(gameDir) / "bin");
        }

        void TearDown() override { fs::current_path(previousDir); }

        std::string gameDir;
        fs::path previousDir;
    };
}

TEST_F(BattleSoakTest, twentyBattlesShouldKeepResidentMemoryLevel)
{
    long settled = 0;
    long last = 0;
    {
        SoakCore core;
        ASSERT_TRUE(core.startUp(false)) << "see " << gameDir << "/bin/log.txt";
        BattleSoak soak(core, [&core] { core.look(); });
        for (int battle = 1; battle <= Battles; ++battle)
        {
            ASSERT_TRUE(soak.playBattle()) << "battle " << battle << ": " << soak.failure() << " (see " << gameDir
                                           << "/bin/log.txt)";
            // What the allocator keeps free for later is not held by the game; what stays resident is.
            BattleSoak::releaseFreeMemory();
            const long resident = BattleSoak::residentKilobytes();
            std::cout << "battle " << battle << ": " << soak.lastBattleFrames() << " frames, resident " << resident
                      << " kB, heap in use " << BattleSoak::heapInUseKilobytes() << " kB" << std::endl;
            if (battle == SettledAfter)
                settled = resident;
            last = resident;
        }
        core.shutdown();
    }
    ASSERT_GT(settled, 0);
    EXPECT_LE(last, settled + settled / 10) << "resident after battle " << SettledAfter << ": " << settled
                                            << " kB, after battle " << Battles << ": " << last << " kB";
}
