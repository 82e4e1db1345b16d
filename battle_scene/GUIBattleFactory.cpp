/*
 * Opens and closes the battle HUD through the GUI system, and does nothing while no GUI system
 * exists.
 */
#include "battle_scene/GUIBattleFactory.h"

#include "gui/GUISystem.h"

void GUIBattleFactory::openHud(BattleState& battle)
{
    if (!GUISystem::exists())
        return;
    // A created scene that is not a GUIBattle is left without the battle bound to it.
    if (auto* hud = dynamic_cast<GUIBattle*>(GUISystem::getSingleton().createScene(GUIBattle::SceneType)))
        hud->setBattleState(&battle);
}

void GUIBattleFactory::closeHud()
{
    if (GUISystem::exists())
        GUISystem::getSingleton().destroyScene(GUIBattle::SceneType);
}
