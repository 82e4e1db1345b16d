#pragma once

#include "gui/GUIScene.h"

#include <array>
#include <string>

namespace MyGUI
{
    class Button;
    class EditBox;
    class ImageBox;
    class TextBox;
    class Window;
}

/// The save/load window: seven slots (the files "..\save\save1.xml" to "save7.xml"), a name box and Yes/No.
///
/// Whoever opens it creates it through GUISystem (type 6), makes itself the opener and shows it with "save"
/// or "load". The window fades in, and when it has faded out again it tells its opener how it ended and
/// closes itself:
/// - "LoadSelect" right after a slot was loaded (the game data already replaced, the game state possibly
///   changed and the opener replaced by the new story stage);
/// - "LoadComplete" when the closing fade after a load has ended;
/// - "Return" when the closing fade after a save, a cancel, or a save or load that failed has ended.
/// An opener that goes away while the window is open makes the window its own opener (forgetOpener), and
/// the window then tells itself, which it ignores.
class GUISLWindow : public GUIScene
{
public:
    static constexpr int SceneType = 6;
    static constexpr int SlotCount = 7;
    /// Milliseconds between two fade steps.
    static constexpr float FadeInterval = 5.0f;

    /// Loads "SLWindow.layout", sizes the dim background to the screen and reads the slot titles: a slot without
    /// a file shows "NoFile", one whose file the game cannot resume (SavedGame: it does not read, or names no
    /// state to resume) "BadFile".
    GUISLWindow(int width, int height);

    /// "save" opens the window to save into a slot, anything else to load one.
    void show(const std::string& argument) override;
    /// Starts the closing fade; the opener hears of it when the fade has ended.
    void hide() override;
    /// Runs the fades: enables Yes and No once faded in, reports to the opener and closes once faded out.
    /// After a failed save or load it waits for the notice to be answered, then closes as after No.
    void update() override;
    /// While a fade runs or the notice of a failed save or load waits for its answer.
    bool keepsMoving() const override;
    int getType() override { return SceneType; }

    /// Marks slot (one of the "SaveText" texts) as chosen: red, its name in the name box.
    void onSlotClicked(MyGUI::Widget* slot);
    /// Saves into or loads from the chosen slot, then closes; nothing while no slot is chosen. A save that
    /// cannot be written, or may not be (the game state the window was opened in has been left, or the game
    /// is in the middle of something, GameStateManager::canSave), is told in a message box ("SaveFailed");
    /// the window closes as after No once the player has answered it, and the slot keeps the file it had.
    /// A load that fails (no file, a damaged one, or one that cannot resume a game) leaves the running game as
    /// it was and is told the same way ("LoadFailed"), over the battle's question when one is open.
    void onYesClicked(MyGUI::Widget* sender);
    /// Closes without saving or loading.
    void onNoClicked(MyGUI::Widget* sender);

    void setOpener(GUIScene* scene) { opener = scene; }
    GUIScene* getOpener() const { return opener; }

    /// The window's later messages go to newOpener (a loaded story's stage takes over the window).
    static void handOver(GUIScene* window, GUIScene* newOpener);
    /// When the open save/load window reports to scene, it reports to itself from now on. For openers that
    /// are closing while the window stays.
    static void forgetOpener(GUIScene* scene);

    /// The slot file of slot 1 to 7, as the game names it.
    static std::string slotFile(int slot);
    /// The same for the slot's number as its "Num" text.
    static std::string slotFile(const std::string& number);

    bool isSaveMode() const { return saveMode; }
    bool isDone() const { return done; }
    bool isFadePending() const { return fadePending; }
    MyGUI::TextBox* getSelectedSlot() const { return selectedSlot; }
    /// The "SaveText" text of slot 1 to 7.
    MyGUI::TextBox* getSlotText(int slot) const { return slotTexts.at(static_cast<size_t>(slot - 1)); }

private:
    void readSlotTitles();
    /// Both fades: from alpha 0 up when opening, from 1 down when closing.
    void startWindowFade(bool opening);
    void setButtonsEnabled(bool enabled);
    /// The opener, or this window when the opener has been closed meanwhile.
    GUIScene* currentOpener();
    /// Names the game (the name box, or "NoName") and writes it into file; false, logged, when it fails.
    bool saveIntoSelectedSlot(const std::string& file);
    /// The notice of a failed save or load (the string-table text of textKey) over the window, in a message box
    /// of its own or over the question that holds the box; when no message box can be shown, the closing fade.
    void tellFailure(const char* textKey);
    /// The notice has been answered, closed, or replaced by a question asked in its box; a box of its own is
    /// closed then, unless a question is asking in it.
    bool failureAnswered();

    MyGUI::Button* yesButton;
    MyGUI::Button* noButton;
    MyGUI::TextBox* slCaption;
    MyGUI::EditBox* fileNameEdit;
    MyGUI::ImageBox* slBackground;
    MyGUI::Window* slWindow;
    std::array<MyGUI::TextBox*, SlotCount> slotTexts{};

    /// A fade runs whose end the window still has to act on.
    bool fadePending;
    MyGUI::TextBox* selectedSlot;
    bool saveMode;
    /// Yes ended the window (a save or a load), as opposed to No.
    bool done;
    GUIScene* opener;
    /// The notice of a failed save or load is up and not answered yet.
    bool failureShown = false;
    /// The notice has a message box of its own, which goes with it (not the battle's question's).
    bool noticeInOwnBox = false;
    /// The game state's change count when the window was shown: a save is written only for that state.
    unsigned int openedInChange = 0;
};
