/*
 * Each compute call first takes down the previous range through begin, then has the MoveRange fill
 * or scan for the player's team, and show marks the result on the current scene and makes its
 * arrows. showPathArrows then moves those arrows as the pointer moves, and leaveRangeMode, also
 * run by the destructor, takes everything down.
 */
#include "battle/ranges/PlayerRanges.h"

#include "battle/ranges/RangeScene.h"

PlayerRanges::~PlayerRanges() { leaveRangeMode(true); }

void PlayerRanges::begin(const Squad& squad)
{
    leaveRangeMode(true);
    range.setSquad(squad, PlayerTeam);
}

void PlayerRanges::show(bool withArrows)
{
    active = true;
    // Target cells get no arrows, so arrowTotal stays 0 and showPathArrows returns at once.
    arrowTotal = withArrows ? range.arrowCount() : 0;
    arrows.assign(arrowTotal, MoveRange::Arrow());
    if (RangeScene* scene = RangeScene::getCurrent())
    {
        scene->markCells(range.getMarkedCells());
        if (arrowTotal > 0)
            scene->addArrows(static_cast<int>(arrowTotal));
    }
}

void PlayerRanges::computeMoveRange(const Squad& squad)
{
    begin(squad);
    range.computeMoveRange();
    show(true);
}

void PlayerRanges::computeApproachRange(const Squad& squad, int skillType, float skillCost)
{
    begin(squad);
    range.computeApproachRange(skillType, skillCost);
    show(true);
}

void PlayerRanges::computeTargetCells(const Squad& squad, int skillType, int minRange, int maxRange)
{
    begin(squad);
    range.computeTargetCells(skillType, minRange, maxRange);
    show(false);
}

void PlayerRanges::showPathArrows(bool hasCell, int x, int y)
{
    if (arrowTotal == 0)
        return;
    const std::vector<MoveRange::Arrow> wanted =
        hasCell && contains(x, y) ? range.arrowsToward(x, y, arrowTotal) : std::vector<MoveRange::Arrow>(arrowTotal);
    RangeScene* scene = RangeScene::getCurrent();
    for (std::size_t i = 0; i < wanted.size(); ++i)
    {
        const MoveRange::Arrow& arrow = wanted[i];
        if (scene != nullptr)
        {
            if (arrow.shown)
                scene->placeArrow(static_cast<int>(i), arrow.x, arrow.y, arrow.backDirection);
            else
                scene->hideArrow(static_cast<int>(i));
        }
    }
    // The arrows are kept even when there is no scene, so getArrows still reports where they would
    // stand.
    arrows = wanted;
}

void PlayerRanges::leaveRangeMode(bool clear)
{
    if (clear)
        range.clear();
    // Only an active range asks the scene to clear, so a second leave does not touch the scene.
    if (active)
        if (RangeScene* scene = RangeScene::getCurrent())
            scene->clearRange();
    active = false;
    arrowTotal = 0;
    arrows.clear();
}
