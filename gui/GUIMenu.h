#pragma once

#include "gui/GUIScene.h"

#include <string>

namespace MyGUI
{
    class Button;
    class ImageBox;
}

class GUISLWindow;

/// What the main menu is doing (GUIMenu::getPhase).
enum MenuPhase
{
    MenuIdle = 0,
    /// The logo fades in or out (told by the fade's direction).
    MenuLogoFade = 1,
    /// The menu fades out before the first chapter starts.
    MenuLeavingForNewGame = 2,
    /// The logo stays on screen.
    MenuLogoHold = 3,
    /// The menu fades out before the program ends.
    MenuLeavingProgram = 4,
    /// The menu's background fades in; the buttons wait for its end.
    MenuFadeIn = 5
};

/// The main menu: the studio logo at start-up, then the menu picture with its title and the buttons New,
/// Load, Options (not offered) and Exit, with the title music. Every fade steps every 20 ms by 0.01.
class GUIMenu : public GUIScene
{
public:
    static constexpr int SceneType = 2;
    /// Milliseconds between two fade steps.
    static constexpr float FadeInterval = 20.0f;
    /// How long the logo stays, in milliseconds.
    static constexpr float LogoHold = 3000.0f;

    /// Loads "MainMenu.layout", sizes the logo and the background to the screen; the buttons stay disabled
    /// until the menu has faded in.
    GUIMenu(int width, int height);

    /// "logo" plays the logo and then the menu; anything else fades the menu in at once, with its music.
    void show(const std::string& argument) override;
    void hide() override {}
    /// "Return" and "LoadComplete": the save/load window it opened has gone.
    void notify(const std::string& message) override;
    /// One step of the running phase, every 20 ms (3000 ms while the logo stays).
    void update() override;
    int getType() override { return SceneType; }
    /// A save/load window it opened reports to itself from now on; the music fades out over 500 ms.
    void onClose() override;

    /// Fades the menu out and then starts the first chapter.
    void onNewClicked(MyGUI::Widget* sender);
    /// Opens the save/load window in load mode over the menu.
    void onLoadClicked(MyGUI::Widget* sender);
    /// Fades the menu out and then ends the program.
    void onExitClicked(MyGUI::Widget* sender);

    int getPhase() const { return phase; }
    GUISLWindow* getSaveLoadWindow() const { return slWindow; }
    bool areButtonsEnabled() const;

private:
    /// Starts a fade of phase on widget; the menu becomes the active screen.
    void startPhase(int newPhase, MyGUI::Widget* widget, float startAlpha, bool fadingIn, float stepMs);
    /// New and Exit: the buttons go dead and the menu fades out toward nextPhase.
    void leave(int nextPhase);
    void setButtonsEnabled(bool enabled);
    /// What follows the end of the running fade.
    void onFadeEnded();

    int phase;
    MyGUI::ImageBox* logoImage;
    MyGUI::ImageBox* background;
    MyGUI::Button* newButton;
    MyGUI::Button* loadButton;
    MyGUI::Button* optionButton;
    MyGUI::Button* exitButton;
    GUISLWindow* slWindow;
};
