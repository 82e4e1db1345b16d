// Screens close themselves from their own click handlers, updates, key handlers and messages. Closing takes
// effect at once (the screen leaves the open list, stops being active, runs its close-time effects), but the
// object stays valid until its code has returned. These tests touch the screen after closing it; the
// sanitizer build turns any early free into a failure.
#include "MouseEvents.h"
#include "ProbeScene.h"

#include "gui/GUISystem.h"
#include "gui/SceneBusyGuard.h"
#include "support/GuiTest.h"

#include <MyGUI.h>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
    /// A screen over the showcase whose Start button runs onClick.
    class ClickableScene : public ProbeScene
    {
    public:
        // Loads the showcase layout through ProbeScene and hooks the Start button's click to
        // onStartClicked; getWidget raises a MyGUI exception if the layout has no StartButton.
        ClickableScene(std::string name, int type, EventLog& log) : ProbeScene(std::move(name), type, log, "SkinShowcase.layout")
        {
            getWidget(start, "StartButton");
            start->eventMouseButtonClick += MyGUI::newDelegate(this, &ClickableScene::onStartClicked);
        }

        // Logs before and after onClick so the order shows where closing and freeing happen; the
        // second push reads this screen's name after onClick may have closed it, which the
        // sanitizer catches if the screen was already freed.
        void onStartClicked(MyGUI::Widget*)
        {
            log.push_back("click:" + name);
            if (onClick)
                onClick();
            // Still this screen's own code, after it may have closed itself.
            log.push_back("after-click:" + name);
        }

        // Centre of the Start button in screen coordinates, e.g. left 100 and width 50 give x 125,
        // so a click there reaches this button.
        std::pair<int, int> startCentre() const
        {
            const MyGUI::IntCoord at = start->getAbsoluteCoord();
            return {at.left + at.width / 2, at.top + at.height / 2};
        }

        MyGUI::Button* start = nullptr;
        std::function<void()> onClick;
    };


    bool isOpen(GUISystem& gui, GUIScene* scene)
    {
        const auto& open = gui.getOpenScenes();
        return std::find(open.begin(), open.end(), scene) != open.end();
    }

    class DeferredDestroy : public GuiTest
    {
    protected:
        // Registers a factory for type whose screens are Scene objects writing to this fixture's
        // log, then opens one; the static_cast holds because that factory makes only Scene, and a
        // later call for the same type replaces the factory.
        template <class Scene = ProbeScene, class... Extra>
        Scene* open(int type, const std::string& name, Extra... extra)
        {
            gui().registerFactory(type, new ProbeFactory([=](int, int) { return new Scene(name, type, log, extra...); }));
            return static_cast<Scene*>(gui().createScene(type));
        }

        // Move, press and release at one point make up the whole sequence MyGUI needs before it
        // fires the button's click event.
        void click(ClickableScene* scene)
        {
            const auto [x, y] = scene->startCentre();
            gui().mouseMoved(mouse.at(x, y));
            gui().mousePressed(mouse.at(x, y), OIS::MB_Left);
            gui().mouseReleased(mouse.at(x, y), OIS::MB_Left);
        }

        // One log for every screen of a test, so the order of events across screens can be
        // checked.
        EventLog log;
        MouseEvents mouse;
    };
}

TEST_F(DeferredDestroy, screenClosingItselfFromItsClickHandlerShouldBeFreedOnlyAfterTheClick)
{
    bool freed = false;
    ClickableScene* menu = open<ClickableScene>(7, "menu");
    menu->deleted = &freed;
    gui().setActiveScene(7);
    // destroyScene runs inside the click handler, so the GUI has to close the screen now but keep
    // the object alive until mouseReleased has returned.
    menu->onClick = [&] {
        gui().destroyScene(7);
        // Closed at once...
        EXPECT_FALSE(isOpen(gui(), menu));
        EXPECT_EQ(gui().getActiveScene(), nullptr);
        EXPECT_EQ(log.back(), "close:menu");
        // ...but not freed under its own feet; it no longer shows.
        EXPECT_FALSE(freed);
        EXPECT_FALSE(menu->getRootWidgets().front()->getVisible());
        EXPECT_EQ(gui().getDeferredCount(), 1u);
    };

    click(menu);

    // By now the click dispatch has ended and the deferred screen is gone from the waiting list.
    EXPECT_TRUE(freed);
    EXPECT_EQ(gui().getDeferredCount(), 0u);
    EXPECT_THAT(log, ElementsAre("click:menu", "close:menu", "after-click:menu", "delete:menu"));
}

