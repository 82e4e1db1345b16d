#pragma once

#include "core/VxSingleton.h"

#include <memory>
#include <string>
#include <vector>

class Squad;

/// The squads of the running battle and the lookups every battle rule needs: a squad by id, the squad on a
/// cell, how many squads a team has left.
///
/// The map's squads and the deployed player squads are in `squads`, where a squad that dies stays with its
/// dead flag set; the player's squads of a new battle wait in `reserveSquads` until deployment has placed them
/// all. Both are emptied when the battle ends.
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

    /// Deletes every squad, the reserve's last first, then the map's last first.
    void clear();

    std::vector<std::unique_ptr<Squad>> squads;
    std::vector<std::unique_ptr<Squad>> reserveSquads;
    /// The model id of the next squad the loader builds. Never reset: model ids keep growing from battle to
    /// battle, so a model left over from the last battle is never taken for a new squad's.
    int nextModelId = 0;
};
