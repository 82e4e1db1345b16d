#include "gui/GUISLWindow.h"

#include "core/DataLib.h"
#include "core/GameLog.h"
#include "states/GameStateManager.h"
#include "core/StringTable.h"
#include "gui/GUIMessageBox.h"
#include "gui/GUISystem.h"
#include "states/SavedGame.h"
#include "platform/PathResolver.h"

#include <MyGUI.h>

#include <algorithm>

namespace
{
    const char* const SaveFolder = "..\\save";
    const char* const SavedNamePath = "GameData/StoryData/FileName";

    const MyGUI::Colour SelectedColour = MyGUI::Colour::Red;
    const MyGUI::Colour SlotColour = MyGUI::Colour::White;

    bool isOpenScene(const GUIScene* scene)
    {
        const std::vector<GUIScene*>& open = GUISystem::getSingleton().getOpenScenes();
        return std::find(open.begin(), open.end(), scene) != open.end();
    }
}

GUISLWindow::GUISLWindow(int width, int height)
    : GUIScene("SLWindow.layout", width, height), yesButton(nullptr), noButton(nullptr), slCaption(nullptr),
      fileNameEdit(nullptr), slBackground(nullptr), slWindow(nullptr), fadePending(false), selectedSlot(nullptr),
      saveMode(false), done(false), opener(nullptr)
{
    getWidget(yesButton, "YesButton");
    getWidget(noButton, "NoButton");
    getWidget(slCaption, "SLCaption");
    getWidget(fileNameEdit, "FileNameEdit");
    getWidget(slBackground, "SLBG");
    getWidget(slWindow, "SLWindow");

    StringTable& strings = StringTable::getSingleton();
    yesButton->setCaption(strings.getString("YesButton"));
    noButton->setCaption(strings.getString("NoButton"));
    yesButton->eventMouseButtonClick += MyGUI::newDelegate(this, &GUISLWindow::onYesClicked);
    noButton->eventMouseButtonClick += MyGUI::newDelegate(this, &GUISLWindow::onNoClicked);

    slBackground->setSize(width, height);
    // Centred on whatever screen the window opens on.
    slWindow->setPosition((width - slWindow->getWidth()) / 2, (height - slWindow->getHeight()) / 2);

    readSlotTitles();
}

void GUISLWindow::readSlotTitles()
{
    StringTable& strings = StringTable::getSingleton();
    for (int slot = 1; slot <= SlotCount; ++slot)
    {
        MyGUI::TextBox* text = nullptr;
        getWidget(text, "SaveText" + std::to_string(slot));
        slotTexts[static_cast<size_t>(slot - 1)] = text;
        text->setUserString("Num", std::to_string(slot));
        text->eventMouseButtonClick += MyGUI::newDelegate(this, &GUISLWindow::onSlotClicked);

        const SavedGame saved = SavedGame::read(slotFile(slot));
        if (!saved.isResumable())
        {
            // A file the game cannot take up again is marked as such, not left blank like a save whose name is
            // only spaces: loading it is refused, by the same rule.
            const bool empty = saved.getKind() == SavedGame::Kind::Missing;
            if (!empty)
                GameLog::critical("Save slot " + std::to_string(slot) + ": " + saved.getProblem() +
                                  "; it is marked as damaged");
            text->setCaption(strings.getString(empty ? "NoFile" : "BadFile"));
            text->setUserString("FileName", "");
            continue;
        }
        const std::string& name = saved.getName();
        // A player's name is shown as typed: "#" starts no colour.
        text->setCaption(MyGUI::TextIterator::toTagsString(name));
        text->setUserString("FileName", name);
    }
}

std::string GUISLWindow::slotFile(int slot) { return slotFile(std::to_string(slot)); }

std::string GUISLWindow::slotFile(const std::string& number)
{
    return std::string(SaveFolder) + "\\save" + number + ".xml";
}

void GUISLWindow::show(const std::string& argument)
{
    saveMode = argument == "save";
    if (GameStateManager::exists())
        openedInChange = GameStateManager::getSingleton().getChangeCount();
    slCaption->setCaption(StringTable::getSingleton().getString(saveMode ? "SaveCaption" : "LoadCaption"));
    // In load mode the name only tells the player which game the slot holds.
    fileNameEdit->setEditReadOnly(!saveMode);
    startWindowFade(true);
}

void GUISLWindow::hide() { startWindowFade(false); }

void GUISLWindow::startWindowFade(bool opening)
{
    const float from = opening ? 0.0f : 1.0f;
    slBackground->setAlpha(from);
    slBackground->setVisible(true);
    fadePending = true;
    setButtonsEnabled(false);
    startFade(slBackground, from, opening, FadeInterval);
}

void GUISLWindow::setButtonsEnabled(bool enabled)
{
    yesButton->setEnabled(enabled);
    noButton->setEnabled(enabled);
}

bool GUISLWindow::keepsMoving() const { return GUIScene::keepsMoving() || failureShown; }

void GUISLWindow::update()
{
    if (failureShown)
    {
        // The window waits behind the notice of a failed save or load; once it is answered, it closes as after
        // No.
        if (!failureAnswered())
            return;
        failureShown = false;
        done = false;
        hide();
        return;
    }
    if (stepDue())
        fadeStep();
    if (!fadePending || animState != 0)
        return;
    if (fadeIn)
    {
        setButtonsEnabled(true);
        return;
    }
    fadePending = false;
    currentOpener()->notify(saveMode || !done ? "Return" : "LoadComplete");
    // The window is closed from inside its own update: it is freed once the update has returned, and nothing
    // of it may be touched after this line.
    GUISystem::getSingleton().destroyScene(SceneType);
}

