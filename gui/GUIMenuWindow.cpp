#include "gui/GUIMenuWindow.h"

#include "states/GameState.h"
#include "states/GameStateManager.h"
#include "core/GameLog.h"
#include "core/ScriptSystem.h"
#include "core/StringTable.h"
#include "gui/GUISLWindow.h"
#include "gui/GUIStage.h"
#include "gui/GUISystem.h"

#include <MyGUI.h>

GUIMenuWindow::GUIMenuWindow(int width, int height)
    : GUIScene("SystemMenu.layout", width, height), blackGround(nullptr), restartButton(nullptr),
      saveButton(nullptr), loadButton(nullptr), optionButton(nullptr), exitButton(nullptr)
{
    getWidget(blackGround, "BlackGround");
    getWidget(restartButton, "MenuRestartButton");
    getWidget(saveButton, "MenuSaveButton");
    getWidget(loadButton, "MenuLoadButton");
    getWidget(optionButton, "MenuOptionButton");
    getWidget(exitButton, "MenuExitButton");

    StringTable& strings = StringTable::getSingleton();
    restartButton->setCaption(strings.getString("Restart"));
    saveButton->setCaption(strings.getString("SaveButton"));
    loadButton->setCaption(strings.getString("LoadButton"));
    optionButton->setCaption(strings.getString("OpitionButton"));
    exitButton->setCaption(strings.getString("ExitGame"));

    restartButton->eventMouseButtonClick += MyGUI::newDelegate(this, &GUIMenuWindow::onRestartClicked);
    saveButton->eventMouseButtonClick += MyGUI::newDelegate(this, &GUIMenuWindow::onSaveClicked);
    loadButton->eventMouseButtonClick += MyGUI::newDelegate(this, &GUIMenuWindow::onLoadClicked);
    // The options button has nothing behind it.
    exitButton->eventMouseButtonClick += MyGUI::newDelegate(this, &GUIMenuWindow::onExitClicked);

    blackGround->setSize(width, height);
    if (MyGUI::Widget* panel = blackGround->findWidget("MenuPanel"))
        panel->setPosition((width - panel->getWidth()) / 2, (height - panel->getHeight()) / 2);
}

void GUIMenuWindow::show(const std::string&) { blackGround->setVisible(true); }

void GUIMenuWindow::hide() { blackGround->setVisible(false); }

bool GUIMenuWindow::isShown() const { return blackGround->getVisible(); }

void GUIMenuWindow::setSaveEnabled(bool enabled) { saveButton->setEnabled(enabled); }

void GUIMenuWindow::notify(const std::string& message)
{
    if (message == "Return")
        blackGround->setVisible(true);
}

void GUIMenuWindow::onClose() { GUISLWindow::forgetOpener(this); }

void GUIMenuWindow::onRestartClicked(MyGUI::Widget*) { hide(); }

void GUIMenuWindow::onSaveClicked(MyGUI::Widget*)
{
    // The button follows what the game allows, but a click may come in the frame the game moved on.
    if (GameStateManager::exists() && !GameStateManager::getSingleton().canSave())
    {
        GameLog::normal("Save was clicked while the game cannot be saved: the save window stays closed");
        return;
    }
    // During the story the save must hold the stage and the chapter position, as the stage's own Save
    // writes them; otherwise loading it would resume at a stale statement or none.
    if (auto* stage = dynamic_cast<GUIStage*>(GUISystem::getSingleton().findScene(GUIStage::Type)))
        stage->writeSaveRecord();
    openSaveLoadWindow("save");
}

void GUIMenuWindow::onLoadClicked(MyGUI::Widget*) { openSaveLoadWindow("load"); }

void GUIMenuWindow::openSaveLoadWindow(const std::string& mode)
{
    auto* window = dynamic_cast<GUISLWindow*>(GUISystem::getSingleton().createScene(GUISLWindow::SceneType));
    if (window == nullptr)
        return;
    blackGround->setVisible(false);
    window->setOpener(this);
    window->show(mode);
}

void GUIMenuWindow::onExitClicked(MyGUI::Widget*)
{
    hide();
    // The menu closes from inside its own button's click: it is freed once the click has been handled, and
    // nothing of it may be touched after this line.
    GUISystem::getSingleton().destroyScene(SceneType);
    ScriptSystem::getSingleton().reset();
    GameStateManager::getSingleton().changeState("", GameState::Menu);
}
