/*
 * Registers SkillLib, through which scripts run combat between live squads, add and remove
 * effects, particles and modifiers on squad records, queue animations, formation changes and timed
 * effects for the replay, and read or write a squad's action points, wounds and soldier count.
 * Each Lua entry point first checks all its arguments into Text views, ints and floats, then
 * passes them to a helper that builds std::string values and calls SquadManager, SquadDataManager,
 * DataLib or the current CutSceneFactory. Replay pieces are made by the factory from
 * CutSceneFactory::getCurrent and queued with SquadManager::appendCutScene; with no current
 * factory, data changes still happen but nothing is queued.
 */
#include "battle/scripts/SkillScriptLibrary.h"

#include "battle/orders/SquadManager.h"
#include "battle/replay/CutSceneFactory.h"
#include "battle/scripts/LuaArgs.h"
#include "battle/squads/Formation.h"
#include "battle/squads/IntRange.h"
#include "battle/squads/ModifierAttribute.h"
#include "battle/squads/ModifierValues.h"
#include "battle/squads/Squad.h"
#include "battle/squads/SquadDataManager.h"
#include "core/DataLib.h"
#include "core/GameLog.h"
#include "core/LuaBarrier.h"

#include <lua.hpp>

#include <string>

// Every function checks its Lua arguments into plain C values first (a failed check is a longjmp that would
// skip C++ destructors), then calls one of the functions below, which raise no Lua error.
namespace
{
    using Text = LuaArgs::Text;

    // Looks the id up among the live squads; a null result is how each helper below detects an
    // unknown id.
    Squad* squadOf(Text id) { return SquadManager::getSingleton().find(id.str()); }

    // The squad of a record path: its id is the text after the last '/'.
    Squad* squadOfPath(const std::string& path)
    {
        // For "Data/Squads/s3" the id is "s3"; a path without '/' is used whole as the id.
        const size_t slash = path.rfind('/');
        return SquadManager::getSingleton().find(slash == std::string::npos ? path : path.substr(slash + 1));
    }

    void append(CutScene* scene) { SquadManager::getSingleton().appendCutScene(scene); }

    // May return null, which each caller tests before queuing a replay piece.
    CutSceneFactory* scenes() { return CutSceneFactory::getCurrent(); }

    // ---- combat --------------------------------------------------------------------------------------------

    using Duel = bool (SquadManager::*)(Squad*, Squad*);

    // Both squads must be live before the SquadManager operation runs; the && stops at the first
    // null, so the operation never sees a null squad, and its own bool becomes the result.
    bool duel(Duel operation, Text attackerId, Text targetId)
    {
        Squad* attacker = squadOf(attackerId);
        Squad* target = squadOf(targetId);
        return attacker != nullptr && target != nullptr && (SquadManager::getSingleton().*operation)(attacker, target);
    }

    // Shared by MeleeCombat and RangedAttack; the member pointer picks which SquadManager combat
    // runs.
    int luaDuel(lua_State* state, Duel operation)
    {
        const Text attacker = LuaArgs::text(state, 1);
        const Text target = LuaArgs::text(state, 2);
        // Pushed as the number 1 or 0 rather than a Lua boolean; in Lua 0 is true, so a script
        // must compare the result with 1 or 0.
        lua_pushnumber(state, duel(operation, attacker, target) ? 1 : 0);
        return 1;
    }

    int luaMeleeCombat(lua_State* state) { return luaDuel(state, &SquadManager::meleeCombat); }
    int luaRangedAttack(lua_State* state) { return luaDuel(state, &SquadManager::rangedAttack); }

    bool magicAttack(Text casterId, Text targetId, int count, float power)
    {
        // The caster is only checked for being live; SquadManager::magicAttack receives count,
        // target and power, not the caster.
        Squad* target = squadOf(targetId);
        return squadOf(casterId) != nullptr && target != nullptr &&
               SquadManager::getSingleton().magicAttack(count, target, power);
    }

    int luaMagicAttack(lua_State* state)
    {
        const Text caster = LuaArgs::text(state, 1);
        const Text target = LuaArgs::text(state, 2);
        const int count = LuaArgs::integer(state, 3);
        const float power = LuaArgs::number(state, 4);
        lua_pushnumber(state, magicAttack(caster, target, count, power) ? 1 : 0);
        return 1;
    }

