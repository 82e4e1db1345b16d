/*
 * Each accessor asks the GUI system afresh and returns null once it is gone, so no caller keeps a
 * screen across calls. toggleSystemMenu may create the menu, while offerSaving only changes a menu
 * that is already open.
 */
#include "battle_scene/hud/BattleScreens.h"

#include "gui/GUIMenuWindow.h"
#include "gui/GUISystem.h"

GUIBattle* BattleScreens::hud()
{
    if (!GUISystem::exists())
        return nullptr;
    return dynamic_cast<GUIBattle*>(GUISystem::getSingleton().findScene(GUIBattle::SceneType));
}

GUIMenuWindow* BattleScreens::systemMenu()
{
    if (!GUISystem::exists())
        return nullptr;
    // createScene rather than findScene, so a toggle with no menu yet makes one.
    return dynamic_cast<GUIMenuWindow*>(GUISystem::getSingleton().createScene(GUIMenuWindow::SceneType));
}

void BattleScreens::toggleSystemMenu(bool saveEnabled)
{
    GUIMenuWindow* menu = systemMenu();
    if (menu == nullptr)
        return;
    if (menu->isShown())
        menu->hide();
    else
    {
        // Set before show, so the menu opens with the battle's current permission.
        menu->setSaveEnabled(saveEnabled);
        menu->show("");
    }
}

void BattleScreens::offerSaving(bool saveEnabled)
{
    if (!GUISystem::exists())
        return;
    if (auto* menu = dynamic_cast<GUIMenuWindow*>(GUISystem::getSingleton().findScene(GUIMenuWindow::SceneType)))
        menu->setSaveEnabled(saveEnabled);
}

void BattleScreens::passMouseMove(const OIS::MouseEvent& event, int& x, int& y)
{
    x = event.state.X.abs;
    y = event.state.Y.abs;
    if (GUIBattle* battleHud = hud())
        battleHud->onMouseMove(static_cast<float>(x), static_cast<float>(y));
}
