#include "battle/ai/AIMoveRange.h"

void AIMoveRange::computeMoveRange(const Squad& squad)
{
    range.setSquad(squad, aiTeam);
    range.computeMoveRange();
}

bool AIMoveRange::canEnterCell(int x, int y, float& ap, const Squad& squad)
{
    if (range.getSquad() == &squad)
        return range.canEnterCell(x, y, ap);
    // The map belongs to the squad it was filled for: another squad is asked about with no cell reached yet,
    // and the map stays as it is.
    MoveRange other;
    other.setSquad(squad, aiTeam);
    return other.canEnterCell(x, y, ap);
}
