#include "battle_scene/hud/GUITargetWindows.h"

#include "battle/map/BattleMap.h"
#include "battle/orders/SquadManager.h"

#include <MyGUI_Window.h>

GUITargetWindows::GUITargetWindows(MyGUI::Window* window, int width, int height)
    : GUISquadInfoWindows(window, width, height, "Target"), lastX(-1), lastY(-1)
{
    window->setPosition(width - window->getWidth(), height - window->getHeight());
    hide();
}

bool GUITargetWindows::onCellHover(int x, int y)
{
    if (x == lastX && y == lastY)
        return false;
    lastX = x;
    lastY = y;
    // Off the map stand only the squads still waiting to be deployed: nothing the mouse can point at.
    const int size = BattleMap::exists() ? BattleMap::getSingleton().size : 0;
    const bool onMap = x >= 0 && y >= 0 && x < size && y < size;
    squad = onMap && SquadManager::exists() ? SquadManager::getSingleton().squadAt(x, y, 1, true) : nullptr;
    if (squad == nullptr)
        hide();
    else
    {
        show("");
        refresh();
    }
    return false;
}
