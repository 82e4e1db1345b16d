#pragma once

struct lua_State;

/// The Lua library "SkillLib": skill, effect, trigger and map scripts fight, change squads and add to the
/// replay of the running order. Squads are named by id (looked up among the live squads) or by the data path
/// of their record; a squad id that names no live squad makes the combat functions return 0, the getters 0
/// and the rest do nothing.
///   MeleeCombat(attacker, target), RangedAttack(shooter, target)        1, or 0
///   MagicAttack(caster, target, count, power)                             1, or 0
///   Missile(squad, x, y, figures, particle, animation, sound, mode, projectile, impact, impactSound)
///   ApplyEffect(path, effect), RemoveEffect(path, entry)                  the new entry's name, ""
///   ApplyParticle(path, unitType, template), RemoveParticle(path, entry)  the new entry's name
///   ApplyModifier(path, type, attack, ranged, defence, formation, initiative, ap, detection, covert, injury,
///                 conter), RemoveModifier(path, entry)                    the new entry's name
///   Action(squad, figures, particle, animation, sound)
///   GetSquadApLeft(squad), SetSquadApLeft(squad, ap), GetWoundNum(squad), SetWoundNum(squad, wounded),
///   GetUnitNum(squad)
///   ChangeFormation(squad, formation)
///   SquadParticle(squad, figures, template, sound, durationMs)
/// figures: 1 the leader, 2 the soldiers, 3 both. Numbers that stand for integers are truncated toward zero.
class SkillScriptLibrary
{
public:
    static void registerLibrary(lua_State* state);
};
