/*
 * Answers the AI's move questions through a range calculator bound to the AI team, rebinding it
 * only when the squad changes.
 */
#include "battle/AIMoveRange.h"

void AIMoveRange::computeMoveRange(const Squad& squad)
{
    range.setSquad(squad, aiTeam);
    range.computeMoveRange();
}

bool AIMoveRange::canEnterCell(int x, int y, float& ap, const Squad& squad)
{
    if (range.getSquad() != &squad)
        range.setSquad(squad, aiTeam);
    return range.canEnterCell(x, y, ap);
}
