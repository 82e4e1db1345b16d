/*
 * Builds and edits squad records in the DataLib store by path. A record is made from a static
 * template, then equipped slot by slot and taught its skills, while equipment, effects and scripts
 * add entries to its ModifierList, EffectList, ParticleList and Trigger lists. Entry ids come from
 * EntryId::smallestFree with one letter per list, and getModifierTotal folds the ModifierList into
 * one figure per attribute. Effects and skills call script functions with a ScriptContext path
 * under their entry, written before the call. applyParticle, addModifier, applyEffect and
 * addSquadTrigger first check isSquadRecord, because their writes create any missing element.
 */
#include "battle/squads/SquadDataManager.h"

#include "battle/squads/EntryId.h"
#include "battle/squads/ModifierAttribute.h"
#include "battle/squads/ModifierType.h"
#include "battle/squads/ModifierValues.h"
#include "battle/squads/TriggerList.h"
#include "core/DataLib.h"
#include "core/GameLog.h"
#include "core/ScriptSystem.h"
#include "core/StringTable.h"

#include <algorithm>
#include <vector>

namespace
{
    // One equipment slot: the record key that holds its item id, and the static table whose
    // children are the valid items.
    struct Slot
    {
        const char* key;
        const char* table;
    };

    // By slot number.
    const Slot slots[6] = {{"SoilderId", "StaticData/SoilderData"}, {"HorseId", "StaticData/HorseData"},
                           {"ArmorId", "StaticData/ArmorData"},     {"ShieldId", "StaticData/ShieldData"},
                           {"PweaponId", "StaticData/PweaponData"}, {"SweaponId", "StaticData/SweaponData"}};
    // The order in which a new record is equipped.
    const int equipOrder[6] = {0, 1, 4, 5, 2, 3};

    // Template keys that addSquad copies unchanged, grouped by read type; templateLooks is copied
    // after LeaderName is resolved.
    const char* const templateStrings[] = {"Name", "Describe"};
    const char* const templateInts[] = {"Type", "SquadType"};
    const char* const templateLooks[] = {"LeaderPicture", "LeaderMesh", "LeaderMat", "UnitMesh", "UnitMat",
                                         "MoveSound"};

    // A linear search, used to check an id against the child names of a table.
    bool contains(const std::vector<std::string>& names, const std::string& name)
    {
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    // Copies one key of a template into the record; a key the template lacks is logged by the read and leaves
    // the record without it.
    void copyString(DataLib& data, const std::string& from, const std::string& to, const char* key)
    {
        std::string value;
        if (data.getString(from + "/" + key, value))
            data.setString(to + "/" + key, value, true);
    }

    // The Int twin of copyString: a key the template lacks leaves the record without it.
    void copyInt(DataLib& data, const std::string& from, const std::string& to, const char* key)
    {
        int value = 0;
        if (data.getInt(from + "/" + key, value))
            data.setInt(to + "/" + key, value, true);
    }

    // found carries the read's success, so the caller can decide later whether to run the script
    // or log its absence, once the entry it runs for exists.
    std::string effectScriptOf(DataLib& data, const std::string& effectId, bool& found)
    {
        std::string script;
        found = data.getString("StaticData/EffectData/" + effectId + "/Script", script);
        return script;
    }

    // Runs an effect's function, or says why it cannot: the static effect names no script.
    void runEffectFunction(bool scriptFound, const std::string& script, const char* function,
                           const std::string& entry)
    {
        if (!scriptFound)
        {
            GameLog::critical("The effect entry " + entry + " has no script: its \"" + function + "\" is not run");
            return;
        }
        // The script receives the entry's ScriptContext path, where applyEffect has already
        // written affectsquadpath and effectid.
        ScriptSystem::getSingleton().callScriptFunction(script, function, entry + "/ScriptContext");
    }
}

// Only a direct child of a list qualifies. "GameData/BattleData/SquadList/s1" passes the prefix
// test, "GameData/BattleData/SquadList/s1/ModifierList" fails it for the extra '/', and the bare
// list path fails the length test. The first matching prefix decides, and the element must then
// exist.
bool SquadDataManager::isSquadRecord(const std::string& path)
{
    for (const char* list : {BattleList, EnabledList, DisabledList})
    {
        const std::string prefix = std::string(list) + "/";
        if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 &&
            path.find('/', prefix.size()) == std::string::npos)
            return DataLib::getSingleton().getElement(path, false) != nullptr;
    }
    return false;
}

