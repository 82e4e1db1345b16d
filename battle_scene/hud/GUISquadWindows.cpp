/*
 * Docks the squad panel in the bottom-left corner, hides it, and on request shows it and then
 * refreshes it.
 */
#include "battle_scene/hud/GUISquadWindows.h"

#include <MyGUI_Window.h>

GUISquadWindows::GUISquadWindows(MyGUI::Window* window, int width, int height)
    : GUISquadInfoWindows(window, width, height, "Squad")
{
    window->setPosition(0, height - window->getHeight());
    hide();
}

void GUISquadWindows::showAndRefresh()
{
    show("");
    refresh();
}
