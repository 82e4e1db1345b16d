#pragma once

#include "core/VxSingleton.h"

#include <string>

struct ModifierValues;

/// The operations on squad records in the data store: making a record from a template, equipping it, teaching
/// skills, attaching particles, and the modifier and effect lists whose totals make a squad's fighting values.
///
/// A squad is named by the full data-store path of its record: "GameData/BattleData/SquadList/" + id in a
/// battle, "GameData/StoryData/SquadData/EnableSquad/" + id in the story. The manager keeps no state of its own;
/// everything lives in the records, so it is saved and loaded with the game.
///
/// NOTE: the operations that scripts reach with a squad path (particles, modifiers, effects, triggers) act only
/// on a path that is an existing record of one of the squad lists: writing with creation on any other path
/// would make a phantom squad record that a continued save then turns into a squad.
class SquadDataManager : public velkai::VxSingleton<SquadDataManager>
{
public:
    static constexpr const char* StoryList = "GameData/StoryData/SquadData";
    static constexpr const char* EnabledList = "GameData/StoryData/SquadData/EnableSquad";
    static constexpr const char* DisabledList = "GameData/StoryData/SquadData/DisableSquad";
    static constexpr const char* BattleList = "GameData/BattleData/SquadList";
    static constexpr const char* TemplateTable = "StaticData/SquadData";

    /// Whether path names an existing squad record: a child of the battle list or of either story list.
    static bool isSquadRecord(const std::string& path);

    /// Makes a record from the template in a list. With the list StoryList the record goes into EnabledList,
    /// and an id in either story list is taken; otherwise it goes into the list itself. False, with nothing
    /// written, for an unknown template, an id already taken, or an id that cannot name an element.
    bool addSquad(const std::string& id, const std::string& templateId, const std::string& list);

    /// The item in an equipment slot ("SoilderId", "HorseId", "PweaponId", "SweaponId", "ArmorId", "ShieldId")
    /// of a squad record: "none" for an empty slot and for a slot the record lacks (a template without the slot
    /// writes no key; the data store logs the read), so a squad without "HorseId" walks on foot and one without
    /// "SweaponId" has no secondary weapon.
    static std::string equipmentOf(const std::string& squadPath, const char* slotKey);

    /// Puts an item into equipment slot 0 to 5 (soldier, horse, armour, shield, primary and secondary weapon)
    /// with the item's modifier. "none" empties the slot; an unknown item leaves "none" and returns false.
    bool setEquipment(int slot, const std::string& squadPath, const std::string& itemId);

    /// Records a skill in the squad's "SkillTable"; a skill of type 0 runs its script's "onlearn" at once. False,
    /// nothing written, when the skill has no readable type.
    bool learnSkill(const std::string& squadPath, const std::string& skillId);

    /// A new particle entry ("p" + number) carried by the figures of unitType; its id, or the empty text when
    /// the path is no squad record.
    std::string applyParticle(const std::string& squadPath, int unitType, const std::string& particle);
    /// Removes a particle entry; an id that is not there changes nothing.
    void removeParticle(const std::string& squadPath, const std::string& entryId);

    /// A new modifier entry copied from a template element (its "Type" and the ten attribute keys; a key the
    /// template lacks is logged and written as 0). Always true.
    bool addModifierFromTemplate(const std::string& squadPath, const std::string& templatePath, std::string& entryId);
    /// A new modifier entry from values. False, nothing written and entryId untouched, for null values or a path
    /// that is no squad record.
    bool addModifier(const std::string& squadPath, const ModifierValues* values, std::string& entryId);
    /// Deletes a modifier entry; an absent one changes nothing.
    void removeModifier(const std::string& squadPath, const std::string& entryId);

    /// Applies a static effect as a new effect entry and runs its "onaffect"; entries holding the same effect
    /// are removed first (their "onremove" runs). False, nothing changed and entryId untouched, when the effect
    /// has no static "Type" or the path is no squad record.
    bool applyEffect(const std::string& squadPath, const std::string& effectId, std::string& entryId);
    /// Runs the entry's "onremove", then deletes the entry. An absent entry is logged and nothing runs.
    void removeEffect(const std::string& squadPath, const std::string& entryId);

    /// The total of the squad's modifiers for one ModifierAttribute: mode 0 everything, 1 the additive entries,
    /// 2 the pools after the guard, 3 the guard left over (or the penalty that got through). False, result
    /// unchanged, without entries or for an attribute outside 0 .. 9; another mode writes nothing.
    bool getModifierTotal(const std::string& squadPath, int attribute, int mode, float* result);

    /// A new, inactive trigger ("T" + number) in the squad's "Trigger" list, run at the start or end of its
    /// team's turn (type "TurnStart" or "TurnEnd") with file, function and context; its id, or the empty text,
    /// logged, when the path is no squad record.
    std::string addSquadTrigger(const std::string& squadPath, const std::string& type, const std::string& file,
                                const std::string& function, const std::string& context);
    /// Deletes a squad trigger; an id that is not there changes nothing.
    void removeSquadTrigger(const std::string& squadPath, const std::string& triggerId);
    /// Switch an existing squad trigger on or off; an id that is not there changes nothing.
    void activateSquadTrigger(const std::string& squadPath, const std::string& triggerId);
    void disableSquadTrigger(const std::string& squadPath, const std::string& triggerId);

private:
    void writeModifier(const std::string& entry, int type, const float* values);
};
