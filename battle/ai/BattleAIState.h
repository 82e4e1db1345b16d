#pragma once

#include "battle/ai/AIMission.h"
#include "battle/ai/AIMoveRange.h"
#include "battle/ai/SquadGroup.h"
#include "battle/ai/WalkingSteps.h"
#include "battle/squads/RelationSlot.h"
#include "battle/SubBattleState.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CutScene;
class RangeMap;
class Squad;
class SquadManager;

/// The turn of one side the computer plays (teams 2 to 4). Each update it brings its picture of the battle up
/// to date (its own squads and the hostile squads it sees, clustered into groups; a mission for every hostile
/// group; every own group given a mission), then lets one of its squads do one thing: turn toward its enemy,
/// change into line, or walk to the best cell its AP reach and then attack, rest or brace. The order goes
/// through the squad manager like the player's, and its chain is played by a director pushed on top, so the
/// next update comes after the replay. When no squad does anything more, the state pops itself.
///
/// Every order is judged by what it did to the squad (a cell entered, AP or a surcharge spent, its facing or
/// formation changed), not by whether a chain came back: the rules run without a scene, and a refused walk
/// still makes a chain with one. An order that did nothing ends the squad's turn, and no squad acts more than
/// MaxActionsPerSquad times a turn (cells may cost nothing), so the turn always ends.
///
/// Every "AI:" line goes to the log at the normal level.
class BattleAIState : public SubBattleState
{
public:
    /// A formation change, a turn, some walks cut short by sightings and a few skills fit well within it.
    static constexpr int MaxActionsPerSquad = 16;

    explicit BattleAIState(int team);
    ~BattleAIState() override;

    BattleAIState(const BattleAIState&) = delete;
    BattleAIState& operator=(const BattleAIState&) = delete;

    /// A new state for team whose turn has begun (startTurn): what the turn rotation pushes.
    static BattleAIState* makeStarted(int team);

    /// The team's turn begins: its squads are refreshed, and its squads and the hostile squads it sees are
    /// grouped.
    void startTurn();

    /// Once the battle is decided the state pops at once; otherwise refreshGroups, planMissions, assignGroups
    /// and one squad's action, and a pop when none acted. Nothing of the state is touched after a pop.
    void update(int elapsedMs) override;

    /// Groups drop their dead; hostile squads seen since are grouped; every squad's cell is logged.
    void refreshGroups();
    /// Missions about vanished groups go; every hostile group without one gets one.
    void planMissions();
    /// Every own group without a mission joins the mission it scores best.
    void assignGroups();
    /// One action of one squad, the groups in id order and their members in order; false when none acted.
    bool actOneSquad();
    /// The action of one squad under a mission (0: none). True when it did something or a director was
    /// pushed with the replay.
    bool actSquad(std::uint16_t missionId, Squad* squad);

    /// What an order costs the squad: a formation ("line", "circular", "loose") its set-up surcharge + 2; a
    /// skill its "APCost" + the surcharge of its AP type. -1 when it cannot be ordered: no squad, a skill the
    /// squad lacks, of type 0, or cooling down.
    float commandCost(const Squad* squad, const std::string& command) const;

    /// asEnemy: whether a mission is about the hostile group id; else whether a mission was given the own group.
    bool hasMission(bool asEnemy, std::uint16_t id) const;
    /// The squads of the mission's groups that still exist.
    std::uint16_t assignedStrength(std::uint16_t missionId) const;
    /// The squads of the hostile groups (but excluded) that stand in the way from (gx, gy) to (tx, ty): no
    /// farther than the target and within 60 degrees of the way. 0 when excluded is 0.
    std::uint16_t blockingStrength(int tx, int ty, int gx, int gy, std::uint16_t excluded) const;
    /// The mission the own group was given, or 0.
    std::uint16_t missionOfGroup(std::uint16_t groupId) const;
    /// What the own group makes of the mission: 50 less the way to its target (the steps a squad walks from the
    /// group's centre, as in scoreApproach; and the hostile squads in that way), 3 for each squad it still wants (less for each it has too many), and for an assault 2 for each
    /// squad of difference in strength; 100 for an assisting mission that supports this very group. None when
    /// the mission, the group or the target is gone.
    std::optional<std::int16_t> missionScore(std::uint16_t missionId, std::uint16_t groupId) const;

    /// The scores of the cells in the range. A cell near a hostile group (of two squads or more, but excluded)
    /// loses more the nearer it lies: 4 on the group's centre, down to 1 three cells away.
    void scoreGroupProximity(std::uint16_t excluded);
    /// A cell reached with less than 4 AP left loses the AP it lacks, truncated toward zero.
    void scoreApReserve();
    /// A cell gains 2 for each step it lies nearer the mission's target than the squad does (loses for farther).
    /// The steps are those a squad walks, round cliffs and water (on open ground the Manhattan distance); where
    /// no way leads from the squad to the target, those as the crow flies.
    void scoreApproach(std::uint16_t missionId, const Squad* squad);
    /// A cell beside a member of the hostile group gains by the side of it: 2 in front, 4 on a flank, 6 behind.
    void scoreFlank(std::uint16_t enemyGroupId);

