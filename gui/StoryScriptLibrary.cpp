/*
 * Implements the GUI Lua library that chapter scripts call to drive the story stage. Each Lua
 * function checks its arguments and hands plain values to a helper; most helpers act on the stage
 * found by GUIStage::find and install a wait callback in the script system. The script system
 * polls that callback every frame; each callback reads the stage's state (idle, typing, answered,
 * skipping) and removes itself through endWait. The dialog look, the typewriter switch, the image
 * positions and the page-cursor flag are process-wide statics that the setters, the helpers and
 * the callbacks share.
 */
#include "gui/StoryScriptLibrary.h"

#include "core/GameLog.h"
#include "core/ScriptSystem.h"
#include "core/SoundSystem.h"
#include "gui/GUIStage.h"
#include "platform/TextConverter.h"
#include "core/LuaBarrier.h"

#include <lua.hpp>

#include <string>

// Lua raises its errors with longjmp, which would skip the destructors of C++ objects in the raising frame.
// So every Lua function checks its arguments first, while its frame holds only plain C values, and does its
// work in a helper that raises nothing; a helper that fails pushes the error text, which the Lua function then
// raises with nothing of C++ left to destroy.
namespace
{
    // The typewriter's pace.
    constexpr float SecondsPerCharacter = 0.1f;

    // Clears the polled callback, which ends the wait; the check lets a callback end its wait even
    // when the script system no longer exists.
    void endWait()
    {
        if (ScriptSystem::exists())
            ScriptSystem::getSingleton().setWaitCallback(nullptr);
    }

    // Installs callback as the one the script system polls each frame, replacing any wait still
    // installed.
    void wait(void (*callback)())
    {
        ScriptSystem::getSingleton().setWaitCallback(callback);
    }

    // A stage whose animation was left standing by a window that it did not open itself (the system menu's
    // save window hands its "Return" to the menu) would never be updated again, and its wait never end.
    GUIStage* stageForWait()
    {
        // Every poll of every wait asks the stage to keep animating, so an animation left standing
        // still ends.
        GUIStage* stage = GUIStage::find();
        if (stage != nullptr)
            stage->keepAnimating();
        return stage;
    }

    // ---- helpers that do the work and raise nothing ------------------------------------------------------

    bool playMusic(lua_State* state, const char* name, int fadeInMs)
    {
        SoundSystem& sound = SoundSystem::getSingleton();
        // Music that fails returns false with the error text on the Lua stack; the Lua function
        // then raises it.
        if (sound.playMusic(name, true, fadeInMs))
            return true;
        // lastError(true) gives the music channel's error; playSound below asks with false for the
        // effect channel.
        lua_pushfstring(state, "play music fail:%s,error:%s", name, sound.lastError(true).c_str());
        return false;
    }

    bool playSound(lua_State* state, const char* name)
    {
        SoundSystem& sound = SoundSystem::getSingleton();
        if (sound.playSound(name, false))
            return true;
        lua_pushfstring(state, "play se fail:%s,error:%s", name, sound.lastError(false).c_str());
        return false;
    }

    void showImage(const char* name, int position, int fadeMs)
    {
        GUIStage* stage = GUIStage::find();
        // A position outside 0 to ClearCharactersPosition is logged and skipped; the one-frame
        // wait keeps the chapter from waiting on a stage that has nothing to do.
        if (position < 0 || position > GUIStage::ClearCharactersPosition)
        {
            // No layer answers to it; the stage is left alone and the chapter goes on.
            GameLog::normal("ShowImage: position " + std::to_string(position) + " names no picture layer (\"" +
                            name + "\" is not shown)");
            wait(StoryScriptLibrary::waitOneFrame);
            return;
        }
        if (stage != nullptr)
        {
            int x = 0;
            int y = 0;
            // Only positions LeftPosition to RightPosition take an x, y from imagePositions, at
            // index position - 1; every other valid position is passed 0, 0.
            if (position >= GUIStage::LeftPosition && position <= GUIStage::RightPosition)
            {
                x = StoryScriptLibrary::imagePositions[position - 1][0];
                y = StoryScriptLibrary::imagePositions[position - 1][1];
            }
            stage->showImage(name, position, fadeMs, x, y);
        }
        // With no stage open the wait is still installed and ends at its first poll, since
        // waitUntilIdle ends when there is no stage.
        wait(StoryScriptLibrary::waitUntilIdle);
    }

