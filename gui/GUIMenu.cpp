#include "gui/GUIMenu.h"

#include "core/Core.h"
#include "core/DataLib.h"
#include "states/GameState.h"
#include "states/GameStateManager.h"
#include "core/SoundSystem.h"
#include "core/StringTable.h"
#include "gui/GUISLWindow.h"
#include "gui/GUISystem.h"

#include <MyGUI.h>

namespace
{
    const char* const TitleMusic = "op.mp3";
    const char* const FirstChapter = "Chapter1.lua";
    constexpr int MusicFadeOutMs = 500;

    // Options are not offered: the button answers, and nothing happens.
    void ignoreClick(MyGUI::Widget*) {}

    // Whether the menu took input before in this run of the program: the first time, the start-up is over.
    bool tookInputBefore = false;
}

GUIMenu::GUIMenu(int width, int height)
    : GUIScene("MainMenu.layout", width, height), phase(MenuIdle), logoImage(nullptr), background(nullptr),
      newButton(nullptr), loadButton(nullptr), optionButton(nullptr), exitButton(nullptr), slWindow(nullptr)
{
    getWidget(logoImage, "LogoImage");
    getWidget(background, "BackGround");
    getWidget(newButton, "New");
    getWidget(loadButton, "Load");
    getWidget(optionButton, "Opiton");
    getWidget(exitButton, "Exit");

    StringTable& strings = StringTable::getSingleton();
    newButton->setCaption(strings.getString("NewGame"));
    loadButton->setCaption(strings.getString("LoadGame"));
    optionButton->setCaption(strings.getString("Opition"));
    exitButton->setCaption(strings.getString("ExitGame"));

    newButton->eventMouseButtonClick += MyGUI::newDelegate(this, &GUIMenu::onNewClicked);
    loadButton->eventMouseButtonClick += MyGUI::newDelegate(this, &GUIMenu::onLoadClicked);
    optionButton->eventMouseButtonClick += MyGUI::newDelegate(&ignoreClick);
    exitButton->eventMouseButtonClick += MyGUI::newDelegate(this, &GUIMenu::onExitClicked);

    logoImage->setSize(width, height);
    background->setSize(width, height);
    setButtonsEnabled(false);
}

void GUIMenu::show(const std::string& argument)
{
    if (argument == "logo")
    {
        background->setVisible(false);
        logoImage->setAlpha(0.0f);
        logoImage->setVisible(true);
        startPhase(MenuLogoFade, logoImage, 0.0f, true, FadeInterval);
        return;
    }

    background->setAlpha(0.0f);
    background->setVisible(true);
    logoImage->setVisible(false);
    if (SoundSystem::exists())
        SoundSystem::getSingleton().playMusic(TitleMusic, true, 0); // the menu runs silent without it
    startPhase(MenuFadeIn, background, 0.0f, true, FadeInterval);
}

void GUIMenu::startPhase(int newPhase, MyGUI::Widget* widget, float startAlpha, bool fadingIn, float stepMs)
{
    phase = newPhase;
    startFade(widget, startAlpha, fadingIn, stepMs);
}

void GUIMenu::notify(const std::string& message)
{
    if (message == "Return" || message == "LoadComplete")
        slWindow = nullptr;
}

void GUIMenu::update()
{
    if (!stepDue())
        return;
    if (phase == MenuLogoHold)
    {
        // The logo has stayed its time: it fades out again.
        startPhase(MenuLogoFade, logoImage, 1.0f, false, FadeInterval);
        return;
    }
    fadeStep();
    if (animState == 0)
        onFadeEnded();
}

void GUIMenu::onFadeEnded()
{
    switch (phase)
    {
    case MenuLogoFade:
        if (fadeIn)
        {
            // The hold is timed like a fade step, so the menu stays the active screen.
            phase = MenuLogoHold;
            startFade(logoImage, 1.0f, true, LogoHold);
        }
        else
            show("");
        break;
    case MenuFadeIn:
        setButtonsEnabled(true);
        if (!tookInputBefore)
            Core::logStartUpMoment("the main menu takes input");
        tookInputBefore = true;
        break;
    case MenuLeavingForNewGame:
        // A new game starts from the data a fresh start has: the squads, results and counters of a game played
        // or loaded earlier in this run are not its own. The tables read at start-up stay.
        DataLib::getSingleton().clear(DataLib::GameData);
        // The change closes this menu inside its own update; nothing of it may be touched afterwards.
        GameStateManager::getSingleton().changeState(FirstChapter, GameState::Story);
        break;
    case MenuLeavingProgram:
        Core::getSingleton().running = false;
        break;
    default:
        break;
    }
}

void GUIMenu::onNewClicked(MyGUI::Widget*) { leave(MenuLeavingForNewGame); }

void GUIMenu::onExitClicked(MyGUI::Widget*) { leave(MenuLeavingProgram); }

void GUIMenu::leave(int nextPhase)
{
    setButtonsEnabled(false);
    startPhase(nextPhase, background, 1.0f, false, FadeInterval);
}

void GUIMenu::onLoadClicked(MyGUI::Widget*)
{
    slWindow = dynamic_cast<GUISLWindow*>(GUISystem::getSingleton().createScene(GUISLWindow::SceneType));
    if (slWindow == nullptr)
        return;
    slWindow->setOpener(this);
    slWindow->show("load");
}

void GUIMenu::onClose()
{
    // Only while the window it remembers is still the open one.
    if (slWindow != nullptr && GUISystem::getSingleton().findScene(GUISLWindow::SceneType) == slWindow)
        slWindow->setOpener(slWindow);
    slWindow = nullptr;
    if (SoundSystem::exists())
        SoundSystem::getSingleton().fadeOutMusic(MusicFadeOutMs);
}

void GUIMenu::setButtonsEnabled(bool enabled)
{
    for (MyGUI::Button* button : {newButton, loadButton, optionButton, exitButton})
        button->setEnabled(enabled);
}

bool GUIMenu::areButtonsEnabled() const
{
    return newButton->getEnabled() && loadButton->getEnabled() && optionButton->getEnabled() &&
           exitButton->getEnabled();
}
