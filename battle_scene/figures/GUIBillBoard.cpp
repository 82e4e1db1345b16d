/*
 * Base billboard: nothing to do per frame, and type 0 always.
 */
#include "battle_scene/figures/GUIBillBoard.h"

GUIBillBoard::GUIBillBoard(const std::string& layoutName, int width, int height) : GUIScene(layoutName, width, height)
{
}

void GUIBillBoard::update() {}

int GUIBillBoard::getType() { return 0; }
