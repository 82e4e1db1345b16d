#pragma once

#include "battle/BattleState.h"
#include "gui/MouseEvents.h"

#include <OISKeyboard.h>
#include <OISMouse.h>

#include <string>

class Core;

namespace MyGUI
{
    class Widget;
}

/// Plays a started Core's battles as a player does, through the game's own input routing (InputControl, which
/// hands the GUI its share first) and the operations the HUD's panels call: a battle started from the story by
/// a chapter's statements, the key that ends the loading screen's wait, the story's squads placed on the deploy
/// area and confirmed, the next-turn button, the continue question answered. When to do what is the caller's:
/// it looks at the game (the sub-state on top of the battle, the game state) and runs frames until it sees what
/// it waits for.
class BattleDriver
{
public:
    explicit BattleDriver(Core& core);

    /// The statements of a chapter file of the game's media that act on the game (the "AVGLib", "StateLib"
    /// and "DataLib" calls, none of the stage's), joined again by ";", in the order the chapter runs them.
    static std::string gameStatements(const std::string& chapterFile);

    /// From the story (entered with storyChapter when the game is elsewhere), the script system is handed
    /// statements; then frames until a battle is the game's state. False when none came within most frames.
    bool startFromStory(const std::string& storyChapter, const std::string& statements, unsigned long frameMs,
                        int most);

    /// One frame of the game; frameMs is what it is told the previous frame took.
    void frame(unsigned long frameMs);
    /// The frames run through this driver so far.
    int framesRun() const { return frames; }

    /// The running battle, or null.
    BattleState* battle() const;
    /// The battle's top sub-state as a T, or null.
    template <class T>
    T* top() const
    {
        BattleState* running = battle();
        return running == nullptr ? nullptr : dynamic_cast<T*>(running->topSubState());
    }

    /// The loading screen waits for the player: a key goes on. False while it does not wait yet.
    bool continueLoading();
    /// Deployment: every squad the story brought goes to the first free cells of the deploy area, in the deploy
    /// list's order, and the confirm button is clicked.
    void deployReserve();
    /// The turn panel's next-turn button.
    void endPlayerTurn();
    /// The continue question's "No".
    void answerNo();

    void pressKey(OIS::KeyCode key, unsigned int text);
    /// A left click on the widget's centre: the pointer moves there, then the button goes down and up.
    void click(MyGUI::Widget* widget);
    void moveMouse(int x, int y);
    /// A mouse button pressed and released at (x, y).
    void clickAt(int x, int y, OIS::MouseButtonID button);

private:
    Core& core;
    MouseEvents mouse;
    int frames = 0;
};
