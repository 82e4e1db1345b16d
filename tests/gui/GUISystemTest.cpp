/*
 * Checks GUISystem's registry of screen factories and open screens: one screen per type, sizing to
 * the window, replacing and removing factories, closing and the active slot, screens that report a
 * type other than the one they were made for, which screen gets updated, a fade running beside the
 * active screen, and the order of closing on shutdown. Every screen writes to the fixture's log,
 * and the order of its close, delete, update and notify entries is what most tests check.
 */
#include "ProbeScene.h"

#include "gui/GUISystem.h"
#include "support/GuiTest.h"

#include <MyGUI.h>

#include <gmock/gmock.h>

#include <algorithm>

using ::testing::ElementsAre;

namespace
{
    class GUISystemRegistry : public GuiTest
    {
    protected:
        /// Registers a factory for type whose screens report reportedType; returns it (owned by the GUI).
        ProbeFactory* probeFactory(int type, int reportedType, const std::string& name)
        {
            // The lambda ignores the size it is given; the size checks read ProbeFactory's
            // lastWidth and lastHeight.
            auto* factory = new ProbeFactory([this, reportedType, name](int, int) {
                return new ProbeScene(name, reportedType, log);
            });
            gui().registerFactory(type, factory);
            return factory;
        }

        // Screens that report the type they were made for, the usual case.
        ProbeFactory* probeFactory(int type, const std::string& name) { return probeFactory(type, type, name); }

        EventLog log;
    };
}

TEST_F(GUISystemRegistry, createSceneTwiceShouldReturnTheSameScreenAndMakeOnlyOne)
{
    ProbeFactory* factory = probeFactory(7, "menu");

    // The second call finds the open screen of type 7 and returns it instead of asking the factory
    // again.
    GUIScene* first = gui().createScene(7);
    GUIScene* second = gui().createScene(7);

    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(factory->made, 1);
    EXPECT_THAT(gui().getOpenScenes(), ElementsAre(first));
}

TEST_F(GUISystemRegistry, createSceneShouldSizeTheScreenToTheWindowAndNotMakeItActive)
{
    ProbeFactory* factory = probeFactory(2, "menu");

    gui().createScene(2);

    EXPECT_EQ(factory->lastWidth, 1280);
    EXPECT_EQ(factory->lastHeight, 720);
    EXPECT_EQ(gui().getActiveScene(), nullptr);
}

TEST_F(GUISystemRegistry, createSceneShouldReturnNullWhenNoFactoryIsRegistered)
{
    probeFactory(2, "menu");

    EXPECT_EQ(gui().createScene(3), nullptr);
    EXPECT_TRUE(gui().getOpenScenes().empty());
}

TEST_F(GUISystemRegistry, registerFactoryShouldDeleteTheFactoryItReplacesAndNullShouldRemoveIt)
{
    bool oldFactoryGone = false;
    // Sets its flag when deleted, which shows that registering over it deletes the old factory.
    struct WatchedFactory : GUISceneFactory
    {
        explicit WatchedFactory(bool& gone) : gone(gone) {}
        ~WatchedFactory() override { gone = true; }
        GUIScene* create(int, int) override { return nullptr; }
        bool& gone;
    };
    gui().registerFactory(4, new WatchedFactory(oldFactoryGone));

    ProbeFactory* replacement = probeFactory(4, "loading");
    EXPECT_TRUE(oldFactoryGone);
    EXPECT_EQ(gui().getFactories().at(4), replacement);

    // Registering null removes the entry, so createScene for that type returns null.
    gui().registerFactory(4, nullptr);
    EXPECT_EQ(gui().getFactories().count(4), 0u);
    EXPECT_EQ(gui().createScene(4), nullptr);
}

TEST_F(GUISystemRegistry, destroySceneOfTheActiveScreenShouldLeaveNoneActiveAndDeleteIt)
{
    probeFactory(1, "stage");
    gui().createScene(1);
    gui().setActiveScene(1);

    // Closing the active screen empties the slot and closes the screen before deleting it.
    gui().destroyScene(1);

    EXPECT_EQ(gui().getActiveScene(), nullptr);
    EXPECT_TRUE(gui().getOpenScenes().empty());
    EXPECT_THAT(log, ElementsAre("close:stage", "delete:stage"));
}

TEST_F(GUISystemRegistry, destroySceneShouldKeepAnotherActiveScreenAndDoNothingWhenNoneIsOpen)
{
    probeFactory(1, "stage");
    probeFactory(6, "slots");
    gui().createScene(1);
    GUIScene* slots = gui().createScene(6);
    gui().setActiveScene(6);

    gui().destroyScene(1);
    // Type 8 was never opened, so this call changes nothing.
    gui().destroyScene(8);

    EXPECT_EQ(gui().getActiveScene(), slots);
    EXPECT_THAT(gui().getOpenScenes(), ElementsAre(slots));
}

// Two screens that report the same type (the factory of 10 makes a screen of type 9): lookups and closing
// take the first opened, making active takes the last.
TEST_F(GUISystemRegistry, screensReportingTheSameTypeShouldBeFoundFirstButActivatedLast)
{
    probeFactory(9, "first");
    probeFactory(10, 9, "second");
    GUIScene* first = gui().createScene(9);
    // This opens a second screen even though the factory's screen reports type 9, the same as the
    // first.
    GUIScene* second = gui().createScene(10);

    EXPECT_EQ(gui().findScene(9), first);
    gui().setActiveScene(9);
    EXPECT_EQ(gui().getActiveScene(), second);

    gui().destroyScene(9);
    EXPECT_THAT(gui().getOpenScenes(), ElementsAre(second));
}