// Every check comes before the first write, so a false return leaves the store untouched. Once
// writing starts the result is true, even when a template key or an equipment item is missing.
bool SquadDataManager::addSquad(const std::string& id, const std::string& templateId, const std::string& list)
{
    DataLib& data = DataLib::getSingleton();
    if (!DataLib::isElementName(id))
    {
        GameLog::critical("Cannot add the squad \"" + id + "\": a squad id must be a name (a letter first)");
        return false;
    }
    if (!contains(data.childNames(TemplateTable), templateId))
    {
        GameLog::critical("Cannot add the squad " + id + ": there is no squad template \"" + templateId + "\"");
        return false;
    }
    std::string record;
    // StoryList is not itself a record list: story squads start enabled, and an id in either the
    // enabled or the disabled list counts as taken.
    if (list == StoryList)
    {
        const std::string enabled = std::string(EnabledList) + "/" + id;
        if (data.getElement(enabled, false) != nullptr ||
            data.getElement(std::string(DisabledList) + "/" + id, false) != nullptr)
        {
            GameLog::critical("Cannot add the squad " + id + ": the story already has a squad of that id");
            return false;
        }
        record = enabled;
    }
    else
    {
        record = list + "/" + id;
        if (data.getElement(record, false) != nullptr)
        {
            GameLog::critical("Cannot add the squad " + id + ": " + list + " already has a squad of that id");
            return false;
        }
    }

    const std::string from = std::string(TemplateTable) + "/" + templateId;
    for (const char* key : templateStrings)
        copyString(data, from, record, key);
    for (const char* key : templateInts)
        copyInt(data, from, record, key);
    std::string leaderKey;
    // The template holds a StringTable key; the record stores the looked-up text, not the key.
    if (data.getString(from + "/LeaderName", leaderKey))
        data.setString(record + "/LeaderName", StringTable::getSingleton().getString(leaderKey), true);
    for (const char* key : templateLooks)
        copyString(data, from, record, key);
    int strength = 0;
    // A new squad starts at full strength: the template's UnitMaxNumber becomes both the maximum
    // and the current count.
    if (data.getInt(from + "/UnitMaxNumber", strength))
    {
        data.setInt(record + "/UnitMaxNumber", strength, true);
        data.setInt(record + "/UnitNumber", strength, true);
    }

    // Items go in equipOrder's order (soldier, horse, primary and secondary weapon, armour,
    // shield). Each one adds a modifier entry, so this order decides which modifier id each item
    // gets. A slot the template lacks is skipped and stays unwritten.
    for (const int slot : equipOrder)
    {
        std::string item;
        if (data.getString(from + "/" + slots[slot].key, item))
            setEquipment(slot, record, item);
    }
    // Skills come after equipment, one per child name of the template's SkillTable; a skill
    // without a readable type is silently not learned.
    for (const std::string& skill : data.childNames(from + "/SkillTable"))
        learnSkill(record, skill);
    return true;
}

std::string SquadDataManager::equipmentOf(const std::string& squadPath, const char* slotKey)
{
    std::string item;
    if (!DataLib::getSingleton().getString(squadPath + "/" + slotKey, item))
        return "none";
    return item;
}