void GUISLWindow::onSlotClicked(MyGUI::Widget* slot)
{
    MyGUI::TextBox* chosen = slot != nullptr ? slot->castType<MyGUI::TextBox>(false) : nullptr;
    if (chosen == nullptr || chosen == selectedSlot)
        return;
    chosen->setTextColour(SelectedColour);
    fileNameEdit->setOnlyText(chosen->getUserString("FileName"));
    if (selectedSlot != nullptr)
        selectedSlot->setTextColour(SlotColour);
    selectedSlot = chosen;
}

void GUISLWindow::onYesClicked(MyGUI::Widget*)
{
    if (selectedSlot == nullptr)
        return;
    const std::string file = slotFile(selectedSlot->getUserString("Num"));
    if (saveMode)
    {
        if (!saveIntoSelectedSlot(file))
        {
            tellFailure("SaveFailed");
            return;
        }
        done = true;
        hide();
        return;
    }

    // A slot with no file or with a broken one loads nothing and leaves the running game as it was; the player
    // is told, and the window then closes as if cancelled.
    if (!GameStateManager::getSingleton().load(file))
    {
        tellFailure("LoadFailed");
        return;
    }
    // The game state may have changed under this call, and with it the opener.
    currentOpener()->notify("LoadSelect");
    done = true;
    hide();
}

bool GUISLWindow::saveIntoSelectedSlot(const std::string& file)
{
    GameStateManager& states = GameStateManager::getSingleton();
    // The game it was opened for has gone (a battle returned to the story under it): a save now would hold
    // another state, without what that state writes before it is saved.
    if (states.getChangeCount() != openedInChange)
    {
        GameLog::critical("The game is not saved into " + file +
                          ": the game state this window was opened in has been left since");
        return false;
    }
    // In the middle of something: the manager refuses the save and says why, and the name is not even written
    // into the game's data.
    if (!states.canSave())
        return states.save(file);
    std::string name = fileNameEdit->getOnlyText().asUTF8();
    if (name.empty())
        name = "NoName";
    DataLib::getSingleton().setString(SavedNamePath, name, true);

    if (!platform::PathResolver::directoryExists(SaveFolder) && !platform::PathResolver::createDirectories(SaveFolder))
        GameLog::critical(std::string("Cannot create the save folder ") + SaveFolder);
    if (states.save(file))
        return true;
    GameLog::critical("The game could not be saved into " + file + "; the slot keeps what it held");
    return false;
}

void GUISLWindow::tellFailure(const char* textKey)
{
    GUISystem& gui = GUISystem::getSingleton();
    // The battle's question may hold the one message box: the notice then goes over it, and the question comes
    // back once the notice is answered.
    auto* box = dynamic_cast<GUIMessageBox*>(gui.findScene(GUIMessageBox::SceneType));
    noticeInOwnBox = box == nullptr;
    if (noticeInOwnBox)
        box = dynamic_cast<GUIMessageBox*>(gui.createScene(GUIMessageBox::SceneType));
    else if (!box->isAsking())
        box = nullptr;
    if (box == nullptr)
    {
        GameLog::critical(std::string("The player cannot be told of the failure (\"") + textKey +
                          "\"): no message box can be shown");
        done = false;
        hide();
        return;
    }
    setButtonsEnabled(false);
    box->showNotice(StringTable::getSingleton().getString(textKey));
    failureShown = true;
    // The window watches for the answer each frame (keepsMoving), and has the turn until then.
    gui.setActiveScene(SceneType);
}

bool GUISLWindow::failureAnswered()
{
    GUISystem& gui = GUISystem::getSingleton();
    auto* box = dynamic_cast<GUIMessageBox*>(gui.findScene(GUIMessageBox::SceneType));
    if (box != nullptr && box->isNoticeShown())
        return false;
    // Answered, closed by someone else, or put out by a question asked in its box: either way the notice is
    // over, and the window closes. A box that asks belongs to the question and stays with it, whoever opened
    // it: closed under the question, it would read as answered No.
    if (box != nullptr && noticeInOwnBox && !box->isAsking())
        gui.destroyScene(GUIMessageBox::SceneType);
    return true;
}

void GUISLWindow::onNoClicked(MyGUI::Widget*)
{
    done = false;
    hide();
}

GUIScene* GUISLWindow::currentOpener()
{
    if (opener != this && (opener == nullptr || !isOpenScene(opener)))
    {
        // Its opener was closed without handing the window on: nobody is left to tell.
        opener = this;
    }
    return opener;
}

void GUISLWindow::handOver(GUIScene* window, GUIScene* newOpener)
{
    if (auto* slWindow = dynamic_cast<GUISLWindow*>(window))
        slWindow->setOpener(newOpener);
}

void GUISLWindow::forgetOpener(GUIScene* scene)
{
    if (!GUISystem::exists())
        return;
    auto* window = dynamic_cast<GUISLWindow*>(GUISystem::getSingleton().findScene(SceneType));
    if (window != nullptr && window->opener == scene)
        window->opener = window;
}
