/*
 * Each call looks the HUD up through the GUI system and does nothing when there is no GUI or no
 * open HUD, so the battle can call it at any time. openHud creates the type 5 scene and binds it
 * to the battle.
 */
#include "battle_scene/hud/GUIBattleFactory.h"

#include "battle_scene/hud/GUIGameStateWindows.h"
#include "gui/GUISystem.h"

void GUIBattleFactory::openHud(BattleState& battle)
{
    if (!GUISystem::exists())
        return;
    if (auto* hud = dynamic_cast<GUIBattle*>(GUISystem::getSingleton().createScene(GUIBattle::SceneType)))
        hud->setBattleState(&battle);
}

void GUIBattleFactory::closeHud()
{
    if (GUISystem::exists())
        GUISystem::getSingleton().destroyScene(GUIBattle::SceneType);
}

GUIGameStateWindows* GUIBattleFactory::turnPanel()
{
    if (!GUISystem::exists())
        return nullptr;
    auto* hud = dynamic_cast<GUIBattle*>(GUISystem::getSingleton().findScene(GUIBattle::SceneType));
    return hud == nullptr ? nullptr : hud->findPanel<GUIGameStateWindows>("GameState");
}

void GUIBattleFactory::showTurnPanel()
{
    if (GUIGameStateWindows* panel = turnPanel())
    {
        // Shown before the refresh, so the panel appears with the current turn's data.
        panel->show("");
        panel->refresh();
    }
}

void GUIBattleFactory::refreshTurnPanel()
{
    if (GUIGameStateWindows* panel = turnPanel())
        panel->refresh();
}
