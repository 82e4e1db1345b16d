/*
 * The HUD makes one panel object per window in panelKinds, keeps them in table order and forwards
 * show, update, mouse moves and the battle state to each of them. keepsMoving is true as soon as
 * one panel reports work. A mouse move goes first to the panels as window pixels, then, through
 * Terrain, as a grid cell; each pass stops at the first panel that ends the offer.
 */
#include "battle_scene/hud/GUIBattle.h"

#include "battle_scene/hud/GUICommandWindows.h"
#include "battle_scene/hud/GUIDeployWindows.h"
#include "battle_scene/hud/GUIGameStateWindows.h"
#include "battle_scene/hud/GUIInfoWindow.h"
#include "battle_scene/hud/GUISquadWindows.h"
#include "battle_scene/hud/GUITargetWindows.h"
#include "battle_scene/hud/GUITerrainWindows.h"
#include "battle_scene/terrain/Terrain.h"

#include <MyGUI_Window.h>


namespace
{
    // Gives every panel constructor the same function-pointer type, so the table can list them
    // side by side.
    template <class Panel>
    GUISubWindows* makePanel(MyGUI::Window* window, int width, int height)
    {
        return new Panel(window, width, height);
    }

    struct PanelKind
    {
        const char* windowName;
        GUISubWindows* (*make)(MyGUI::Window*, int, int);
    };

    // The order is the order of every offer of the mouse and of the cell under it.
    const PanelKind panelKinds[] = {{"Terrain", makePanel<GUITerrainWindows>},
                                    {"TargetWindow", makePanel<GUITargetWindows>},
                                    {"SquadWindow", makePanel<GUISquadWindows>},
                                    {"CommandWindow", makePanel<GUICommandWindows>},
                                    {"GameState", makePanel<GUIGameStateWindows>},
                                    {"DeployWindow", makePanel<GUIDeployWindows>},
                                    {"InfoWindow", makePanel<GUIInfoWindow>}};
}

GUIBattle::GUIBattle(int width, int height) : GUIScene("Battle.layout", width, height), battleState(nullptr)
{
    try
    {
        for (const PanelKind& kind : panelKinds)
        {
            MyGUI::Window* window = nullptr;
            getWidget(window, kind.windowName);
            panels.push_back(kind.make(window, width, height));
        }
    }
    catch (...)
    {
        // A layout without one of the panels: the panels made so far go, and the base unloads the layout.
        for (GUISubWindows* panel : panels)
            delete panel;
        panels.clear();
        // Rethrowing passes the failure on to whoever creates the scene, so no HUD with part of
        // its panels is returned.
        throw;
    }
}

GUIBattle::~GUIBattle()
{
    for (GUISubWindows* panel : panels)
        delete panel;
    panels.clear();
}

void GUIBattle::show(const std::string&)
{
    for (GUISubWindows* panel : panels)
        panel->show("");
}

void GUIBattle::update()
{
    for (GUISubWindows* panel : panels)
        panel->update();
}

bool GUIBattle::keepsMoving() const
{
    for (const GUISubWindows* panel : panels)
        if (panel->keepsMoving())
            return true;
    return false;
}

void GUIBattle::onMouseMove(float x, float y)
{
    // Here a false return ends the offer: in table order the command panel always returns false,
    // so the game state, deploy and info panels never get the mouse.
    for (GUISubWindows* panel : panels)
        if (!panel->onMouseMove(x, y))
            break;
    if (!Terrain::exists())
        return;
    int gridX = 0;
    int gridY = 0;
    // With no cell under the pointer there is no cell offer at all.
    if (!Terrain::getSingleton().pickCell(x, y, gridX, gridY))
        return;
    // In this pass true ends the offer; the command panel always returns true, so the panels after
    // it never receive a cell.
    for (GUISubWindows* panel : panels)
        if (panel->onCellHover(gridX, gridY))
            break;
}

GUISubWindows* GUIBattle::findSubWindow(const std::string& name) const
{
    // On a duplicate name the earlier panel in table order wins.
    for (GUISubWindows* panel : panels)
        if (panel->getName() == name)
            return panel;
    return nullptr;
}

void GUIBattle::setBattleState(BattleState* state)
{
    battleState = state;
    // Every panel gets the same pointer, null included, so all of them follow the battle that is
    // bound.
    for (GUISubWindows* panel : panels)
        panel->setBattleState(state);
}
