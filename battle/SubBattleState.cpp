#include "battle/SubBattleState.h"

namespace
{
    // The window is always 1280 x 720; the mouse pans within 20 pixels of its left, top and right edges, and
    // within 40 of its bottom edge.
    constexpr int edgeMargin = 20;
    constexpr int rightEdge = 1280 - edgeMargin;
    constexpr int bottomEdge = 680;
}

SubBattleState::ScrollStep SubBattleState::edgeScrollStep(int mouseX, int mouseY, int elapsedMs)
{
    const float step = static_cast<float>(elapsedMs / 5.0);
    ScrollStep scroll;
    if (mouseX < edgeMargin)
        scroll.dx = -step;
    else if (mouseX > rightEdge)
        scroll.dx = step;
    if (mouseY < edgeMargin)
        scroll.dy = -step;
    else if (mouseY > bottomEdge)
        scroll.dy = step;
    return scroll;
}
