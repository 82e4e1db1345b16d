#include "gui/GUIStage.h"

#include "core/DataLib.h"
#include "core/GameLog.h"
#include "core/ScriptSystem.h"
#include "core/SoundSystem.h"
#include "core/StringTable.h"
#include "gui/GUIMenuWindow.h"
#include "gui/GUISLWindow.h"
#include "gui/GUISystem.h"
#include "gui/PictureFile.h"
#include "gui/StoryScriptLibrary.h"
#include "gui/TextWrap.h"
#include "platform/TextConverter.h"

#include <MyGUI.h>

#include <OISKeyboard.h>
#include <OgreVector.h>

#include <limits>

namespace
{
    const char* const StoryData = "GameData/StoryData/";

    // Steps of the cross-fades and the character clearing: 100 of them take the time a script asks for.
    constexpr float AlphaStep = 0.01f;
    constexpr float StepsPerFade = 100.0f;
    // The dialog box fades in or out one alpha step every 5 ms.
    constexpr float DialogFadeInterval = 5.0f;
    // The speaker's name steps once a frame.
    constexpr float NameFadeInterval = 0.01f;
    constexpr int RestoredMusicFadeInMs = 1000;
    constexpr int ClosingMusicFadeOutMs = 1000;
    // Long chapters pour far more than MyGUI's default 2048 characters into a page before it is cleared; past
    // the limit the box would refuse characters and the wrap rule would erase real ones.
    constexpr size_t TextLimit = static_cast<size_t>(std::numeric_limits<int>::max());

    MyGUI::UString toUString(const std::u16string& text)
    {
        return MyGUI::UString(reinterpret_cast<const MyGUI::UString::code_point*>(text.data()), text.size());
    }

    std::u16string toUtf16(const MyGUI::UString& text)
    {
        return std::u16string(reinterpret_cast<const char16_t*>(text.data()), text.size());
    }

    /// Texts shown as they are: a "#" must not start a colour.
    void setPlainText(MyGUI::EditBox* box, const std::u16string& text) { box->setOnlyText(toUString(text)); }

    struct LayerKeys
    {
        const char* name;
        const char* position;
        const char* size;
    };

    // In the order of the stage's layers: background, left, middle, right.
    const LayerKeys layerKeys[4] = {{"BackGroundName", "BackGroundPosition", "BackGroundSize"},
                                    {"LeftName", "LeftPosition", "LeftSize"},
                                    {"MidName", "MidPosition", "MidSize"},
                                    {"RightName", "RightPosition", "RightSize"}};

    bool saveLoadWindowOpen() { return GUISystem::getSingleton().findScene(GUISLWindow::SceneType) != nullptr; }

    bool systemMenuShown()
    {
        auto* menu = dynamic_cast<GUIMenuWindow*>(GUISystem::getSingleton().findScene(GUIMenuWindow::SceneType));
        return menu != nullptr && menu->isShown();
    }
}

GUIStage::GUIStage(int width, int height) : GUIScene("Stage.layout", width, height)
{
    lookUpLayer(backGround, "BackGround");
    lookUpLayer(left, "LeftLayer");
    lookUpLayer(mid, "MidLayer");
    lookUpLayer(right, "RightLayer");
    getWidget(textBoxBG, "TextBoxBG");
    getWidget(textBox, "TextBox");
    getWidget(roleName, "RoleName");
    getWidget(roleNameUniversal, "RoleNameUniversal");
    getWidget(textCursor, "TextCursor");
    getWidget(effectLayer, "EffectLayer");
    getWidget(saveButton, "SaveButton");
    getWidget(loadButton, "LoadButton");
    getWidget(hideButton, "HideButton");
    getWidget(systemButton, "SystemButton");

    StringTable& strings = StringTable::getSingleton();
    saveButton->setCaption(strings.getString("SaveButton"));
    loadButton->setCaption(strings.getString("LoadButton"));
    hideButton->setCaption(strings.getString("HideButton"));
    systemButton->setCaption(strings.getString("SystemButton"));

    saveButton->eventMouseButtonClick += MyGUI::newDelegate(this, &GUIStage::onSave);
    loadButton->eventMouseButtonClick += MyGUI::newDelegate(this, &GUIStage::onLoadClicked);
    hideButton->eventMouseButtonClick += MyGUI::newDelegate(this, &GUIStage::onHideClicked);
    systemButton->eventMouseButtonClick += MyGUI::newDelegate(this, &GUIStage::onSystemClicked);
    effectLayer->eventMouseButtonClick += MyGUI::newDelegate(this, &GUIStage::onEffectLayerClicked);

    for (MyGUI::EditBox* box : {textBox, roleName, roleNameUniversal})
        box->setMaxTextLength(TextLimit);
}

