/*
 * Drives the caption's fade as a small state machine stepped by update. show sets alpha to 0 and
 * starts fading in. Each update then adds a frame-scaled step until alpha reaches 1, waits a
 * second measured by the timer, and subtracts steps until alpha reaches 0, when the window is
 * hidden and running is cleared. setText changes only the caption, so the fade state lives in
 * alpha, interval, fadeIn, running and holding.
 */
#include "battle_scene/hud/GUIInfoWindow.h"

#include "core/FrameTimer.h"

#include <MyGUI_TextBox.h>
#include <MyGUI_Window.h>

namespace
{
    // Alpha gained or lost per sixtieth of a second.
    constexpr float FadeStep = 0.03f;
    constexpr float HoldMilliseconds = 1000.0f;

    // The frame timer's factor scales each step to the frame's length; without a timer each update
    // moves alpha by exactly FadeStep.
    float frameFactor() { return FrameTimer::exists() ? FrameTimer::getSingleton().factor : 1.0f; }
}

GUIInfoWindow::GUIInfoWindow(MyGUI::Window* window, int width, int height)
    : GUISubWindows(window, width, height), caption(nullptr), running(false), holding(false)
{
    interval = 0.0f;
    fadeIn = true;
    getWidget(caption, "Caption");
}

void GUIInfoWindow::setText(const std::string& text, const MyGUI::Colour& colour)
{
    caption->setCaption(text);
    caption->setTextColour(colour);
}

void GUIInfoWindow::show(const std::string&)
{
    window->setAlpha(0.0f);
    window->setVisible(true);
    alpha = 0.0f;
    interval = 0.0f;
    fadeIn = true;
    running = true;
    holding = false;
    timer.reset();
}

void GUIInfoWindow::hide() { window->setVisible(false); }

void GUIInfoWindow::update()
{
    if (!running)
        return;
    interval += static_cast<float>(timer.getMilliseconds());
    timer.reset();
    if (holding)
    {
        if (interval >= HoldMilliseconds)
            holding = false;
        return;
    }
    if (fadeIn)
    {
        alpha += FadeStep * frameFactor();
        // With a factor of 1, alpha passes 1 on the 34th update (34 × 0.03 = 1.02) and is clamped
        // here.
        if (alpha >= 1.0f)
        {
            alpha = 1.0f;
            fadeIn = false;
            holding = true;
            // Restarting the count makes the hold last HoldMilliseconds from the moment alpha
            // reached 1, not from show().
            interval = 0.0f;
        }
    }
    else
    {
        alpha -= FadeStep * frameFactor();
        if (alpha <= 0.0f)
        {
            window->setVisible(false);
            alpha = 0.0f;
            running = false;
        }
    }
    window->setAlpha(alpha);
}