    void showText(const char* text, size_t length, int mode)
    {
        GUIStage* stage = GUIStage::find();
        if (stage != nullptr)
        {
            // The script's bytes are converted from the ANSI code page to UTF-16; with the
            // typewriter off a pace of 0 shows the whole text at once.
            stage->showText(platform::TextConverter::ansiToUtf16(std::string(text, length)),
                            StoryScriptLibrary::typewriterEnabled ? SecondsPerCharacter : 0.0f);
            if (stage->isSkipping())
            {
                // Held skip: no click is asked for; the text runs through one character a frame.
                wait(StoryScriptLibrary::waitUntilIdle);
                return;
            }
            // Arms the stage for a click, which the page and typed waits below read through
            // isAnswered.
            stage->armClick();
        }
        // Mode 1 waits for typing or a click, mode 2 for a page click; any other mode installs no
        // wait.
        if (mode == 1)
            wait(StoryScriptLibrary::waitTypedOrClick);
        else if (mode == 2)
        {
            // The page cursor is shown later by waitPageClick, once the stage is idle, and only
            // once per page.
            StoryScriptLibrary::pageCursorPending = true;
            wait(StoryScriptLibrary::waitPageClick);
        }
    }

    void setText(const char* font, int x, int y, int w, int h, bool typewriter)
    {
        // Only the text font and rectangle change here; the other settings in dialogAttribute keep
        // their values.
        DialogAttribute& look = StoryScriptLibrary::dialogAttribute;
        look.textFont = font;
        look.textRect = {x, y, w, h};
        StoryScriptLibrary::typewriterEnabled = typewriter;
        // An open stage shows the new look at once; with none it is stored for the next
        // applyDialogAttribute.
        if (GUIStage* stage = GUIStage::find())
            stage->applyDialogAttribute();
    }

    void showRoleName(const char* name, size_t length)
    {
        if (GUIStage* stage = GUIStage::find())
            stage->showRoleName(platform::TextConverter::ansiToUtf16(std::string(name, length)));
        wait(StoryScriptLibrary::waitUntilIdle);
    }

    void clearText()
    {
        if (GUIStage* stage = GUIStage::find())
            stage->askToClear();
        // The text stays until the click; waitClearClick empties the box then.
        wait(StoryScriptLibrary::waitClearClick);
    }

    void setFonts(const char* textFont, const char* roleNameFont)
    {
        StoryScriptLibrary::dialogAttribute.textFont = textFont;
        StoryScriptLibrary::dialogAttribute.roleNameFont = roleNameFont;
    }

    void setTextBgImage(const char* image) { StoryScriptLibrary::dialogAttribute.textBgImage = image; }

    void applyDialogAttribute()
    {
        if (GUIStage* stage = GUIStage::find())
            stage->applyDialogAttribute();
    }

    void setDialogVisible(bool visible)
    {
        if (GUIStage* stage = GUIStage::find())
            stage->setDialogVisible(visible);
        // The show or hide may animate, so the chapter waits until the stage is idle.
        wait(StoryScriptLibrary::waitUntilIdle);
    }

    void startWait(int ms)
    {
        if (GUIStage* stage = GUIStage::find())
            stage->startWait(ms);
        wait(StoryScriptLibrary::waitUntilIdle);
    }

    // Hands the script name to the script system to load next.
    void nextScene(const char* script) { ScriptSystem::getSingleton().loadScript(script, 0); }

    // luaL_checkinteger raises a Lua error for a non-integer argument; the cast then keeps only an
    // int.
    int checkInt(lua_State* state, int index) { return static_cast<int>(luaL_checkinteger(state, index)); }

    // Reads four integers in order from first: x, y, w, h. SetTextRect(10, 20, 300, 80) gives x
    // 10, y 20, w 300, h 80.
    DialogAttribute::Rect checkRect(lua_State* state, int first)
    {
        DialogAttribute::Rect rect;
        rect.x = checkInt(state, first);
        rect.y = checkInt(state, first + 1);
        rect.w = checkInt(state, first + 2);
        rect.h = checkInt(state, first + 3);
        return rect;
    }