GUIStage::~GUIStage() = default;

void GUIStage::lookUpLayer(StageLayer& layer, const std::string& name)
{
    getWidget(layer.group, name + "Group");
    getWidget(layer.image, name);
    getWidget(layer.universal, name + "Universal");
}

void GUIStage::show(const std::string&) { reset(); }

void GUIStage::hide() {}

int GUIStage::getType() { return Type; }

GUIStage* GUIStage::find()
{
    if (!GUISystem::exists())
        return nullptr;
    return dynamic_cast<GUIStage*>(GUISystem::getSingleton().findScene(Type));
}

void GUIStage::onClose()
{
    // The window outlives this stage while its closing fade runs: its last message must not reach us.
    GUISLWindow::forgetOpener(this);
    slWindow = nullptr;
    if (SoundSystem::exists())
        SoundSystem::getSingleton().fadeOutMusic(ClosingMusicFadeOutMs);
}

// ---- set-up -------------------------------------------------------------------------------------------------

void GUIStage::reset()
{
    const std::initializer_list<MyGUI::Widget*> screenSized = {backGround.group, backGround.image, backGround.universal,
                                                                left.group,       mid.group,        right.group,
                                                                textBoxBG,        effectLayer};
    for (MyGUI::Widget* widget : screenSized)
        widget->setSize(width, height);
    const std::initializer_list<MyGUI::Widget*> opaque = {backGround.image, left.image, mid.image, right.image, roleName};
    for (MyGUI::Widget* widget : opaque)
        widget->setAlpha(1.0f);
    for (StageLayer* layer : {&backGround, &left, &mid, &right})
        layer->universal->setImageTexture("");
    roleNameUniversal->setOnlyText("");
    textCursor->setVisible(false);
    ScriptSystem::getSingleton().callScriptFunction("AVGInit.lua", "AVGInit", "1");
}

void GUIStage::applyDialogAttribute()
{
    const DialogAttribute& look = StoryScriptLibrary::dialogAttribute;
    MyGUI::ResourceManager& resources = MyGUI::ResourceManager::getInstance();
    const auto setFont = [&resources](MyGUI::EditBox* box, const std::string& font) {
        // MyGUI would silently put its default font in place of an unknown one: keep the font the box has.
        if (dynamic_cast<MyGUI::IFont*>(resources.getByName(font, false)) != nullptr)
            box->setFontName(font);
        else
            GameLog::critical("The dialog font \"" + font + "\" does not exist; the text keeps its font");
    };

    textBoxBG->setCoord(look.textBgRect.x, look.textBgRect.y, look.textBgRect.w, look.textBgRect.h);
    MyGUI::IntSize size;
    textBoxBG->setImageTexture(PictureFile::showableName(look.textBgImage, size, "SetTextBgImage"));

    textBox->setCoord(look.textRect.x, look.textRect.y, look.textRect.w, look.textRect.h);
    textBox->setTextColour(MyGUI::Colour(look.textColour.r, look.textColour.g, look.textColour.b, 1.0f));
    setFont(textBox, look.textFont);

    for (MyGUI::EditBox* name : {roleName, roleNameUniversal})
    {
        name->setCoord(look.roleNameRect.x, look.roleNameRect.y, look.roleNameRect.w, look.roleNameRect.h);
        name->setTextColour(MyGUI::Colour(look.roleNameColour.r, look.roleNameColour.g, look.roleNameColour.b, 1.0f));
        setFont(name, look.roleNameFont);
    }
}

// ---- animations ---------------------------------------------------------------------------------------------

void GUIStage::setDialogVisible(bool visible)
{
    dialogVisible = visible;
    textBoxBG->setVisible(true);
    const float from = visible ? 0.0f : 1.0f;
    textBoxBG->setAlpha(from);
    startFade(textBoxBG, from, visible, DialogFadeInterval);
    setButtonsEnabled(false);
}

