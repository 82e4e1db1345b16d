/*
 * Base of the HUD's panels: each wraps one window, shown and hidden by its visibility, and show
 * ignores its text.
 */
#include "battle_scene/GUISubWindows.h"

#include <MyGUI_Window.h>

GUISubWindows::GUISubWindows(MyGUI::Window* window, int width, int height)
    : GUIScene(window, width, height), battleState(nullptr), window(window)
{
}

void GUISubWindows::show(const std::string&) { window->setVisible(true); }

void GUISubWindows::hide() { window->setVisible(false); }

bool GUISubWindows::onMouseMove(float, float) { return true; }