    // Holds the eleven Missile arguments as checked; the Text members still point into Lua's
    // strings, so the struct is only used within the call that filled it.
    struct MissileArgs
    {
        Text squad;
        int x = 0;
        int y = 0;
        int figures = 0;
        Text particle;
        Text animation;
        Text sound;
        int mode = 0;
        Text projectile;
        Text impact;
        Text impactSound;
    };

    void missile(const MissileArgs& args)
    {
        // An unknown shooter makes the call do nothing; the Text views become std::string only
        // here.
        if (Squad* shooter = squadOf(args.squad))
            SquadManager::getSingleton().missile(shooter, args.x, args.y, args.figures, args.particle.str(),
                                                 args.animation.str(), args.sound.str(), args.mode,
                                                 args.projectile.str(), args.impact.str(), args.impactSound.str());
    }

    int luaMissile(lua_State* state)
    {
        // All eleven arguments are checked before missile runs, so a bad one at any position
        // raises before any std::string exists.
        MissileArgs args;
        args.squad = LuaArgs::text(state, 1);
        args.x = LuaArgs::integer(state, 2);
        args.y = LuaArgs::integer(state, 3);
        args.figures = LuaArgs::integer(state, 4);
        args.particle = LuaArgs::text(state, 5);
        args.animation = LuaArgs::text(state, 6);
        args.sound = LuaArgs::text(state, 7);
        args.mode = LuaArgs::integer(state, 8);
        args.projectile = LuaArgs::text(state, 9);
        args.impact = LuaArgs::text(state, 10);
        args.impactSound = LuaArgs::text(state, 11);
        missile(args);
        return 0;
    }

    // ---- effects, particles, modifiers ---------------------------------------------------------------------

    void applyEffect(lua_State* state, Text path, Text effect)
    {
        // applyEffect fills entry through its third parameter; whatever it holds afterwards,
        // possibly empty, is returned to the script.
        std::string entry;
        SquadDataManager::getSingleton().applyEffect(path.str(), effect.str(), entry);
        LuaArgs::push(state, entry);
    }

    int luaApplyEffect(lua_State* state)
    {
        const Text path = LuaArgs::text(state, 1);
        const Text effect = LuaArgs::text(state, 2);
        applyEffect(state, path, effect);
        return 1;
    }

    using EntryRemoval = void (SquadDataManager::*)(const std::string&, const std::string&);

    // One helper serves RemoveEffect and RemoveModifier; the member pointer chooses the
    // SquadDataManager removal.
    void removeEntry(EntryRemoval operation, Text path, Text entry)
    {
        (SquadDataManager::getSingleton().*operation)(path.str(), entry.str());
    }

    int luaRemoveEntry(lua_State* state, EntryRemoval operation)
    {
        const Text path = LuaArgs::text(state, 1);
        const Text entry = LuaArgs::text(state, 2);
        removeEntry(operation, path, entry);
        return 0;
    }

    int luaRemoveEffect(lua_State* state) { return luaRemoveEntry(state, &SquadDataManager::removeEffect); }
    int luaRemoveModifier(lua_State* state) { return luaRemoveEntry(state, &SquadDataManager::removeModifier); }

    void applyParticle(lua_State* state, Text path, int unitType, Text particle)
    {
        // The path string is built once and used both for the data change and for finding the
        // squad whose model the replay updates.
        const std::string squadPath = path.str();
        const std::string entry = SquadDataManager::getSingleton().applyParticle(squadPath, unitType, particle.str());
        Squad* squad = squadOfPath(squadPath);
        // The replay adds and starts the particle by its entry; one removed before the replay is not brought
        // back.
        if (squad != nullptr && !entry.empty() && scenes() != nullptr)
            append(scenes()->makeSquadState(*squad, 1, entry, 4));
        // The entry is returned even when no squad or factory was found, since the record change
        // has already been made.
        LuaArgs::push(state, entry);
    }

    int luaApplyParticle(lua_State* state)
    {
        const Text path = LuaArgs::text(state, 1);
        const int unitType = LuaArgs::integer(state, 2);
        const Text particle = LuaArgs::text(state, 3);
        applyParticle(state, path, unitType, particle);
        return 1;
    }

    void removeParticle(Text path, Text entry)
    {
        const std::string squadPath = path.str();
        // The record loses the entry first; the replay is told to drop the particle from the
        // squad's model only when the path names a live squad and a factory is current.
        SquadDataManager::getSingleton().removeParticle(squadPath, entry.str());
        Squad* squad = squadOfPath(squadPath);
        if (squad != nullptr && scenes() != nullptr)
            scenes()->removeParticle(squad->getModelId(), entry.str());
    }

