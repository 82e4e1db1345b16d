#pragma once

#include "gui/GUIScene.h"

#include <string>

namespace MyGUI
{
    class Button;
    class EditBox;
    class ImageBox;
}

class GUISLWindow;

/// The story stage: a background, three character images (left, middle, right), a dialog box with the
/// speaker's name and typewriter text, a cursor that asks for a click and four buttons (save, load, hide the
/// dialog box, system menu). Chapter scripts drive it through the Lua library "GUI" (StoryScriptLibrary); most
/// of its operations start one animation, and the library's wait callbacks hold the chapter until the stage
/// is idle again or the player has clicked.
///
/// Only one animation runs at a time, told by animState (StageAnimation); starting one replaces whatever ran
/// before. interval is the time between two steps in milliseconds, alpha the animation's progress.
class GUIStage : public GUIScene
{
public:
    static constexpr int Type = 1;

    enum StageAnimation
    {
        Idle = 0,
        Typing = 1,
        ImageFade = 2,
        DialogFade = 3,
        Waiting = 4,
        NameFade = 5,
        ClearingCharacters = 6
    };

    /// Image positions of showImage.
    enum ImagePosition
    {
        LeftPosition = 1,
        MidPosition = 2,
        RightPosition = 3,
        BackGroundPosition = 4,
        ClearCharactersPosition = 5
    };

    /// One picture layer: the group that holds it, the image, its cross-fade partner, and the texture name
    /// last given to the layer (what a save stores).
    struct StageLayer
    {
        MyGUI::ImageBox* group = nullptr;
        MyGUI::ImageBox* image = nullptr;
        MyGUI::ImageBox* universal = nullptr;
        std::string imageName;
    };

    GUIStage(int width, int height);
    ~GUIStage() override;

    /// Resets the stage (reset); the argument is not used.
    void show(const std::string& argument) override;
    void hide() override;
    /// "LoadSelect" restores the saved stage, "LoadComplete" resumes the saved chapter position, "Return"
    /// goes on after the save/load window, "FadeOver" enables the buttons after the dialog fade.
    void notify(const std::string& message) override;
    void update() override;
    int getType() override;
    /// Return and Space answer a text wait (not while a window is over the stage); left Ctrl held skips.
    void keyPressed(const OIS::KeyEvent& event) override;
    void keyReleased(const OIS::KeyEvent& event) override;
    /// A save/load window still open becomes its own opener; the music fades out over a second.
    void onClose() override;

    /// The open story stage, or null when there is none (a chapter statement that runs after the chapter
    /// started a battle finds none).
    static GUIStage* find();

    /// Sizes the layers, the dialog background and the effect layer to the screen, makes the images and the
    /// speaker's name opaque, empties the partners, hides the cursor, then runs "AVGInit" of "AVGInit.lua",
    /// which sets the dialog's look.
    void reset();
    /// Shows the process-wide dialog look (DialogAttribute) on the dialog widgets.
    void applyDialogAttribute();
    /// Fades the dialog box in (visible) or out; the buttons are disabled until the fade ends.
    void setDialogVisible(bool visible);
    /// Types text one character every secondsPerChar, or appends it at once when secondsPerChar is 0.
    void showText(const std::u16string& text, float secondsPerChar);
    /// Positions 1 to 4 cross-fade the left, middle, right or background image to name at (x, y) over
    /// fadeMs; 5 clears the three characters; 0 acts on the left layer. Other positions are ignored.
    void showImage(const std::string& name, int position, int fadeMs, int x, int y);
    /// Cross-fades the speaker's name to name, one step per frame.
    void showRoleName(const std::u16string& name);
    /// Ends the typing and shows the rest of the text at once.
    void flushText();
    void clearTextBox();
    /// "ClearText": the "LineBreak" cursor and an armed click; the page is to be cleared once answered.
    void askToClear();
    /// Shows the click cursor at the end of the text: "PageBreak" (pageBreak) or "LineBreak".
    void showTextCursor(bool pageBreak);
    void hideTextCursor();
    /// Waits ms milliseconds as an animation of its own; 0 ends in the next frame.
    void startWait(int ms);
    /// Makes the stage the active screen again when an animation of its own runs and no screen is active
    /// (a window that the stage did not open took the turn and ended it). The wait callbacks call it.
    void keepAnimating();