TEST_F(DeferredDestroy, screenClosingItselfInItsUpdateShouldBeFreedAfterTheUpdate)
{
    bool freed = false;
    ProbeScene* menu = open(2, "menu");
    menu->deleted = &freed;
    gui().setActiveScene(2);
    // The update is the screen's own code, so closing here defers the free past the after-update
    // entry.
    menu->onUpdate = [&] {
        gui().destroyScene(2);
        EXPECT_FALSE(freed);
        menu->log.push_back("after-update:" + menu->name);
    };

    gui().updateActiveScene();

    EXPECT_TRUE(freed);
    EXPECT_THAT(log, ElementsAre("update:menu", "close:menu", "after-update:menu", "delete:menu"));
}

TEST_F(DeferredDestroy, screenClosingItselfOnFadeOverShouldBeFreedAfterTheUpdateThatEndedTheFade)
{
    bool freed = false;
    // The extra argument loads the showcase layout so the fade has a Portrait widget to act on.
    ProbeScene* slots = open(6, "slots", std::string("SkinShowcase.layout"));
    slots->deleted = &freed;
    MyGUI::Widget* portrait = nullptr;
    slots->getWidget(portrait, "Portrait");
    slots->onUpdate = [&] { slots->runFade(); };
    slots->onNotify = [&](const std::string& message) {
        if (message == "FadeOver")
            gui().destroyScene(6);
    };
    // startFade makes the screen active; fading out from alpha 0.015 in steps of 0.01, the second
    // 5 ms update ends the fade and the FadeOver notify closes the screen inside that update.
    slots->startFade(portrait, 0.015f, false, 5.0f);

    // The third frame finds the screen gone, so no third update appears in the log.
    for (int frame = 0; frame < 3; ++frame)
    {
        clock.advance(5);
        gui().updateActiveScene();
    }

    EXPECT_TRUE(freed);
    EXPECT_THAT(log, ElementsAre("update:slots", "update:slots", "notify:slots:FadeOver", "close:slots",
                                 "delete:slots"));
}

TEST_F(DeferredDestroy, screenClosingItselfInItsKeyHandlerShouldBeFreedAfterTheHandler)
{
    bool freed = false;
    ProbeScene* stage = open(1, "stage");
    stage->deleted = &freed;
    // Stage is never made active, yet it gets the key: keys go to the open screens, not only the
    // active one.
    stage->onKey = [&](const OIS::KeyEvent&) {
        gui().destroyScene(1);
        EXPECT_FALSE(freed);
        stage->log.push_back("after-key:" + stage->name);
    };

    gui().keyPressed(OIS::KeyEvent(nullptr, OIS::KC_RETURN, 13));

    EXPECT_TRUE(freed);
    EXPECT_THAT(log, ElementsAre("key:stage", "close:stage", "after-key:stage", "delete:stage"));
}

TEST_F(DeferredDestroy, screenClosedByAnotherScreensHandlerShouldBeFreedAtOnce)
{
    ProbeScene* stage = open(1, "stage");
    ClickableScene* slots = open<ClickableScene>(6, "slots");
    // Closing a screen that is not running its own code frees it at once, so delete:stage comes
    // before after-click:slots.
    slots->onClick = [&] { gui().destroyScene(1); };
    (void)stage;

    click(slots);

    EXPECT_THAT(log, ElementsAre("click:slots", "close:stage", "delete:stage", "after-click:slots"));
    EXPECT_EQ(gui().getDeferredCount(), 0u);
}

