#pragma once

#include "gui/DialogAttribute.h"

struct lua_State;

/// The Lua library "GUI" of the story stage: the functions chapter scripts call to show pictures and text,
/// play music and wait. Registered by the script system when it creates the Lua state.
///
/// Most functions start an animation on the open story stage and install one of the wait callbacks below in
/// the script system, so that the chapter's next statement runs only when the stage is idle again or the
/// player has clicked. With no stage open (a chapter statement that runs after the chapter started a
/// battle) the stage functions act on nothing and every wait ends at its first poll; the sound, scene and
/// setting functions work as usual.
class StoryScriptLibrary
{
public:
    static void registerLibrary(lua_State* state);

    /// The dialog box's look, changed by the setters and shown by "SetText" and "SetDialogAttribute".
    static inline DialogAttribute dialogAttribute;
    /// Whether "ShowText" types its text (0.1 s a character) or shows it at once.
    static inline bool typewriterEnabled = true;
    /// Where "ShowImage" puts positions 1 to 3 (left, middle, right): x, y each.
    static inline int imagePositions[3][2] = {{0, 0}, {0, 0}, {0, 0}};
    /// A page wait still has to show its "PageBreak" cursor once the text is typed.
    static inline bool pageCursorPending = false;

    /// Puts the process-wide state above back to its values at program start.
    static void resetState();

    // The wait callbacks, polled once a frame by the script system until they clear themselves. A click or
    // held Ctrl counts only while no save/load window or system menu is over the stage (GUIStage::isAnswered,
    // GUIStage::isSkipping).

    /// Ends in the first frame in which the stage is idle.
    static void waitUntilIdle();
    /// Text mode 1: a click while typing shows the rest and ends the wait; else it ends when the stage is idle.
    static void waitTypedOrClick();
    /// Text mode 2: a click while typing shows the rest and asks for another click; once typed, the
    /// "PageBreak" cursor is shown; a click then hides it and ends the wait.
    static void waitPageClick();
    /// "ClearText": a click (or held skip) hides the cursor, empties the text box and ends the wait.
    static void waitClearClick();
    /// Ends at its first poll: the wait of a call that had nothing to do.
    static void waitOneFrame();
};
