#pragma once

#include <string>

/// The orders the command panel of the battle HUD gives for the squad the player has selected. The player's
/// turn answers them; the panel holds it only while that turn runs, so the HUD needs nothing else of it.
class PlayerCommands
{
public:
    virtual ~PlayerCommands() = default;

    /// The move button: the squad's movement range is offered.
    virtual void onMoveCommand() = 0;
    /// A formation button: 0 line, 1 circular, 2 loose.
    virtual void onFormationCommand(int formation) = 0;
    /// A skill button: the skill's target range is offered (or the skill is used at once).
    virtual void onSkillCommand(const std::string& skillId) = 0;
};
