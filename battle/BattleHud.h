#pragma once

class BattleState;

/// What the battle asks of its HUD without knowing the GUI: the loader opens it for the running battle and the
/// battle closes it when it ends. The HUD's maker answers it and makes itself the current one; with none (the
/// rules tested without a GUI) the battle runs without a HUD.
class BattleHud
{
public:
    virtual ~BattleHud() = default;

    static BattleHud* getCurrent() { return current; }
    static void setCurrent(BattleHud* hud) { current = hud; }

    /// The HUD of battle, made if it is not open yet, with every panel bound to battle.
    virtual void openHud(BattleState& battle) = 0;
    /// The HUD goes, if it is open.
    virtual void closeHud() = 0;

    /// The turn panel is shown with the turn and the side whose turn it is, as the battle's record has them.
    virtual void showTurnPanel() = 0;
    /// The turn panel shows the record's turn and side again.
    virtual void refreshTurnPanel() = 0;

private:
    static inline BattleHud* current = nullptr;
};