// Screens send each other messages directly; a notify that may close its own screen guards itself.
TEST_F(DeferredDestroy, screenClosingItselfInAGuardedNotifyShouldBeFreedAfterTheSendersClick)
{
    bool freed = false;
    ProbeScene* menu = open(2, "menu");
    menu->deleted = &freed;
    menu->onNotify = [&](const std::string&) {
        // The guard marks menu as running, so destroyScene defers its free; without it menu would
        // be freed inside its own notify and the after-notify entry would touch a freed screen.
        SceneBusyGuard busy(menu);
        gui().destroyScene(2);
        menu->log.push_back("after-notify:" + menu->name);
    };
    ClickableScene* slots = open<ClickableScene>(6, "slots");
    slots->onClick = [&] {
        menu->notify("Return");
        EXPECT_FALSE(freed);
    };

    click(slots);

    // The free waits until the sender's click dispatch has finished, not just the notify.
    EXPECT_TRUE(freed);
    EXPECT_THAT(log, ElementsAre("click:slots", "notify:menu:Return", "close:menu", "after-notify:menu",
                                 "after-click:slots", "delete:menu"));
}

// The key walk covers the screens open when the key arrived: one closed by an earlier handler is skipped (it
// was freed at once, so its address may even come back as a new screen), one opened meanwhile waits for the
// next key.
TEST_F(DeferredDestroy, keyWalkShouldSkipScreensClosedDuringItAndLeaveOutScreensOpenedDuringIt)
{
    ProbeScene* stage = open(1, "stage");
    open(2, "menu");
    gui().registerFactory(7, new ProbeFactory([this](int, int) { return new ProbeScene("system", 7, log); }));
    // During the first key this closes menu, freed at once because it is not running, and opens
    // system; the walk then skips menu and does not reach system.
    stage->onKey = [&](const OIS::KeyEvent&) {
        gui().destroyScene(2);
        gui().createScene(7);
    };

    gui().keyPressed(OIS::KeyEvent(nullptr, OIS::KC_SPACE, ' '));
    // The second key finds stage and system open and walks them in the order they were opened.
    stage->onKey = nullptr;
    gui().keyPressed(OIS::KeyEvent(nullptr, OIS::KC_SPACE, ' '));

    EXPECT_THAT(log, ElementsAre("key:stage", "close:menu", "delete:menu", "key:stage", "key:system"));
}

TEST_F(DeferredDestroy, guardedScreenShouldWaitForTheGuardAndTheNextSafePoint)
{
    bool freed = false;
    ProbeScene* menu = open(2, "menu");
    menu->deleted = &freed;
    {
        // While the guard lives the screen counts as running, so even an explicit flushDeferred
        // leaves it alone.
        SceneBusyGuard busy(menu);
        gui().destroyScene(2);
        EXPECT_EQ(gui().getDeferredCount(), 1u);
        gui().flushDeferred();
        EXPECT_FALSE(freed) << "still running";
    }
    // Ending the guard does not free the screen by itself; only the next update is a point where
    // deferred screens are freed.
    EXPECT_FALSE(freed) << "freed only at a safe point of the GUI";

    gui().updateActiveScene();

    EXPECT_TRUE(freed);
    EXPECT_EQ(gui().getDeferredCount(), 0u);
}

TEST_F(DeferredDestroy, typeOfAClosedBusyScreenShouldOpenAsANewScreenAndTheClosedOneCannotBeActivated)
{
    ProbeScene* first = open(6, "slots");
    // The guard lives until the end of the test, so the first screen stays closed but unfreed
    // while a second of its type opens.
    SceneBusyGuard busy(first);
    gui().destroyScene(6);

    GUIScene* second = gui().createScene(6);
    gui().setActiveScene(6);

    // findScene and setActiveScene see only the new screen; the closed one has left the open list.
    EXPECT_NE(second, first);
    EXPECT_EQ(gui().findScene(6), second);
    EXPECT_EQ(gui().getActiveScene(), second);
}

TEST_F(DeferredDestroy, shutdownShouldFreeScreensStillWaitingToBeFreed)
{
    bool freed = false;
    ProbeScene* menu = open(2, "menu");
    menu->deleted = &freed;
    {
        SceneBusyGuard busy(menu);
        gui().destroyScene(2);
    }

    // Recreating the GUI system frees screens still waiting; the log holds a single close, so
    // shutdown does not close them a second time.
    env().recreateGuiSystem();

    EXPECT_TRUE(freed);
    EXPECT_THAT(log, ElementsAre("close:menu", "delete:menu"));
}