    int luaRemoveParticle(lua_State* state)
    {
        const Text path = LuaArgs::text(state, 1);
        const Text entry = LuaArgs::text(state, 2);
        removeParticle(path, entry);
        return 0;
    }

    void applyModifier(lua_State* state, Text path, const ModifierValues& values)
    {
        std::string entry;
        // addModifier gets the address of values, which lives in luaApplyModifier's frame for the
        // whole call.
        SquadDataManager::getSingleton().addModifier(path.str(), &values, entry);
        LuaArgs::push(state, entry);
    }

    int luaApplyModifier(lua_State* state)
    {
        const Text path = LuaArgs::text(state, 1);
        ModifierValues values;
        values.type = LuaArgs::integer(state, 2);
        // Argument 3 + a fills fields[a], so the order of this list is the Lua argument order:
        // attack is argument 3, rangedAttack 4, and so on; type is argument 2.
        float* const fields[ModifierAttribute::Count] = {
            &values.attack,     &values.rangedAttack, &values.defence, &values.formation, &values.initiative,
            &values.actionPoint, &values.detection,   &values.covert,  &values.injury,    &values.conter};
        for (int a = 0; a < ModifierAttribute::Count; ++a)
            *fields[a] = LuaArgs::number(state, 3 + a);
        applyModifier(state, path, values);
        return 1;
    }

    // ---- the chain -----------------------------------------------------------------------------------------

    void action(Text id, int figures, Text particle, Text animation, Text sound)
    {
        // Queues only a replay animation; the squad's data is not changed, and without a live
        // squad or current factory nothing happens.
        Squad* squad = squadOf(id);
        if (squad != nullptr && scenes() != nullptr)
            append(scenes()->makeAnimation(squad->getModelId(), figures, animation.str(), sound.str(), particle.str(),
                                           false, true));
    }

    int luaAction(lua_State* state)
    {
        const Text id = LuaArgs::text(state, 1);
        const int figures = LuaArgs::integer(state, 2);
        const Text particle = LuaArgs::text(state, 3);
        const Text animation = LuaArgs::text(state, 4);
        const Text sound = LuaArgs::text(state, 5);
        action(id, figures, particle, animation, sound);
        return 0;
    }

    void changeFormation(Text id, int formation)
    {
        Squad* squad = squadOf(id);
        if (squad == nullptr)
            return;
        squad->setFormation(static_cast<Formation>(formation));
        // The value is kept as the script gave it; the model is only driven with one it knows.
        if (formation < 0 || formation > 2)
        {
            GameLog::critical("ChangeFormation: " + std::to_string(formation) + " is no formation (0 to 2); the squad " +
                              squad->getId() + " keeps its look");
            return;
        }
        // The squad's own formation was already set above; a valid one is queued for the replay
        // only when a factory is current.
        if (scenes() != nullptr)
            append(scenes()->makeFormation(squad->getModelId(), formation));
    }

    int luaChangeFormation(lua_State* state)
    {
        const Text id = LuaArgs::text(state, 1);
        const int formation = LuaArgs::integer(state, 2);
        changeFormation(id, formation);
        return 0;
    }

    void squadParticle(Text id, int figures, Text particle, Text sound, int durationMs)
    {
        Squad* squad = squadOf(id);
        if (squad == nullptr)
            return;
        // An effect without a running time would never end and hold the replay for good.
        if (durationMs <= 0)
        {
            GameLog::critical("SquadParticle: the duration " + std::to_string(durationMs) + " ms of \"" +
                              particle.str() + "\" on the squad " + squad->getId() +
                              " is not above 0; no effect is shown");
            return;
        }
        // Only durations above 0 reach here, so the cast to unsigned keeps the value: 1500 stays
        // 1500 ms.
        if (scenes() != nullptr)
            append(scenes()->makeEffect(squad->getModelId(), figures, particle.str(), sound.str(),
                                        static_cast<unsigned int>(durationMs)));
    }

    int luaSquadParticle(lua_State* state)
    {
        const Text id = LuaArgs::text(state, 1);
        const int figures = LuaArgs::integer(state, 2);
        const Text particle = LuaArgs::text(state, 3);
        const Text sound = LuaArgs::text(state, 4);
        const int duration = LuaArgs::integer(state, 5);
        squadParticle(id, figures, particle, sound, duration);
        return 0;
    }

