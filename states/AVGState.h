#pragma once

#include "states/GameState.h"

#include <functional>

class GUIScene;

/// The story: the story stage screen and the chapter script that drives it.
class AVGState : public GameState
{
public:
    /// How the save/load window that loaded a story save is handed to the new stage: its opener becomes the
    /// stage, so the stage receives "LoadSelect" and "LoadComplete". The window belongs to the screens, which
    /// supply this at start-up; without it the window keeps its opener.
    using LoadWindowHandover = std::function<void(GUIScene* loadWindow, GUIScene* stage)>;
    static void setLoadWindowHandover(LoadWindowHandover handover);

    /// For "name.lua" (one dot): opens the stage and starts the chapter from its first statement on the next
    /// frame. For "name.xml" (a loaded game, "save.xml"): opens the stage and gives it an open save/load
    /// window. Another one-dot name opens the stage only; a name with no dot or several opens nothing. Always
    /// marks the game as in the story ("AVG") and discards any battle data.
    void enter(const std::string& argument) override;
    /// Closes the story stage.
    void exit() override;
    void update(unsigned long elapsedMs) override;
};
