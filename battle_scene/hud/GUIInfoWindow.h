#pragma once

#include "battle_scene/hud/GUISubWindows.h"

#include <MyGUI_Colour.h>

namespace MyGUI
{
    class TextBox;
}

/// The info caption "InfoWindow" across the top of the battlefield ("your turn"): each message fades in over
/// about half a second, stays a second and fades out as fast, at the same speed whatever the frame rate.
/// A new message restarts the fade from nothing.
class GUIInfoWindow : public GUISubWindows
{
public:
    GUIInfoWindow(MyGUI::Window* window, int width, int height);

    bool onCellHover(int, int) override { return true; }
    std::string getName() const override { return "InfoWindow"; }

    /// The caption's text (UTF-8) and colour; show() then brings it in.
    void setText(const std::string& text, const MyGUI::Colour& colour);

    /// Starts the fade from alpha 0 (the argument is not used).
    void show(const std::string& argument) override;
    /// Hides the window; a running fade goes on and ends as usual.
    void hide() override;
    /// One step of the fade.
    void update() override;
    /// While a message is under way, so that it ends even when another screen holds the active slot.
    bool keepsMoving() const override { return running; }

    bool isRunning() const { return running; }
    bool isHolding() const { return holding; }
    MyGUI::TextBox* getCaption() const { return caption; }

private:
    MyGUI::TextBox* caption;
    bool running;
    bool holding;
};
