#pragma once

#include "battle_scene/GUIBattle.h"
#include "gui/GUISceneFactory.h"

/// Makes the battle HUD (type 5).
class GUIBattleFactory : public GUISceneFactory
{
public:
    GUIScene* create(int width, int height) override { return new GUIBattle(width, height); }
};
