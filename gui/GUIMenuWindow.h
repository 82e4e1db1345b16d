#pragma once

#include "gui/GUIScene.h"

#include <string>

namespace MyGUI
{
    class Button;
    class ImageBox;
}

/// The system menu over the story and the battle: back to the game, save, load, options (not offered) and
/// exit to the main menu. It is made on first use and then kept, shown and hidden, until its own Exit
/// closes it. The visibility of its dim background "BlackGround" is the visibility of the whole menu; the
/// layout has it hidden, so a new system menu stays out of sight until it is shown.
class GUIMenuWindow : public GUIScene
{
public:
    static constexpr int SceneType = 7;

    GUIMenuWindow(int width, int height);

    /// Makes the menu visible; the argument is not used.
    void show(const std::string& argument) override;
    void hide() override;
    /// "Return" (the save/load window it opened has closed after a save or a cancel) shows the menu again.
    void notify(const std::string& message) override;
    void update() override {}
    int getType() override { return SceneType; }
    /// A save/load window it opened and that outlives it reports to itself from now on.
    void onClose() override;

    /// Back to the game: the menu is hidden.
    void onRestartClicked(MyGUI::Widget* sender);
    /// The save/load window in save mode; the menu hides until it returns. During the story, the stage's
    /// record and the script position are written first, as the stage's own Save writes them.
    void onSaveClicked(MyGUI::Widget* sender);
    /// The save/load window in load mode; the menu hides until it returns (after a load it stays hidden).
    void onLoadClicked(MyGUI::Widget* sender);
    /// Leaves the game for the main menu: the menu closes, the running chapter stops, and the game changes to
    /// the menu state without the logo.
    void onExitClicked(MyGUI::Widget* sender);

    bool isShown() const;
    /// Whether Save can be clicked. The menu outlives the game state that showed it, so each state that
    /// shows it sets this first: the story and the player's turn save, deployment does not.
    void setSaveEnabled(bool enabled);
    MyGUI::Button* getSaveButton() const { return saveButton; }

private:
    void openSaveLoadWindow(const std::string& mode);

    MyGUI::ImageBox* blackGround;
    MyGUI::Button* restartButton;
    MyGUI::Button* saveButton;
    MyGUI::Button* loadButton;
    MyGUI::Button* optionButton;
    MyGUI::Button* exitButton;
};