void GUIStage::showText(const std::u16string& text, float secondsPerChar)
{
    if (secondsPerChar == 0.0f)
    {
        // The typewriter is off: the text goes in whole, as it is.
        textBox->addText(MyGUI::TextIterator::toTagsString(toUString(text)));
        return;
    }
    pendingText = text;
    animState = Typing;
    interval = secondsPerChar * 1000.0f;
    timer.reset();
    GUISystem::getSingleton().setActiveScene(Type);
}

GUIStage::StageLayer* GUIStage::layerAt(int position)
{
    switch (position)
    {
    case 0:
    case LeftPosition:
        return &left;
    case MidPosition:
        return &mid;
    case RightPosition:
        return &right;
    case BackGroundPosition:
        return &backGround;
    default:
        return nullptr;
    }
}

const GUIStage::StageLayer& GUIStage::getLayer(int position) const
{
    return *const_cast<GUIStage*>(this)->layerAt(position);
}

void GUIStage::showImage(const std::string& name, int position, int fadeMs, int x, int y)
{
    if (position == ClearCharactersPosition)
    {
        if (fadeMs == 0)
        {
            clearCharactersNow();
            return;
        }
        animState = ClearingCharacters;
        alpha = 1.0f;
        interval = static_cast<float>(fadeMs) / StepsPerFade;
        timer.reset();
        GUISystem::getSingleton().setActiveScene(Type);
        return;
    }
    StageLayer* layer = layerAt(position);
    if (layer == nullptr)
        return; // no layer answers to it; the library has logged it

    MyGUI::IntSize size;
    const std::string shown = PictureFile::showableName(name, size, "ShowImage");
    fadeImage = layer->image;
    fadePartner = layer->universal;
    layer->imageName = shown;

    layer->image->setPosition(x, y);
    layer->universal->setPosition(x, y);
    if (!shown.empty())
    {
        layer->image->setSize(size);
        layer->universal->setSize(size);
    }
    if (fadeMs == 0)
    {
        // Whole at once, even over a cross-fade that a save window left half done.
        layer->image->setImageTexture(shown);
        layer->image->setAlpha(1.0f);
        layer->universal->setVisible(false);
        return;
    }
    layer->universal->setAlpha(0.0f);
    layer->universal->setImageTexture(shown);
    layer->universal->setVisible(true);
    alpha = 0.0f;
    fadeImageName = shown;
    animState = ImageFade;
    interval = static_cast<float>(fadeMs) / StepsPerFade;
    timer.reset();
    GUISystem::getSingleton().setActiveScene(Type);
}

void GUIStage::showRoleName(const std::u16string& name)
{
    roleNameUniversal->setAlpha(0.0f);
    setPlainText(roleNameUniversal, name);
    roleNameUniversal->setVisible(true);
    alpha = 0.0f;
    animState = NameFade;
    interval = NameFadeInterval;
    timer.reset();
    GUISystem::getSingleton().setActiveScene(Type);
}

void GUIStage::startWait(int ms)
{
    animState = Waiting;
    interval = static_cast<float>(ms);
    timer.reset();
    GUISystem::getSingleton().setActiveScene(Type);
}

void GUIStage::flushText()
{
    finishAnimation();
    const std::u16string rest = std::move(pendingText);
    pendingText.clear();
    TextWrap::appendText(textBox, rest);
}

void GUIStage::clearTextBox()
{
    textBox->setOnlyText("");
    clearPending = false;
}

void GUIStage::askToClear()
{
    showTextCursor(false);
    armClick();
    clearPending = true;
}

void GUIStage::showTextCursor(bool pageBreak)
{
    // Just after the last character, centred on its line.
    const MyGUI::ISubWidgetText* text = textBox->getClientWidget()->getSubWidgetText();
    MyGUI::IntCoord at = text != nullptr ? text->getCursorCoord(textBox->getTextLength()) : MyGUI::IntCoord();
    const MyGUI::IntPoint origin = textBoxBG->getAbsolutePosition();
    textCursor->setPosition(at.left - origin.left + 2, at.top - origin.top + (at.height - textCursor->getHeight()) / 2);
    textCursor->setVisible(true);
    textCursor->setItemResource("TextCursorImage");
    cursorType = pageBreak ? 1 : 0;
    textCursor->setItemGroup(pageBreak ? "PageBreak" : "LineBreak");
    textCursor->setItemName("show");
}

void GUIStage::hideTextCursor() { textCursor->setVisible(false); }

