#pragma once

/// What a press of the mouse means in the player's turn.
enum class PlayerInputMode : int
{
    /// Nothing selected yet: a left click on one of the player's squads selects it.
    NoSelection = 0,
    /// A squad is selected; the command panel shows its orders while it has AP left.
    SquadSelected = 1,
    /// The move range is shown; a click on one of its cells walks there.
    ChooseMoveTarget = 2,
    /// A skill's target cells or approach range are shown.
    ChooseSkillTarget = 3,
    /// An order is being replayed: presses and commands are ignored.
    Busy = 4,
    /// The question whether to go on with a stopped walk is open.
    AwaitAnswer = 5
};
