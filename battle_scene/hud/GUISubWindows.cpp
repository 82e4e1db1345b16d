#include "battle_scene/hud/GUISubWindows.h"

#include <MyGUI_Window.h>

namespace
{
    // A window or a list takes the keyboard when it is clicked, and keeps it: every key after a click on the
    // end-turn button or on a row of the deploy list would go to it, and Escape would no longer reach the
    // battle's state (the system menu). The panels are worked with the mouse alone.
    void keepOffTheKeyboard(MyGUI::Widget* widget)
    {
        widget->setNeedKeyFocus(false);
        for (size_t i = 0; i < widget->getChildCount(); ++i)
            keepOffTheKeyboard(widget->getChildAt(i));
        if (MyGUI::Widget* client = widget->getClientWidget())
            keepOffTheKeyboard(client);
    }
}

GUISubWindows::GUISubWindows(MyGUI::Window* window, int width, int height)
    : GUIScene(window, width, height), battleState(nullptr), window(window)
{
    keepOffTheKeyboard(window);
}

void GUISubWindows::show(const std::string&) { window->setVisible(true); }

void GUISubWindows::hide() { window->setVisible(false); }

bool GUISubWindows::onMouseMove(float, float) { return true; }
