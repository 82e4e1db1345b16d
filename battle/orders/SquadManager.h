#pragma once

#include "core/VxSingleton.h"

#include "battle/map/Direction.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CutScene;
class Squad;

/// The squads of the running battle and the lookups every battle rule needs: a squad by id, the squad on a
/// cell, how many squads a team has left.
///
/// The map's squads and the deployed player squads are in `squads`, where a squad that dies stays with its
/// dead flag set; the player's squads of a new battle wait in `reserveSquads` until deployment has placed them
/// all. Both are emptied when the battle ends.
///
/// It also builds the chain of cut scenes that replays an order: walks, skills, combat and the battle's Lua
/// libraries change the data at once and append links; the order's caller takes the chain and hands it to a
/// director. A chain nobody takes waits for the next take.
class SquadManager : public velkai::VxSingleton<SquadManager>
{
public:
    /// Empty; model ids start at 0.
    SquadManager();
    /// Frees the squads still held: the program may end in the middle of a battle.
    ~SquadManager();

    /// The live squad (on the map or in reserve) of that id; null for none, and for a squad that died.
    Squad* find(const std::string& id) const;

    /// The squad on the cell: the first live squad of `squads` standing there decides, and with visibleOnly
    /// it is returned only when team's side sees it (null otherwise, the search does not go on). When no live
    /// squad stands there, the first reserve squad on the cell (waiting squads stand at (-10, -10)).
    Squad* squadAt(int x, int y, int team, bool visibleOnly) const;

    /// Live squads of the team on the map; reserve squads do not count.
    int getTeamSquadLeft(int team) const;

    /// Whether deployment has placed every reserve squad on a cell (grid x 0 or more); true for none.
    bool allReservePlaced() const;
    /// Moves the reserve squads to the end of the map's squads, the last reserve squad first.
    void commitReserve();

    /// Deletes the chain under construction (its links may replay squads and models that go now), then every
    /// squad, the reserve's last first, then the map's last first.
    void clear();

    /// Adds a link, or a chain of links, at the end of the chain under construction; null is ignored. The
    /// chain owns it from then on.
    void appendCutScene(CutScene* scene);
    /// Hands the chain under construction to the caller, who owns it; null when it is empty.
    CutScene* takeChain();

    /// Walks the squad along path (the cells x0, y0, x1, y1, ... to enter in order, each next to the one
    /// before) while it can pay each step's AP: a step onto a cell that is not next to it, impassable, taken by
    /// any squad, or dearer than the AP left stops the walk with MoveFlags::Blocked. After each step the squad
    /// looks for hidden squads of other sides and they for it; spotting one (SpottedEnemy) or being seen as a
    /// squad off the player's side (Revealed) stops the walk on that cell. flags gets the bits (the caller
    /// passes 0), steps the cells entered.
    void moveAlongPath(Squad* squad, std::vector<int> path, unsigned int& flags, unsigned int& steps);

    /// Uses the skill of the caster on the target: refused (null, nothing changed) when either is missing, the
    /// skill is cooling down, its AP type is unknown, the squad cannot pay, its type is not one to order, the
    /// target is out of range, or its script's "useskill" fails. The script runs with the caster and target
    /// under the skill entry's "ScriptContext"; only when it confirms the cast ("skillcast" 1) are the AP, the
    /// surcharge and the cooldown charged. The chain it built is returned either way.
    ///
    /// A script may ask "StateLib" for another game state. This and the combat operations hold the change back
    /// (OrderGuard) only while they run: it is carried out the moment they return, and deletes the battle with
    /// the squads, their models and the sub-state that gave the order, while the chain returned still points
    /// at them. So whoever gives an order from outside a battle frame (a mouse press, a command-panel button,
    /// the answer to a question) holds its own guard around the whole order, replay included; nothing holds
    /// one across the system menu, whose Load must act at once.
    CutScene* useSkill(Squad* caster, Squad* target, const std::string& skillId);

    /// Melee with its counter-strike: the faster squad strikes first (the attacker gets +2 Initiative for it),
    /// the other strikes back; casualties go into both records and the replay into the chain. Always true.
    bool meleeCombat(Squad* attacker, Squad* target);
    /// A volley of the attacker's secondary weapon at the target; false when the attacker made no roll.
    bool rangedAttack(Squad* attacker, Squad* target);
    /// count rolls of die + power against the target's missile defence; false when count is below 1. At most
    /// Squad::MaxRolls are cast, and none once the target is wiped out.
    bool magicAttack(int count, Squad* target, float power);
    /// The shooter turns to cell (x, y) and shoots: its animation, then one projectile from each chosen figure
    /// (figures: bit 1 the leader, bit 2 the soldiers) to a random point of the cell, each followed by its
    /// impact unless impact is "none", all flying side by side.
    void missile(Squad* shooter, int x, int y, int figures, const std::string& particle, const std::string& animation,
                 const std::string& sound, int mode, const std::string& projectile, const std::string& impact,
                 const std::string& impactSound);

    std::vector<std::unique_ptr<Squad>> squads;
    std::vector<std::unique_ptr<Squad>> reserveSquads;
    /// The model id of the next squad the loader builds. Never reset: model ids keep growing from battle to
    /// battle, so a model left over from the last battle is never taken for a new squad's.
    int nextModelId = 0;

    /// The chain under construction: both null, or the first and the last link of one chain.
    CutScene* chainHead = nullptr;
    CutScene* chainTail = nullptr;

private:
    void spot(Squad& mover, int x, int y, unsigned int& flags);
    /// The defender's side of a strike: it takes count rolls (Squad::takeAttacks), and the chain shows its losses
    /// or its end.
    void resolveStrike(Squad& defender, Direction direction, bool ranged, std::size_t count,
                       const std::function<int()>& nextRoll);
};