TEST_F(GUISystemRegistry, setActiveSceneShouldKeepTheActiveScreenForATypeNotOpenAndClearItForZero)
{
    probeFactory(2, "menu");
    GUIScene* menu = gui().createScene(2);
    gui().setActiveScene(2);

    // Type 5 is not open, so the active screen stays; type 0 then clears the slot.
    gui().setActiveScene(5);
    EXPECT_EQ(gui().getActiveScene(), menu);

    gui().setActiveScene(0);
    EXPECT_EQ(gui().getActiveScene(), nullptr);
}

TEST_F(GUISystemRegistry, findSceneShouldReturnNullWhenTheTypeIsNotOpen)
{
    probeFactory(2, "menu");
    gui().createScene(2);

    EXPECT_EQ(gui().findScene(6), nullptr);
    EXPECT_NE(gui().findScene(2), nullptr);
}

TEST_F(GUISystemRegistry, updateActiveSceneShouldUpdateOnlyTheActiveScreen)
{
    probeFactory(1, "stage");
    probeFactory(2, "menu");
    gui().createScene(1);
    gui().createScene(2);

    // With no active screen this update reaches nobody, so only the second update logs.
    gui().updateActiveScene();
    gui().setActiveScene(2);
    gui().updateActiveScene();

    EXPECT_THAT(log, ElementsAre("update:menu"));
}

TEST_F(GUISystemRegistry, fadeOfAScreenThatLostTheActiveSlotShouldRunToItsEndBesideTheActiveScreen)
{
    probeFactory(6, "window");
    probeFactory(5, "hud");
    auto* window = static_cast<ProbeScene*>(gui().createScene(6));
    GUIScene* hud = gui().createScene(5);
    // Each update of window runs one fade step, due every 5 ms to match the clock's advance.
    window->onUpdate = [window] { window->runFade(); };
    window->startFade(nullptr, 0.0f, true, 5.0f);

    int frames = 0;
    for (; window->getAnimState() == 3 && frames < 500; ++frames)
    {
        // Another screen takes the active slot in every frame of the fade.
        gui().setActiveScene(5);
        clock.advance(5);
        gui().updateActiveScene();
    }

    // 101 frames match the 101 steps of a full fade, so the window's fade advanced every frame
    // though hud held the slot.
    EXPECT_EQ(frames, 101) << "every frame moves the fade one step";
    EXPECT_EQ(gui().getActiveScene(), hud) << "the fade's end leaves the other screen's turn alone";
    EXPECT_EQ(std::count(log.begin(), log.end(), "update:hud"), 101);
    EXPECT_EQ(std::count(log.begin(), log.end(), "update:window"), 101) << "once a frame, not twice";
    EXPECT_EQ(std::count(log.begin(), log.end(), "notify:window:FadeOver"), 1);

    log.clear();
    // After FadeOver the window has no running animation and is not active, so only hud is
    // updated.
    clock.advance(5);
    gui().updateActiveScene();
    EXPECT_THAT(log, ElementsAre("update:hud")) << "an idle screen that is not active is left alone";
}

TEST_F(GUISystemRegistry, destructorShouldCloseAndDeleteEveryScreenInTheOrderTheyWereOpened)
{
    probeFactory(7, "system");
    probeFactory(1, "stage");
    probeFactory(6, "slots");
    gui().createScene(7);
    gui().createScene(1);
    gui().createScene(6);
    // Stage is active but second in opening order; closing still follows the order of opening.
    gui().setActiveScene(1);

    env().recreateGuiSystem();

    EXPECT_THAT(log, ElementsAre("close:system", "delete:system", "close:stage", "delete:stage", "close:slots",
                                 "delete:slots"));
    // The GUI comes back whole: a layout loads into the new one.
    ProbeScene showcase("showcase", 99, log, "SkinShowcase.layout");
    EXPECT_FALSE(showcase.getRootWidgets().empty());
}

TEST_F(GUISystemRegistry, constructionShouldRegisterTheLayerTypeAndLoadLayersPointersAndSettings)
{
    // Construction registers the RTTLayer layer factory, loads the Preview layer, sets arrow as
    // the default pointer and Font.Normal as the default font, and holds the same MyGUI instance,
    // window and scene manager as the environment.
    EXPECT_TRUE(MyGUI::FactoryManager::getInstance().isFactoryExist("Layer", "RTTLayer"));
    EXPECT_TRUE(MyGUI::LayerManager::getInstance().isExist("Preview"));
    EXPECT_TRUE(MyGUI::ResourceManager::getInstance().isExist("arrow"));
    EXPECT_EQ(MyGUI::PointerManager::getInstance().getDefaultPointer(), "arrow");
    EXPECT_EQ(MyGUI::FontManager::getInstance().getDefaultFont(), "Font.Normal");
    EXPECT_EQ(gui().getGui(), MyGUI::Gui::getInstancePtr());
    EXPECT_EQ(gui().getRenderWindow(), env().window);
    EXPECT_EQ(gui().getSceneManager(), env().sceneManager);
}
