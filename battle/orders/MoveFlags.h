#pragma once

/// What stopped or marked a walk along a path (`SquadManager::moveAlongPath`), as bits.
struct MoveFlags
{
    enum Bits : unsigned int
    {
        /// The next cell cannot be entered; the squad stays on the last cell it entered.
        Blocked = 1,
        /// On the cell just entered the mover saw a squad of another side that its side had not seen.
        SpottedEnemy = 4,
        /// A mover not on the player's side was seen by another side on the cell just entered.
        Revealed = 0x80
    };
};