    // Colours always come from arguments 1 to 3 as red, green, blue numbers.
    DialogAttribute::Colour checkColour(lua_State* state)
    {
        DialogAttribute::Colour colour;
        colour.r = static_cast<float>(luaL_checknumber(state, 1));
        colour.g = static_cast<float>(luaL_checknumber(state, 2));
        colour.b = static_cast<float>(luaL_checknumber(state, 3));
        return colour;
    }

    // ---- the Lua functions -----------------------------------------------------------------------------------

    int music(lua_State* state)
    {
        const char* name = luaL_checkstring(state, 1);
        const int fadeInMs = checkInt(state, 2);
        if (!playMusic(state, name, fadeInMs))
            return lua_error(state);
        return 0;
    }

    int se(lua_State* state)
    {
        const char* name = luaL_checkstring(state, 1);
        if (!playSound(state, name))
            return lua_error(state);
        return 0;
    }

    int cm(lua_State* state)
    {
        const int ms = checkInt(state, 1);
        // Fading out with no music playing is raised as a Lua error.
        if (!SoundSystem::getSingleton().fadeOutMusic(ms))
            return luaL_error(state, "No Music Playing!");
        return 0;
    }

    int showImageSetting(lua_State* state)
    {
        // All six arguments are checked into a local array first, so a bad fifth argument raises
        // before any stored position has changed.
        int positions[3][2];
        for (int i = 0; i < 3; ++i)
        {
            positions[i][0] = checkInt(state, 2 * i + 1);
            positions[i][1] = checkInt(state, 2 * i + 2);
        }
        for (int i = 0; i < 3; ++i)
        {
            StoryScriptLibrary::imagePositions[i][0] = positions[i][0];
            StoryScriptLibrary::imagePositions[i][1] = positions[i][1];
        }
        return 0;
    }

    int showImageFunction(lua_State* state)
    {
        const char* name = luaL_checkstring(state, 1);
        const int position = checkInt(state, 2);
        const int fadeMs = checkInt(state, 3);
        showImage(name, position, fadeMs);
        return 0;
    }

    int showTextFunction(lua_State* state)
    {
        size_t length = 0;
        const char* text = luaL_checklstring(state, 1, &length);
        const int mode = checkInt(state, 2);
        showText(text, length, mode);
        return 0;
    }

    int setTextFunction(lua_State* state)
    {
        const char* font = luaL_checkstring(state, 1);
        const DialogAttribute::Rect rect = checkRect(state, 2);
        // Lua's truth: only nil (or nothing) and false turn the typewriter off; 0 is true.
        const bool typewriter = lua_toboolean(state, 6) != 0;
        // Arguments: font at 1, rectangle at 2 to 5, typewriter at 6.
        setText(font, rect.x, rect.y, rect.w, rect.h, typewriter);
        return 0;
    }

    int showRoleNameFunction(lua_State* state)
    {
        size_t length = 0;
        const char* name = luaL_checklstring(state, 1, &length);
        showRoleName(name, length);
        return 0;
    }

    int clearTextFunction(lua_State*)
    {
        clearText();
        return 0;
    }

    int setTextBgImageFunction(lua_State* state)
    {
        setTextBgImage(luaL_checkstring(state, 1));
        return 0;
    }

    int setTextBgRect(lua_State* state)
    {
        StoryScriptLibrary::dialogAttribute.textBgRect = checkRect(state, 1);
        return 0;
    }

    int setTextRect(lua_State* state)
    {
        StoryScriptLibrary::dialogAttribute.textRect = checkRect(state, 1);
        return 0;
    }

    int setRoleNameRect(lua_State* state)
    {
        StoryScriptLibrary::dialogAttribute.roleNameRect = checkRect(state, 1);
        return 0;
    }

    int setUITextColor(lua_State* state)
    {
        StoryScriptLibrary::dialogAttribute.textColour = checkColour(state);
        return 0;
    }

    int setRoleNameColor(lua_State* state)
    {
        StoryScriptLibrary::dialogAttribute.roleNameColour = checkColour(state);
        return 0;
    }

    int setFont(lua_State* state)
    {
        const char* textFont = luaL_checkstring(state, 1);
        const char* roleNameFont = luaL_checkstring(state, 2);
        setFonts(textFont, roleNameFont);
        return 0;
    }