void GUIStage::keepAnimating()
{
    GUISystem& gui = GUISystem::getSingleton();
    // A save/load window has no turn of its own once it has faded in, yet the stage stands still behind it.
    if (animState != Idle && gui.getActiveScene() == nullptr && !saveLoadWindowOpen())
        gui.setActiveScene(Type);
}

void GUIStage::update()
{
    // A wait of 0 ms has no interval, yet it must end (in the next frame, as any wait whose time is up).
    if (interval == 0.0f && animState != Waiting)
        return;
    // Behind a save/load window the stage stands still, even when one of its animations took the active slot
    // while the window was opening; the window's end tells it how to go on (resumeAfterSaveLoad).
    if (saveLoadWindowOpen())
        return;
    const bool skipping = isSkipping() && animState != DialogFade;
    if (!skipping && static_cast<float>(timer.getMilliseconds()) < interval)
        return;
    timer.reset();

    switch (animState)
    {
    case Typing:
        typeStep();
        break;
    case ImageFade:
        imageFadeStep();
        break;
    case DialogFade:
        fadeStep();
        break;
    case Waiting:
        finishAnimation();
        break;
    case NameFade:
        nameFadeStep();
        break;
    case ClearingCharacters:
        clearCharactersStep();
        break;
    default:
        finishAnimation();
        break;
    }
}

void GUIStage::typeStep()
{
    if (pendingText.empty())
    {
        finishAnimation();
        return;
    }
    const char16_t next = pendingText.front();
    pendingText.erase(0, 1);
    TextWrap::appendCharacter(textBox, next);
}

bool GUIStage::crossFadeStep(MyGUI::Widget* outgoing, MyGUI::Widget* incoming)
{
    if (alpha + AlphaStep > 1.0f)
        return false;
    outgoing->setAlpha(1.0f - alpha);
    incoming->setAlpha(alpha);
    alpha += AlphaStep;
    return true;
}

void GUIStage::imageFadeStep()
{
    if (crossFadeStep(fadeImage, fadePartner))
        return;
    fadeImage->setImageTexture(fadeImageName);
    fadeImage->setAlpha(1.0f);
    fadePartner->setVisible(false);
    finishAnimation();
}

void GUIStage::nameFadeStep()
{
    if (crossFadeStep(roleName, roleNameUniversal))
        return;
    roleName->setOnlyText(roleNameUniversal->getOnlyText());
    roleName->setAlpha(1.0f);
    roleNameUniversal->setVisible(false);
    finishAnimation();
}

void GUIStage::clearCharactersStep()
{
    alpha -= AlphaStep;
    if (alpha >= 0.0f)
    {
        for (StageLayer* layer : {&left, &mid, &right})
            layer->image->setAlpha(alpha);
        return;
    }
    clearCharactersNow();
    finishAnimation();
}

void GUIStage::clearCharactersNow()
{
    for (StageLayer* layer : {&left, &mid, &right})
    {
        layer->image->setImageTexture("");
        layer->image->setAlpha(1.0f);
        layer->imageName.clear();
    }
}

void GUIStage::finishAnimation()
{
    animState = Idle;
    interval = 0.0f;
    // Only this stage's own turn as the active screen ends: a save/load window that is active stays so.
    GUISystem& gui = GUISystem::getSingleton();
    if (gui.getActiveScene() == this)
        gui.clearActiveScene();
}

// ---- the player ---------------------------------------------------------------------------------------------

void GUIStage::armClick()
{
    waitingForClick = true;
    clicked = false;
}

void GUIStage::answerClick()
{
    if (!waitingForClick)
        return;
    clicked = true;
    waitingForClick = false;
}

bool GUIStage::answersPlayer() const { return !saveLoadWindowOpen() && !systemMenuShown(); }

bool GUIStage::isSkipping() const { return skipHeld && answersPlayer(); }

bool GUIStage::isAnswered() const
{
    // A click during the dialog box's fade would let the chapter start an animation that cuts the fade off,
    // leaving the box half drawn and the buttons disabled; it counts once the fade is over.
    return clicked && answersPlayer() && animState != DialogFade;
}