bool SquadDataManager::setEquipment(int slot, const std::string& squadPath, const std::string& itemId)
{
    // Checked before indexing slots, which has six entries.
    if (slot < 0 || slot > 5)
    {
        GameLog::critical("Cannot equip " + squadPath + " with " + itemId + ": there is no slot " +
                          std::to_string(slot));
        return false;
    }
    DataLib& data = DataLib::getSingleton();
    const std::string key = squadPath + "/" + slots[slot].key;
    // Emptying a slot writes "none" and adds no modifier.
    if (itemId == "none")
    {
        data.setString(key, itemId, true);
        return true;
    }
    // The item must be a child of the slot's table, for example an item id under
    // "StaticData/HorseData" for slot 1.
    if (!contains(data.childNames(slots[slot].table), itemId))
    {
        GameLog::critical("Cannot equip " + squadPath + " with \"" + itemId + "\": " + slots[slot].table +
                          " has no such item; the slot stays empty");
        data.setString(key, std::string("none"), true);
        return false;
    }
    std::string modifier;
    // The modifier is made first so that its entry id can be stored beside the item, under the
    // slot key's Modifierid.
    addModifierFromTemplate(squadPath, std::string(slots[slot].table) + "/" + itemId + "/AttrModifer", modifier);
    data.setString(key, itemId, true);
    data.setString(key + "/Modifierid", modifier, true);
    return true;
}

// The skill's entry under SkillTable is created as an Int 0 for every skill with a type. Only
// skills of type 0 go on to write a context and call a script.
bool SquadDataManager::learnSkill(const std::string& squadPath, const std::string& skillId)
{
    DataLib& data = DataLib::getSingleton();
    const std::string skill = "StaticData/SkillData/" + skillId;
    int type = 0;
    if (!data.getInt(skill + "/Type", type))
        return false;
    const std::string entry = squadPath + "/SkillTable/" + skillId;
    data.setInt(entry, 0, true);
    if (type == 0)
    {
        const std::string context = entry + "/ScriptContext";
        std::string script;
        const bool scriptFound = data.getString(skill + "/Script", script);
        // Written before the call so that onlearn can read which squad learned the skill; it is
        // written even when the script is missing.
        data.setString(context + "/skillcasterpath", squadPath, true);
        if (scriptFound)
            ScriptSystem::getSingleton().callScriptFunction(script, "onlearn", context);
        else
            GameLog::critical("The skill " + skillId + " has no script: its \"onlearn\" is not run");
    }
    return true;
}

std::string SquadDataManager::applyParticle(const std::string& squadPath, int unitType, const std::string& particle)
{
    if (!isSquadRecord(squadPath))
    {
        GameLog::critical("Cannot apply the particle " + particle + ": " + squadPath + " is no squad record");
        return std::string();
    }
    DataLib& data = DataLib::getSingleton();
    const std::string list = squadPath + "/ParticleList";
    // Particle entries take the letter 'p' and the smallest number that no present entry bears, so
    // the id of a removed entry can be handed out again.
    const std::string id = EntryId::smallestFree('p', data.childNames(list));
    const std::string entry = list + "/" + id;
    data.setInt(entry + "/UnitType", unitType, true);
    data.setString(entry + "/Particle", particle, true);
    return id;
}

void SquadDataManager::removeParticle(const std::string& squadPath, const std::string& entryId)
{
    DataLib::getSingleton().remove(squadPath + "/ParticleList/" + entryId);
}

// values must hold ModifierAttribute::Count floats, one per attribute in index order; each is
// stored under the key that ModifierAttribute::key gives for its index.
void SquadDataManager::writeModifier(const std::string& entry, int type, const float* values)
{
    DataLib& data = DataLib::getSingleton();
    data.setInt(entry + "/Type", type, true);
    for (int attribute = 0; attribute < ModifierAttribute::Count; ++attribute)
        data.setFloat(entry + "/" + ModifierAttribute::key(attribute), values[attribute], true);
}

bool SquadDataManager::addModifierFromTemplate(const std::string& squadPath, const std::string& templatePath,
                                               std::string& entryId)
{
    DataLib& data = DataLib::getSingleton();
    const std::string list = squadPath + "/ModifierList";
    // Type starts as Additive and every value as 0 before the template's reads.
    int type = ModifierType::Additive;
    data.getInt(templatePath + "/Type", type);
    float values[ModifierAttribute::Count] = {};
    for (int attribute = 0; attribute < ModifierAttribute::Count; ++attribute)
        data.getFloat(templatePath + "/" + ModifierAttribute::key(attribute), values[attribute]);
    entryId = EntryId::smallestFree('m', data.childNames(list));
    writeModifier(list + "/" + entryId, type, values);
    return true;
}