    int setDialogAttribute(lua_State*)
    {
        applyDialogAttribute();
        return 0;
    }

    int setDialogVisibleFunction(lua_State* state)
    {
        // Only the integer 1 shows the dialog; 0, 2 or any other integer hides it.
        setDialogVisible(checkInt(state, 1) == 1);
        return 0;
    }

    int waitFunction(lua_State* state)
    {
        startWait(checkInt(state, 1));
        return 0;
    }

    int nextSceneFunction(lua_State* state)
    {
        nextScene(luaL_checkstring(state, 1));
        return 0;
    }

    // The names chapter scripts call as GUI.<name>; the null pair ends the list.
    const luaL_Reg functions[] = {{"Music", music},
                                  {"SE", se},
                                  {"CM", cm},
                                  {"ShowImageSetting", showImageSetting},
                                  {"ShowImage", showImageFunction},
                                  {"ShowText", showTextFunction},
                                  {"SetText", setTextFunction},
                                  {"ShowRoleName", showRoleNameFunction},
                                  {"ClearText", clearTextFunction},
                                  {"SetTextBgImage", setTextBgImageFunction},
                                  {"SetTextBgRect", setTextBgRect},
                                  {"SetTextRect", setTextRect},
                                  {"SetRoleNameRect", setRoleNameRect},
                                  {"SetUITextColor", setUITextColor},
                                  {"SetRoleNameColor", setRoleNameColor},
                                  {"SetFont", setFont},
                                  {"SetDialogAttribute", setDialogAttribute},
                                  {"SetDialogVisible", setDialogVisibleFunction},
                                  {"Wait", waitFunction},
                                  {"NextScene", nextSceneFunction},
                                  {nullptr, nullptr}};
}

void StoryScriptLibrary::registerLibrary(lua_State* state)
{
    LuaBarrier::registerLibrary(state, "GUI", functions);
}

void StoryScriptLibrary::resetState()
{
    // Matches the values the statics start with in the header.
    dialogAttribute = DialogAttribute();
    typewriterEnabled = true;
    for (auto& position : imagePositions)
        position[0] = position[1] = 0;
    pageCursorPending = false;
}

void StoryScriptLibrary::waitUntilIdle()
{
    // Ends when there is no stage, or in the first poll in which the stage is idle.
    GUIStage* stage = stageForWait();
    if (stage == nullptr || stage->isIdle())
        endWait();
}

void StoryScriptLibrary::waitTypedOrClick()
{
    GUIStage* stage = stageForWait();
    if (stage == nullptr)
    {
        endWait();
        return;
    }
    // A click that comes while text is still typing shows the rest at once and ends the wait.
    if (stage->isAnswered() && stage->isTyping())
    {
        stage->flushText();
        endWait();
        return;
    }
    // A click after typing finished does not end this wait by itself; the wait ends once the stage
    // is idle.
    if (stage->isIdle())
        endWait();
}

void StoryScriptLibrary::waitPageClick()
{
    GUIStage* stage = stageForWait();
    if (stage == nullptr)
    {
        endWait();
        return;
    }
    // Either click ends this poll, so the cursor check below runs only while no click has come.
    if (stage->isAnswered())
    {
        if (stage->isTyping())
        {
            // The first click completes the page; another one turns it.
            stage->flushText();
            stage->armClick();
            return;
        }
        // The second click, after the page is fully typed, hides the cursor and lets the chapter
        // go on.
        stage->hideTextCursor();
        endWait();
        return;
    }
    // The flag makes the cursor show only once, even though this runs every frame while the page
    // waits.
    if (stage->isIdle() && pageCursorPending)
    {
        stage->showTextCursor(true);
        pageCursorPending = false;
    }
}

void StoryScriptLibrary::waitClearClick()
{
    GUIStage* stage = stageForWait();
    if (stage == nullptr)
    {
        endWait();
        return;
    }
    // A held skip clears the box without waiting for a click.
    if (stage->isAnswered() || stage->isSkipping())
    {
        stage->hideTextCursor();
        stage->clearTextBox();
        endWait();
    }
}

// Always ends at its first poll, one frame after it was installed.
void StoryScriptLibrary::waitOneFrame() { endWait(); }