void GUIStage::keyPressed(const OIS::KeyEvent& event)
{
    // Ctrl is followed as it is held, wherever it was pressed; it skips only while no window is over the
    // stage (isSkipping), so holding it on through a closing window skips again after it.
    if (event.key == OIS::KC_LCONTROL)
    {
        skipHeld = true;
        return;
    }
    // Keys meant for a window over the stage do not turn its pages behind it.
    if (!answersPlayer())
        return;
    if (event.key == OIS::KC_RETURN || event.key == OIS::KC_SPACE)
        answerClick();
}

void GUIStage::keyReleased(const OIS::KeyEvent& event)
{
    if (event.key == OIS::KC_LCONTROL)
        skipHeld = false;
}

void GUIStage::onEffectLayerClicked(MyGUI::Widget*) { answerClick(); }

void GUIStage::setButtonsEnabled(bool enabled)
{
    for (MyGUI::Button* button : {saveButton, loadButton, hideButton, systemButton})
        button->setEnabled(enabled);
}

bool GUIStage::areButtonsEnabled() const
{
    return saveButton->getEnabled() && loadButton->getEnabled() && hideButton->getEnabled() &&
           systemButton->getEnabled();
}

void GUIStage::onHideClicked(MyGUI::Widget*)
{
    // The dialog fade would replace what runs: the rest of a line being typed would be lost, a cross-fade
    // left half done. The button answers only a stage at rest.
    if (!isIdle())
        return;
    setDialogVisible(!dialogVisible);
}

void GUIStage::onSystemClicked(MyGUI::Widget*)
{
    auto* menu = dynamic_cast<GUIMenuWindow*>(GUISystem::getSingleton().createScene(GUIMenuWindow::SceneType));
    if (menu == nullptr)
        return;
    // The menu is kept across game states: whatever a battle left on its Save button, the story saves.
    menu->setSaveEnabled(true);
    menu->show("");
}

void GUIStage::onLoadClicked(MyGUI::Widget*) { openSaveLoadWindow("load"); }

void GUIStage::openSaveLoadWindow(const std::string& mode)
{
    auto* window = dynamic_cast<GUISLWindow*>(GUISystem::getSingleton().createScene(GUISLWindow::SceneType));
    if (window == nullptr)
    {
        GameLog::critical("The save/load window cannot be opened: no screen of type 6 is registered");
        return;
    }
    slWindow = window;
    window->setOpener(this);
    window->show(mode);
}

// ---- saving and loading ------------------------------------------------------------------------------------

std::u16string GUIStage::getText() const { return toUtf16(textBox->getOnlyText()); }

void GUIStage::writeSaveRecord()
{
    DataLib& data = DataLib::getSingleton();
    const std::string root = StoryData;
    data.setString(root + "GameState", std::string("AVG"), true);

    const StageLayer* layers[4] = {&backGround, &left, &mid, &right};
    for (int i = 0; i < 4; ++i)
    {
        const MyGUI::IntCoord& coord = layers[i]->image->getCoord();
        // Characters that are fading out are as good as gone: a load must not bring them back.
        const bool beingCleared = animState == ClearingCharacters && layers[i] != &backGround;
        data.setString(root + layerKeys[i].name, beingCleared ? std::string() : layers[i]->imageName, true);
        data.setVector3(root + layerKeys[i].position,
                        Ogre::Vector3(static_cast<float>(coord.left), static_cast<float>(coord.top), 0.0f), true);
        data.setVector3(root + layerKeys[i].size,
                        Ogre::Vector3(static_cast<float>(coord.width), static_cast<float>(coord.height), 0.0f), true);
    }

    std::string text;
    if (animState == Typing)
    {
        // The page as it will stand once typed, wrapped where the box will wrap it; then the box goes back to
        // what it showed, and typing goes on from there.
        const MyGUI::UString shown = textBox->getCaption();
        TextWrap::appendText(textBox, pendingText);
        text = textBox->getOnlyText().asUTF8();
        textBox->setCaption(shown);
    }
    else
        text = textBox->getOnlyText().asUTF8();
    data.setString(root + "Text", text, true);
    // Like the text, the speaker is stored as the running name fade will leave it.
    const MyGUI::EditBox* speaker = animState == NameFade ? roleNameUniversal : roleName;
    data.setString(root + "RoleName", speaker->getOnlyText().asUTF8(), true);
    data.setInt(root + "TextCursorType", static_cast<int>(cursorType), true);
    data.setInt(root + "TextClearPending", clearPending ? 1 : 0, true);
    ScriptSystem::getSingleton().saveScriptPosition();
    data.setString(root + "MusicName", SoundSystem::getSingleton().currentMusic(), true);
}

