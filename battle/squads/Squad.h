#pragma once

#include "battle/map/Direction.h"
#include "battle/squads/Formation.h"
#include "battle/squads/RelationSlot.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

/// One squad of the running battle over its record at "GameData/BattleData/SquadList/" + id.
///
/// The object keeps only what the battle asks for every frame: its cell, team, model id, whether it died and
/// which sides see it. Everything else is read from the record when asked, so a script's change to the record
/// counts at the next roll, save or refill. A value the record lacks is logged by the data store and reads as
/// 0, false or the empty text.
class Squad
{
public:
    static constexpr const char* ListPath = "GameData/BattleData/SquadList";

    /// Attribute kinds beyond the ten modifier attributes (ModifierAttribute 0 .. 9).
    static constexpr int RangedDefence = 10;

    /// The most rolls one strike or spell makes. A squad of the sizes battles are fought with never comes near
    /// it; it stops a map's or a script's absurd count (two thousand million soldiers, a spell of 2^31 rolls)
    /// from building a list of gigabytes. The rolls beyond it are not made.
    static constexpr int MaxRolls = 65536;

    /// Builds the squad from its record: writes its cell, reads its team, works out its cover and detection
    /// where it stands, and takes its visibility and ambush flags from the record, or, the first time (no
    /// "ViewbyPlayer" yet), derives them from its team's relation and writes them, so a continued battle keeps
    /// them as they were.
    Squad(const std::string& id, int modelId, int x, int y);

    /// "GameData/BattleData/SquadList/" + id.
    const std::string& getDataPath() const { return dataPath; }
    const std::string& getId() const { return id; }
    int getGridX() const { return gridX; }
    int getGridY() const { return gridY; }
    int getModelId() const { return modelId; }
    /// 1 to 4; 0 for a record whose "TeamId" names none of "Team1" ... "Team4".
    int getTeam() const { return team; }
    bool isDead() const { return dead; }
    /// Combat's mark of a squad without soldiers; it stays for the rest of the battle.
    void markDead() { dead = true; }
    /// Cover and detection as worked out at construction (later questions go through getAttribute).
    float getCovert() const { return covert; }
    float getDetection() const { return detection; }
    /// Whether the side of that slot sees the squad.
    bool isViewBy(RelationSlot slot) const { return viewBy[static_cast<int>(slot)]; }
    /// Whether the side of that slot had ambushed the squad when the flags were last taken from the record.
    bool isAmbushBy(RelationSlot slot) const { return ambushBy[static_cast<int>(slot)]; }

    /// Moves the squad to a cell, in the object and in "GridX", "GridY".
    void setPosition(int x, int y);
    void setDirection(Direction direction);
    Direction getDirection() const;
    void setFormation(Formation formation);
    Formation getFormation() const;
    std::string getName() const;
    /// The "FactionId" of the squad's team.
    std::string getFactionId() const;
    /// Soldiers alive ("UnitNumber").
    int getUnitNumber() const;
    /// AP left this turn.
    float getActionPoint() const;
    /// Whether the squad rides: an item in its "HorseId" slot.
    bool isMounted() const;
    /// 1 for a squad whose "Type" is 1; every other type reads as 0.
    int getType() const;
    /// The AP surcharge of an AP type: 0 set-up ("APSetup"), 1 battle ("APBattle"); 0 for any other type.
    float getApSurcharge(int apType) const;

    /// The squad's attribute as combat sees it against an opponent in direction attackDirection (the way the
    /// squad would face to meet it). Kinds 0 .. 9 are the ModifierAttribute totals; Attack and Defence add the
    /// formation's weight by how the squad faces the attack, Defence and Covert the cell's, softened by the
    /// squad's guard when the cell is a bad one; kind 10 is the defence against missiles, where a close
    /// formation is a worse target. 0 for any other kind.
    float getAttribute(Direction attackDirection, int kind) const;

    /// How many soldier figures the squad's model shows beside its leader: one per ten soldiers (line
    /// infantry, type 0, counts the soldiers beyond the first), at most the model's four places. Never stored.
    int figureCount() const;

    /// Soldiers alive and, of them, the wounded, as combat counts them: "UnitNumber" never below 0 and
    /// "WoundNum" within 0 .. soldiers, so a script that wrote more wounded than soldiers cannot make the
    /// squad strike or fall more often than it has men.
    int getWoundNumber() const;

    /// One die of the battle: the standard generator's next value modulo 20, where a 19 counts +100 and a 0
    /// counts -100; 1 to 18 count as they fall.
    static int rollDie();
    /// The squad's attack rolls against an opponent in attackDirection, healthy soldiers first (base + die),
    /// then the wounded with the base scaled by Injury; as a counter-strike only the Conter share strikes. At
    /// most MaxRolls.
    std::vector<int> rollAttacks(bool ranged, bool counter, Direction attackDirection) const;
    /// Takes a list of rolls soldier by soldier (healthy first), each saved when it is at most the defence
    /// + 10; a hit on a soldier of a woundable type only wounds him when the next roll is saved. Rolls left
    /// after every soldier was attacked start again on the survivors. Writes "UnitNumber" and "WoundNum"; a
    /// squad left without soldiers is dead.
    void takeAttacks(Direction attackDirection, bool ranged, const std::vector<int>& rolls);
    /// The same with count rolls asked for one at a time, in order: once the squad is wiped out no more are
    /// asked for.
    void takeAttacks(Direction attackDirection, bool ranged, std::size_t count, const std::function<int()>& nextRoll);

    /// The team's side now sees the squad (flag and key).
    void setViewBy(int team);
    /// Records in the ambush key that the team's side ambushed the squad; the flag is taken up at the next
    /// construction only.
    void setAmbushBy(int team);

    /// The squad's team begins its turn: AP refilled, surcharges cleared, the squad's "TurnStart" triggers run,
    /// and each skill one turn nearer to ready.
    void onTurnStart();
    /// The squad's team ends its turn: the ambushes are over, the squad's "TurnEnd" triggers run.
    void onTurnEnd();

    /// The four ambush keys, by slot ("AmbushPlayer" ...).
    static const char* ambushKey(RelationSlot slot);
    /// The four visibility keys, by slot ("ViewbyPlayer" ...).
    static const char* viewKey(RelationSlot slot);

private:
    /// base + a die, kept within int.
    static int withDie(int base);
    int readInt(const char* key) const;
    float readFloat(const char* key) const;
    std::string readString(const char* key) const;
    float modifierTotal(int attribute, int mode) const;
    float formationWeight() const;
    float cellPart(float cell, int guardAttribute) const;
    using KeyOf = const char* (*)(RelationSlot);
    /// The four flags from their stored keys; false, flags untouched, when the first key is missing.
    bool readSavedFlags(KeyOf keyOf, bool* flags) const;
    void writeFlags(KeyOf keyOf, const bool* flags) const;
    void initVisibility();
    void clearAmbush();
    void runTriggers(const char* type);

    int gridX = 0;
    int gridY = 0;
    int modelId = 0;
    int team = 0;
    std::string id;
    bool dead = false;
    float covert = 0.0f;
    float detection = 0.0f;
    bool viewBy[RelationSlotCount] = {};
    bool ambushBy[RelationSlotCount] = {};
    std::string dataPath;
};