    /// Writes the stage record and the chapter position into the saved-game data, exactly as the Save
    /// button does, without opening the save window. What runs is stored as it will stand when it ends: a
    /// text still being typed complete, the speaker of a running name fade, no characters once their
    /// clearing has begun.
    void writeSaveRecord();
    /// The Save button: writeSaveRecord, then the save window with this stage as its opener.
    void onSave(MyGUI::Widget* sender = nullptr);
    /// Rebuilds the stage from the loaded game's record ("LoadSelect").
    void restoreFromSaveData();
    /// After the save/load window: typing goes on, any other animation ends where it stands.
    void resumeAfterSaveLoad();

    /// The click handshake of the text waits.
    void armClick();
    /// A click, Return or Space: answers an armed click.
    void answerClick();
    bool isClicked() const { return clicked; }
    bool isWaitingForClick() const { return waitingForClick; }
    bool isSkipHeld() const { return skipHeld; }
    /// Whether the player's keys, clicks and held Ctrl reach the chapter: not while a save/load window or
    /// the system menu is open over the stage.
    bool answersPlayer() const;
    /// Held Ctrl that counts: skipping stops while a window is over the stage and comes back after it.
    bool isSkipping() const;
    /// A click that a text wait may take: made, and counted only while the player is answered and the
    /// dialog box is not fading.
    bool isAnswered() const;
    bool isIdle() const { return animState == Idle; }
    bool isTyping() const { return animState == Typing; }

    const std::u16string& getPendingText() const { return pendingText; }
    const StageLayer& getLayer(int position) const;
    bool isDialogVisible() const { return dialogVisible; }
    unsigned char getCursorType() const { return cursorType; }
    GUISLWindow* getSLWindow() const { return slWindow; }
    /// Whether the dialog box's four buttons accept clicks.
    bool areButtonsEnabled() const;

    /// The dialog text as shown (UTF-16).
    std::u16string getText() const;

private:
    void onLoadClicked(MyGUI::Widget* sender);
    void onHideClicked(MyGUI::Widget* sender);
    void onSystemClicked(MyGUI::Widget* sender);
    void onEffectLayerClicked(MyGUI::Widget* sender);

    /// The layer's group, image and partner: name + "Group", name, name + "Universal".
    void lookUpLayer(StageLayer& layer, const std::string& name);
    StageLayer* layerAt(int position);
    void setButtonsEnabled(bool enabled);
    void openSaveLoadWindow(const std::string& mode);
    /// Ends the running animation: idle, no timed steps, no active screen.
    void finishAnimation();
    void typeStep();
    /// One step of a cross-fade from outgoing to incoming; false once alpha has run its course.
    bool crossFadeStep(MyGUI::Widget* outgoing, MyGUI::Widget* incoming);
    void imageFadeStep();
    void nameFadeStep();
    void clearCharactersStep();
    void clearCharactersNow();

    bool skipHeld = false;
    bool waitingForClick = false;
    bool clicked = false;
    GUISLWindow* slWindow = nullptr;
    std::u16string pendingText;
    MyGUI::ImageBox* fadePartner = nullptr;
    MyGUI::ImageBox* fadeImage = nullptr;
    std::string fadeImageName;
    StageLayer backGround;
    StageLayer left;
    StageLayer mid;
    StageLayer right;
    MyGUI::ImageBox* textBoxBG = nullptr;
    MyGUI::EditBox* textBox = nullptr;
    MyGUI::EditBox* roleName = nullptr;
    MyGUI::EditBox* roleNameUniversal = nullptr;
    MyGUI::ImageBox* textCursor = nullptr;
    /// 1 "PageBreak", 0 "LineBreak".
    unsigned char cursorType = 0;
    /// A "ClearText" waits for its click: the page shown is to go. Saved with the stage, so that a game saved
    /// at that moment clears the page when it goes on after loading instead of writing the next page onto it.
    bool clearPending = false;
    bool clearOnResume = false;
    bool dialogVisible = true;
    MyGUI::ImageBox* effectLayer = nullptr;
    MyGUI::Button* saveButton = nullptr;
    MyGUI::Button* loadButton = nullptr;
    MyGUI::Button* hideButton = nullptr;
    MyGUI::Button* systemButton = nullptr;
};
