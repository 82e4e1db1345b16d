/*
 * Opens the main menu screen (scene type 2) on enter and destroys it on exit; update does nothing.
 */
#include "states/MenuState.h"

#include "core/GameLog.h"
#include "gui/GUIScene.h"
#include "gui/GUISystem.h"

namespace
{
    constexpr int MainMenuScene = 2;
}

void MenuState::enter(const std::string& argument)
{
    GUIScene* menu = GUISystem::getSingleton().createScene(MainMenuScene);
    if (menu == nullptr)
    {
        GameLog::critical("The main menu cannot be shown: no screen of type 2 is registered");
        return;
    }
    // Only the exact text "logo" passes through; any other argument, empty included, shows the
    // menu with an empty text.
    menu->show(argument == "logo" ? "logo" : "");
}

void MenuState::exit() { GUISystem::getSingleton().destroyScene(MainMenuScene); }

void MenuState::update(unsigned long) {}