bool SquadDataManager::addModifier(const std::string& squadPath, const ModifierValues* values, std::string& entryId)
{
    // A null values pointer is rejected without a log.
    if (values == nullptr)
        return false;
    if (!isSquadRecord(squadPath))
    {
        GameLog::critical("Cannot add a modifier: " + squadPath + " is no squad record");
        return false;
    }
    // Copied into a flat array so that writeModifier receives the same layout that
    // addModifierFromTemplate builds.
    float fields[ModifierAttribute::Count];
    for (int attribute = 0; attribute < ModifierAttribute::Count; ++attribute)
        fields[attribute] = values->value(attribute);
    const std::string list = squadPath + "/ModifierList";
    entryId = EntryId::smallestFree('m', DataLib::getSingleton().childNames(list));
    writeModifier(list + "/" + entryId, values->type, fields);
    return true;
}

void SquadDataManager::removeModifier(const std::string& squadPath, const std::string& entryId)
{
    DataLib::getSingleton().remove(squadPath + "/ModifierList/" + entryId);
}

bool SquadDataManager::applyEffect(const std::string& squadPath, const std::string& effectId, std::string& entryId)
{
    DataLib& data = DataLib::getSingleton();
    int staticType = 0;
    // A quiet read: an unknown effect returns false without a log.
    if (!data.getInt("StaticData/EffectData/" + effectId + "/Type", staticType, true))
        return false;
    if (!isSquadRecord(squadPath))
    {
        GameLog::critical("Cannot apply the effect " + effectId + ": " + squadPath + " is no squad record");
        return false;
    }
    bool scriptFound = false;
    // Looked up once, before any script runs; the same script serves the later onaffect.
    const std::string script = effectScriptOf(data, effectId, scriptFound);

    const std::string list = squadPath + "/EffectList";
    // A snapshot, because the loop removes entries and their onremove scripts may add or remove
    // others.
    const std::vector<std::string> before = data.childNames(list);
    for (const std::string& name : before)
    {
        std::string held;
        // Quiet: an "onremove" that ran just before may have removed this entry already.
        if (data.getString(list + "/" + name, held, true) && held == effectId)
            removeEffect(squadPath, name);
    }
    // The scripts that just ran may have removed the squad, or added entries of their own.
    if (!isSquadRecord(squadPath))
    {
        GameLog::critical("Cannot apply the effect " + effectId + ": " + squadPath +
                          " was removed while its old effects ended");
        return false;
    }
    // smallestFree receives both the names held before the removals and those held now, which
    // covers the entries this call freed and the entries scripts added.
    const std::string id = EntryId::smallestFree('e', before, data.childNames(list));
    const std::string entry = list + "/" + id;
    data.setString(entry, effectId, true);
    data.setString(entry + "/ScriptContext/affectsquadpath", squadPath, true);
    // effectid holds the entry's id (its "e" name), not the static effect id, which is the entry's
    // own String value.
    data.setString(entry + "/ScriptContext/effectid", id, true);
    entryId = id;
    // Runs last, after the entry and its context exist. A missing script is logged, but the entry
    // stays and true is returned.
    runEffectFunction(scriptFound, script, "onaffect", entry);
    return true;
}

// The entry's own String value names the static effect. For a missing entry the read is logged and
// the method returns with nothing run or removed.
void SquadDataManager::removeEffect(const std::string& squadPath, const std::string& entryId)
{
    DataLib& data = DataLib::getSingleton();
    const std::string entry = squadPath + "/EffectList/" + entryId;
    std::string effectId;
    if (!data.getString(entry, effectId))
        return;
    bool scriptFound = false;
    const std::string script = effectScriptOf(data, effectId, scriptFound);
    // onremove runs while the entry still exists, so the script can still read its ScriptContext;
    // the entry is deleted afterwards.
    runEffectFunction(scriptFound, script, "onremove", entry);
    data.remove(entry);
}

