#pragma once

#include <string>

/// One top-level state of the game: the menu, the story or a battle. GameStateManager holds the current one,
/// enters it with a text argument, updates it once a frame and exits it before deleting it.
class GameState
{
public:
    /// The integer by which a change names the state to enter.
    enum Type
    {
        Menu = 1,
        Story = 2,
        Battle = 3
    };

    virtual ~GameState() = default;

    /// Starts the state: a chapter file, a map file, "logo", an empty text, or "save.xml" when a saved game is
    /// being resumed.
    virtual void enter(const std::string& argument) = 0;
    /// Leaves the state (closes its screen); it is deleted right after.
    virtual void exit() = 0;
    /// One frame; elapsedMs is how long the previous frame took.
    virtual void update(unsigned long elapsedMs) = 0;

    /// Whether a save taken now could be loaded back and played on from where it stands. A state that is in
    /// the middle of something a load cannot take up again (an order being replayed, a question waiting, a
    /// battle already decided) says no.
    virtual bool canSave() const { return true; }
};
