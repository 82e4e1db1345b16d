#pragma once

#include "gui/GUIScene.h"

#include <string>
#include <vector>

class BattleState;
class GUISubWindows;

/// The battle HUD (screen type 5, "Battle.layout"): the terrain, target, squad, command, turn, deployment
/// and info panels over the battlefield. It owns the panels, offers them the mouse and the cell under it,
/// lets the battle's sub-states find a panel by its window name, and hands every panel the running battle.
class GUIBattle : public GUIScene
{
public:
    static constexpr int SceneType = 5;

    GUIBattle(int width, int height);
    ~GUIBattle() override;

    /// Shows every panel (the info panel thereby starts its fade).
    void show(const std::string& argument) override;
    /// The panels stay as they are: the sub-states show and hide them one by one.
    void hide() override {}
    /// One frame of every panel.
    void update() override;
    int getType() override { return SceneType; }
    /// While a panel has work under way (the info caption's fade).
    bool keepsMoving() const override;

    /// The mouse at (x, y) in window pixels: first offered to the panels, then the cell under it, if any.
    void onMouseMove(float x, float y);
    /// The first panel whose window is called name, or null.
    GUISubWindows* findSubWindow(const std::string& name) const;
    /// The found panel as its own class (null when there is none or it is of another class).
    template <class Panel>
    Panel* findPanel(const std::string& name) const
    {
        return dynamic_cast<Panel*>(findSubWindow(name));
    }

    void setBattleState(BattleState* state);
    BattleState* getBattleState() const { return battleState; }
    const std::vector<GUISubWindows*>& getPanels() const { return panels; }

private:
    std::vector<GUISubWindows*> panels;
    BattleState* battleState;
};