// Additive entries are summed. Each pool keeps its largest and its most negative value, both
// starting at 0, and Guard keeps its largest value. The two pool bonuses are added together, as
// are the two penalties, and the guard cancels the penalty only up to its own size.
bool SquadDataManager::getModifierTotal(const std::string& squadPath, int attribute, int mode, float* result)
{
    const char* key = ModifierAttribute::key(attribute);
    if (key == nullptr || result == nullptr)
        return false;
    DataLib& data = DataLib::getSingleton();
    const std::string list = squadPath + "/ModifierList/";
    const std::vector<std::string> entries = data.childNames(squadPath + "/ModifierList");
    if (entries.empty())
        return false;

    float sum = 0.0f;
    float max1 = 0.0f;
    float min1 = 0.0f;
    float max2 = 0.0f;
    float min2 = 0.0f;
    float guard = 0.0f;
    for (const std::string& name : entries)
    {
        const std::string entry = list + name;
        int type = 0;
        float v = 0.0f;
        // An entry a script wrote without a type or the value counts for nothing.
        if (!data.getInt(entry + "/Type", type) || !data.getFloat(entry + "/" + key, v))
            continue;
        switch (type)
        {
        case ModifierType::Additive:
            sum += v;
            break;
        case ModifierType::PoolOne:
            max1 = std::max(max1, v);
            min1 = std::min(min1, v);
            break;
        case ModifierType::PoolTwo:
            max2 = std::max(max2, v);
            min2 = std::min(min2, v);
            break;
        case ModifierType::Guard:
            guard = std::max(guard, v);
            break;
        // Entries of any other type are ignored.
        default:
            break;
        }
    }
    const float bonus = max1 + max2;
    const float penalty = min1 + min2;
    float penaltyThrough = 0.0f;
    float guardLeft = guard;
    // Example: pools give bonus 4 and penalty -8, with guard 5. Since -8 < -5, penaltyThrough is
    // -3, guardLeft is 0, net is 1 and mode 3 gives 3. With penalty -2 the guard holds:
    // penaltyThrough 0, guardLeft 5, net 4, and mode 3 gives 5.
    if (penalty < -guard)
    {
        penaltyThrough = penalty + guard;
        guardLeft = 0.0f;
    }
    const float net = bonus + penaltyThrough;
    switch (mode)
    {
    case 0:
        *result = sum + net;
        break;
    case 1:
        *result = sum;
        break;
    case 2:
        *result = net;
        break;
    case 3:
        *result = guardLeft - penaltyThrough;
        break;
    // Any other mode leaves *result as it was, and true is still returned.
    default:
        break;
    }
    return true;
}

std::string SquadDataManager::addSquadTrigger(const std::string& squadPath, const std::string& type,
                                              const std::string& file, const std::string& function,
                                              const std::string& context)
{
    // TriggerList::add creates elements, so it needs this check; the remove and setActive calls
    // below create nothing and go without it.
    if (!isSquadRecord(squadPath))
    {
        GameLog::critical("Cannot add the trigger " + type + " (" + function + "): " + squadPath +
                          " is no squad record");
        return std::string();
    }
    return TriggerList::add(squadPath + "/Trigger", type, file, function, context);
}

void SquadDataManager::removeSquadTrigger(const std::string& squadPath, const std::string& triggerId)
{
    TriggerList::remove(squadPath + "/Trigger", triggerId);
}

void SquadDataManager::activateSquadTrigger(const std::string& squadPath, const std::string& triggerId)
{
    TriggerList::setActive(squadPath + "/Trigger", triggerId, true);
}

void SquadDataManager::disableSquadTrigger(const std::string& squadPath, const std::string& triggerId)
{
    TriggerList::setActive(squadPath + "/Trigger", triggerId, false);
}
