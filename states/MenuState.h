#pragma once

#include "states/GameState.h"

/// The main menu: its screen, with the logo sequence first when entered with "logo".
class MenuState : public GameState
{
public:
    /// Opens the main menu screen and shows it with "logo" for "logo", with an empty text otherwise.
    void enter(const std::string& argument) override;
    /// Closes the main menu screen.
    void exit() override;
    void update(unsigned long elapsedMs) override;
};
