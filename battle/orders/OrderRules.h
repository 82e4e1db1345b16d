#pragma once

#include "battle/squads/RelationSlot.h"

#include <string>

class Squad;

/// The checks and costs of the orders a squad can be given, shared by whoever gives them (the player's turn,
/// the command panel, the squad manager's use of a skill): turning, changing formation, and what a skill
/// costs, how far it reaches and what it may be aimed at.
class OrderRules
{
public:
    /// What using a skill costs a squad now.
    struct SkillCost
    {
        /// 0 set-up, 1 battle, 2 all remaining AP.
        int apType = 0;
        float apLeft = 0.0f;
        /// For AP type 2 the greater of the AP left and the skill's cost; else the cost plus the surcharge of
        /// its AP type.
        float total = 0.0f;
    };

    /// How the player aims a skill from the command panel.
    enum class SkillAim
    {
        /// Nothing to aim (a passive skill, an unknown type).
        None,
        /// On the squad itself, at once (type 1).
        Self,
        /// A melee skill (types 2, 3, 4 reaching one cell): walk up to the target, then strike.
        Approach,
        /// Cells around the squad (other reaches of types 2, 3, 4, and types 5, 6, 7).
        Cells
    };

    /// Whether the squad, standing on the map, can turn toward (x, y), which is not its own cell. Turning is
    /// free.
    static bool canTurnToward(const Squad& squad, int x, int y);

    /// A change of formation: the set-up surcharge ("APSetup") + 2.
    static float formationCost(const Squad& squad);
    /// The squad takes formation (0 line, 1 circular, 2 loose) when it can pay: its AP goes down by the cost
    /// and the cost becomes its set-up surcharge, so each change within a turn costs 2 more than the one
    /// before (set-up skills included). Choosing the present formation is charged like any other. False,
    /// nothing written, when the cost is greater than the AP left.
    static bool changeFormation(Squad& squad, int formation);

    /// Whether the caster may use the skill now, and what it costs: false when its entry in the squad's skill
    /// table is missing or still cooling down, the skill has no AP type, or the total is greater than the AP
    /// left.
    static bool skillCost(const Squad& caster, const std::string& skillId, SkillCost& cost);

    /// The skill's reach in cells ("MinRange" to "MaxRange", Manhattan distance); a skill of type 7 adds its
    /// caster's secondary weapon's reach, and cannot be used without one (false).
    static bool skillRange(const Squad& caster, const std::string& skillId, int type, int& minRange,
                           int& maxRange);

    /// How a skill of type with that reach is aimed.
    static SkillAim skillAim(int type, int minRange, int maxRange);

    /// Whether a skill of type 2 (strikes off the player's side), 3 (on it) or 4 (any) may be aimed at a squad
    /// of that side; other types aim at no squad of their own.
    static bool acceptsTarget(int skillType, RelationSlot side);

    /// The skill record "StaticData/SkillData/" + skillId.
    static std::string skillPath(const std::string& skillId) { return "StaticData/SkillData/" + skillId; }
};
