/*
 * Shows the record of the map cell under the mouse. The constructor finds the widgets, captions
 * the fixed labels, docks the window at the top right and reads the map size once. onCellHover
 * then rewrites every value for a new cell on the map, using the battle map's accessors and the
 * static terrain, ground and map-object tables. It returns false on every path, so the offer goes
 * on to later panels.
 */
#include "battle_scene/hud/GUITerrainWindows.h"

#include "battle/map/BattleMap.h"
#include "battle_scene/hud/HudData.h"
#include "battle_scene/hud/HudText.h"
#include "core/DataLib.h"

#include <MyGUI_TextBox.h>
#include <MyGUI_Window.h>

namespace
{
    // Six significant digits, as a stream prints a float: 1.5 as 1.5, 2 as 2.
    std::string number(float value) { return HudText::format("%1%", value); }
}

GUITerrainWindows::GUITerrainWindows(MyGUI::Window* window, int width, int height)
    : GUISubWindows(window, width, height), mapSize(0), lastX(-1), lastY(-1)
{
    getWidget(terrainType, "TerrainType");
    getWidget(groundType, "GroundType");
    getWidget(groundObject, "GroundObj");
    getWidget(passable, "Passable");
    getWidget(covert, "TerrainCovertLabel");
    getWidget(defence, "TerrainDefenceLabel");
    getWidget(cavalryAp, "TerrainCavApLabel");
    getWidget(infantryAp, "TerrainInfApLabel");
    getWidget(gridX, "TerrainGridX");
    getWidget(gridY, "TerrainGridY");
    const std::pair<const char*, const char*> captions[] = {{"DefenceLabel", "GUITerrainDefence"},
                                                            {"CovertLabel", "GUITerrainCovert"},
                                                            {"CavApLabel", "GUITerrainCavAp"},
                                                            {"InfApLabel", "GUITerrainInfAp"}};
    for (const auto& [name, key] : captions)
    {
        MyGUI::TextBox* label = nullptr;
        getWidget(label, name);
        label->setCaption(HudData::text(key));
    }
    window->setPosition(width - window->getWidth(), 0);
    // Read only once, here; both the bounds check and the cell index in onCellHover depend on it.
    mapSize = HudData::readInt("GameData/BattleData/MapData/MapSize");
    window->setCaption(HudData::text("GUITerrainWindow"));
}

bool GUITerrainWindows::onCellHover(int x, int y)
{
    // The same cell again rewrites nothing; lastX and lastY start at -1, so the first cell on the
    // map is always drawn.
    if (x == lastX && y == lastY)
        return false;
    // A cell off the map has no record, and its index would name some other cell's.
    if (x < 0 || y < 0 || x >= mapSize || y >= mapSize)
        return false;
    // Set only after the bounds check: moving off the map keeps the last cell on screen, and
    // coming back to that cell skips the redraw.
    lastX = x;
    lastY = y;
    gridX->setCaption(std::to_string(x));
    gridY->setCaption(std::to_string(y));

    const BattleMap& map = BattleMap::getSingleton();
    terrainType->setCaption(
        HudData::readString(HudText::format("StaticData/TerrainData/Terrain%1%/Name", map.getTerrainType(x, y))));
    groundType->setCaption(
        HudData::readString(HudText::format("StaticData/GroundData/Ground%1%/Name", map.getGroundType(x, y))));

    // Most cells have no map object: a missing one is not worth a log line.
    std::string object;
    // Cells are numbered row by row: on a map 20 wide, cell (3, 2) has index 3 + 2 × 20 = 43.
    if (DataLib::getSingleton().getString(BattleMap::cellPath(x + y * mapSize) + "/MapObjType", object, true))
        groundObject->setCaption(HudData::readString("StaticData/MapObjType/" + object + "/Name"));
    else
        groundObject->setCaption("");

    defence->setCaption(number(map.getDefence(x, y)));
    covert->setCaption(number(map.getCovert(x, y)));
    cavalryAp->setCaption(number(map.getCavalryApCost(x, y)));
    infantryAp->setCaption(number(map.getInfantryApCost(x, y)));
    return false;
}