    /// The live hostile squads the team sees next to the squad, in the squad list's order.
    std::vector<Squad*> adjacentEnemies(const Squad* squad) const;

    /// The AI's fill for the squad (no node for its own cell) / its end.
    void computeMoveRange(const Squad& squad);
    void clearMoveRange();

    /// The rally point beside a hostile group centred on (ex, ey), toward the own groups without a mission
    /// (their centres): sorted by their direction from the hostile centre (one centred on it counts as
    /// north), the longest list wins (on equal lengths South, North, West, East); the point lies 4 cells from
    /// the hostile centre toward that list's mean centre, each axis truncated toward zero, or on the hostile
    /// centre when the mean is that centre. False when there is no group.
    static bool rallyPoint(int ex, int ey, const std::vector<std::pair<int, int>>& centres, int& x, int& y);

    /// u soldiers with w wounded: more wounded than half the soldiers (at most 15), of more than 10 soldiers.
    static bool isBadlyHurt(int soldiers, int wounded);

    int getTeam() const { return team; }
    const std::map<std::uint16_t, std::unique_ptr<SquadGroup>>& getOwnGroups() const { return ownGroups; }
    const std::map<std::uint16_t, std::unique_ptr<SquadGroup>>& getEnemyGroups() const { return enemyGroups; }
    const std::map<std::uint16_t, std::unique_ptr<AIMission>>& getMissions() const { return missions; }
    RangeMap& getRangeMap() { return rangeMap.getRangeMap(); }
    /// Whether the squad is through for this turn: an order of it did nothing, or it acted its most.
    bool isDone(const Squad* squad) const;

private:
    /// What an order may change of the squad that acts.
    struct Footprint
    {
        int x = 0;
        int y = 0;
        float actionPoint = 0.0f;
        float setUp = 0.0f;
        float battle = 0.0f;
        int direction = 0;
        int formation = 0;
        bool operator==(const Footprint& other) const;
    };
    static Footprint footprintOf(const Squad& squad);

    bool isOwn(const Squad& squad) const;
    bool isHostile(const Squad& squad) const;
    RelationSlot slotOfTeam(int team) const;
    /// Forgets the sides read so far.
    void readRelations();
    /// Offers the squad to the groups in id order; a group of its own when none takes it.
    static void placeInGroups(std::map<std::uint16_t, std::unique_ptr<SquadGroup>>& groups, Squad* squad,
                              std::uint16_t& nextId);
    const SquadGroup* findGroup(const std::map<std::uint16_t, std::unique_ptr<SquadGroup>>& groups,
                                int id) const;
    const AIMission* findMission(std::uint16_t id) const;
    /// The steps walked from (x, y) to (tx, ty); as the crow flies where no way leads there.
    int wayTo(int x, int y, int tx, int ty) const;
    std::uint16_t addMission(AIMissionKind kind, int enemyGroup, int strengthWanted, int targetX = 0,
                             int targetY = 0);

    /// Turning toward the nearest member of the mission's hostile group, for a squad short of AP.
    bool turnTowardEnemy(std::uint16_t missionId, Squad* squad);
    /// The walk to the best cell; false when the squad did not arrive there.
    bool walkToBestCell(Squad* squad, std::uint16_t missionId, bool badlyHurt);
    /// Attack, rest or brace where the squad stands.
    void orderOnArrival(Squad* squad, bool badlyHurt);
    /// Plays the chain under construction and judges the order by what it changed; the action's result.
    bool finishOrder(Squad* squad, const Footprint& before);
    /// A director with the chain on top of this state; false when none was pushed.
    bool playChain(CutScene* chain);

    SquadManager* squadManager;
    std::map<std::uint16_t, std::unique_ptr<SquadGroup>> ownGroups;
    std::map<std::uint16_t, std::unique_ptr<SquadGroup>> enemyGroups;
    std::uint16_t nextEnemyGroupId = 1;
    int team;
    std::map<std::uint16_t, std::unique_ptr<AIMission>> missions;
    unsigned int nextMissionId = 1;
    AIMoveRange rangeMap;
    /// The steps from every cell to each target the turn asks about (a group's centre, a rally point),
    /// measured at the first question about that target and read by every later one until the next turn.
    mutable WalkingSteps walkingSteps;
    /// The sides of teams 1 to 4 (index 0 unused), read again each update when first asked for.
    mutable RelationSlot teamSlots[5] = {};
    mutable bool slotRead[5] = {};
    /// Per acting squad: how often it acted this turn; MaxActionsPerSquad marks it through.
    std::unordered_map<const Squad*, int> actions;
};