void GUIStage::onSave(MyGUI::Widget*)
{
    writeSaveRecord();
    // The record stays in the game data even when the player cancels the window.
    openSaveLoadWindow("save");
}

void GUIStage::restoreFromSaveData()
{
    reset();
    DataLib& data = DataLib::getSingleton();
    const std::string root = StoryData;

    StageLayer* layers[4] = {&backGround, &left, &mid, &right};
    for (int i = 0; i < 4; ++i)
    {
        std::string name;
        Ogre::Vector3 position(Ogre::Vector3::ZERO);
        Ogre::Vector3 size(Ogre::Vector3::ZERO);
        data.getString(root + layerKeys[i].name, name);
        data.getVector3(root + layerKeys[i].position, position);
        data.getVector3(root + layerKeys[i].size, size);

        MyGUI::IntSize pictureSize;
        StageLayer& layer = *layers[i];
        layer.imageName = PictureFile::showableName(name, pictureSize, "Loading the story stage");
        layer.image->setImageTexture(layer.imageName);
        layer.image->setAlpha(1.0f);
        layer.image->setCoord(static_cast<int>(position.x), static_cast<int>(position.y), static_cast<int>(size.x),
                              static_cast<int>(size.y));
        layer.universal->setVisible(false);
    }

    pendingText.clear();
    std::string text;
    std::string speaker;
    int savedCursorType = 0;
    data.getString(root + "Text", text);
    data.getString(root + "RoleName", speaker);
    data.getInt(root + "TextCursorType", savedCursorType);
    setPlainText(textBox, platform::TextConverter::utf8ToUtf16(text));
    setPlainText(roleName, platform::TextConverter::utf8ToUtf16(speaker));
    // The cursor's kind is kept for the next save, but it stays hidden: the resumed chapter asks anew.
    cursorType = savedCursorType == 1 ? 1 : 0;
    // Saves written before the stage kept this have no such value: their page stays.
    int savedClearPending = 0;
    data.getInt(root + "TextClearPending", savedClearPending, true);
    clearOnResume = savedClearPending != 0;
    clearPending = false;

    dialogVisible = true;
    textBoxBG->setVisible(true);
    textBoxBG->setAlpha(1.0f);
    setButtonsEnabled(true);

    std::string music;
    data.getString(root + "MusicName", music);
    if (!music.empty() && music != "none")
        SoundSystem::getSingleton().playMusic(music, true, RestoredMusicFadeInMs);
}

void GUIStage::resumeAfterSaveLoad()
{
    if (animState == Typing)
    {
        timer.reset();
        GUISystem::getSingleton().setActiveScene(Type);
        if (textCursor->getVisible())
            textCursor->setVisible(false);
        return;
    }
    if (animState == Idle)
        return;
    // Whatever else ran stays where it stood, and a script waiting for it goes on.
    if (animState == DialogFade)
        setButtonsEnabled(true);
    animState = Idle;
    interval = 0.0f;
}

void GUIStage::notify(const std::string& message)
{
    if (message == "LoadSelect")
    {
        // A load from another screen hands its window over to this new stage: it is ours from now on.
        auto* window = dynamic_cast<GUISLWindow*>(GUISystem::getSingleton().findScene(GUISLWindow::SceneType));
        if (window != nullptr && window->getOpener() == this)
            slWindow = window;
        restoreFromSaveData();
    }
    else if (message == "LoadComplete")
    {
        ScriptSystem& scripts = ScriptSystem::getSingleton();
        scripts.restoreScriptPosition();
        // The chapter goes on after the "ClearText" that was waiting for its click: the page waits for that
        // click again, as it did when the game was saved, and goes with it.
        if (clearOnResume)
        {
            askToClear();
            scripts.setWaitCallback(StoryScriptLibrary::waitClearClick);
        }
        clearOnResume = false;
        resumeAfterSaveLoad();
        slWindow = nullptr;
    }
    else if (message == "Return")
    {
        resumeAfterSaveLoad();
        slWindow = nullptr;
    }
    else if (message == "FadeOver")
    {
        // The fade ends a hair below 1; a shown dialog box is fully opaque.
        if (dialogVisible)
            textBoxBG->setAlpha(1.0f);
        setButtonsEnabled(true);
    }
}