    // ---- AP, wounds, soldiers ------------------------------------------------------------------------------

    using SquadValue = lua_Number (*)(const Squad&);

    // Reads through the given function only for a live squad; an unknown id reads 0, the same as a
    // squad with no points or wounds.
    lua_Number squadValue(Text id, SquadValue read)
    {
        const Squad* squad = squadOf(id);
        return squad == nullptr ? 0 : read(*squad);
    }

    int luaSquadValue(lua_State* state, SquadValue read)
    {
        const Text id = LuaArgs::text(state, 1);
        lua_pushnumber(state, squadValue(id, read));
        return 1;
    }

    lua_Number apLeftOf(const Squad& squad) { return squad.getActionPoint(); }

    lua_Number woundNumOf(const Squad& squad)
    {
        int wounded = 0;
        // wounded starts at 0, so a read that writes nothing returns 0.
        DataLib::getSingleton().getInt(squad.getDataPath() + "/WoundNum", wounded);
        return wounded;
    }

    lua_Number unitNumOf(const Squad& squad) { return squad.getUnitNumber(); }

    int luaGetSquadApLeft(lua_State* state) { return luaSquadValue(state, apLeftOf); }
    int luaGetWoundNum(lua_State* state) { return luaSquadValue(state, woundNumOf); }
    int luaGetUnitNum(lua_State* state) { return luaSquadValue(state, unitNumOf); }

    // "ActionPoint" is a Float, "WoundNum" an Int (the script's number truncated); both made when missing.
    void writeSquadValue(Text id, const char* key, lua_Number value, bool whole)
    {
        const Squad* squad = squadOf(id);
        if (squad == nullptr)
            return;
        // The key is appended to the squad's data path, e.g. path P and "WoundNum" give
        // "P/WoundNum".
        const std::string path = squad->getDataPath() + "/" + key;
        // whole picks an Int written through IntRange::truncated (2.9 becomes 2, -2.9 becomes -2)
        // over a Float holding the script's number narrowed to float.
        if (whole)
            DataLib::getSingleton().setInt(path, IntRange::truncated(value), true);
        else
            DataLib::getSingleton().setFloat(path, static_cast<float>(value), true);
    }

    int luaWriteSquadValue(lua_State* state, const char* key, bool whole)
    {
        const Text id = LuaArgs::text(state, 1);
        // Read with luaL_checknumber instead of LuaArgs::integer so the full lua_Number reaches
        // writeSquadValue, which decides per key how to convert it.
        const lua_Number value = luaL_checknumber(state, 2);
        writeSquadValue(id, key, value, whole);
        return 0;
    }

    int luaSetSquadApLeft(lua_State* state) { return luaWriteSquadValue(state, "ActionPoint", false); }
    int luaSetWoundNum(lua_State* state) { return luaWriteSquadValue(state, "WoundNum", true); }

    // Maps the SkillLib names to their entry points; the closing pair of nulls ends the table for
    // LuaBarrier::registerLibrary.
    const luaL_Reg functions[] = {{"MeleeCombat", luaMeleeCombat},
                                  {"RangedAttack", luaRangedAttack},
                                  {"MagicAttack", luaMagicAttack},
                                  {"Missile", luaMissile},
                                  {"ApplyEffect", luaApplyEffect},
                                  {"RemoveEffect", luaRemoveEffect},
                                  {"ApplyParticle", luaApplyParticle},
                                  {"RemoveParticle", luaRemoveParticle},
                                  {"ApplyModifier", luaApplyModifier},
                                  {"RemoveModifier", luaRemoveModifier},
                                  {"Action", luaAction},
                                  {"GetSquadApLeft", luaGetSquadApLeft},
                                  {"SetSquadApLeft", luaSetSquadApLeft},
                                  {"GetWoundNum", luaGetWoundNum},
                                  {"SetWoundNum", luaSetWoundNum},
                                  {"GetUnitNum", luaGetUnitNum},
                                  {"ChangeFormation", luaChangeFormation},
                                  {"SquadParticle", luaSquadParticle},
                                  {nullptr, nullptr}};
}

void SkillScriptLibrary::registerLibrary(lua_State* state) { LuaBarrier::registerLibrary(state, "SkillLib", functions); }
