#pragma once

#include "battle/BattleHud.h"
#include "battle_scene/hud/GUIBattle.h"
#include "gui/GUISceneFactory.h"

class GUIGameStateWindows;

/// Makes the battle HUD (type 5), and opens and closes it for the battle, whose rules know no GUI. It is the
/// current BattleHud while it is registered with the GUI system.
class GUIBattleFactory : public GUISceneFactory, public BattleHud
{
public:
    GUIBattleFactory() { BattleHud::setCurrent(this); }
    ~GUIBattleFactory() override
    {
        if (BattleHud::getCurrent() == this)
            BattleHud::setCurrent(nullptr);
    }

    GUIScene* create(int width, int height) override { return new GUIBattle(width, height); }

    void openHud(BattleState& battle) override;
    void closeHud() override;
    void showTurnPanel() override;
    void refreshTurnPanel() override;

private:
    /// The open HUD's turn panel, or null.
    static GUIGameStateWindows* turnPanel();
};
