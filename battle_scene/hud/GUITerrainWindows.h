#pragma once

#include "battle_scene/hud/GUISubWindows.h"

namespace MyGUI
{
    class TextBox;
}

/// The terrain panel "Terrain" in the top-right corner: the cell under the mouse, its terrain, ground and map
/// object, its defence and cover, and what a step into it costs on foot and on horseback. It is shown from
/// the start and describes the last cell the mouse was over; the same cell again changes nothing.
class GUITerrainWindows : public GUISubWindows
{
public:
    GUITerrainWindows(MyGUI::Window* window, int width, int height);

    /// Describes the cell; a cell off the map is not described. The offer goes on to the next panel.
    bool onCellHover(int gridX, int gridY) override;
    std::string getName() const override { return "Terrain"; }

    MyGUI::TextBox* getTerrainType() const { return terrainType; }
    MyGUI::TextBox* getGroundType() const { return groundType; }
    MyGUI::TextBox* getGroundObject() const { return groundObject; }
    MyGUI::TextBox* getPassable() const { return passable; }
    MyGUI::TextBox* getCovert() const { return covert; }
    MyGUI::TextBox* getDefence() const { return defence; }
    MyGUI::TextBox* getCavalryAp() const { return cavalryAp; }
    MyGUI::TextBox* getInfantryAp() const { return infantryAp; }
    MyGUI::TextBox* getGridX() const { return gridX; }
    MyGUI::TextBox* getGridY() const { return gridY; }
    int getMapSize() const { return mapSize; }
    int getLastX() const { return lastX; }
    int getLastY() const { return lastY; }

private:
    MyGUI::TextBox* terrainType;
    MyGUI::TextBox* groundType;
    MyGUI::TextBox* groundObject;
    /// Looked up, never written: it keeps what the layout gives it.
    MyGUI::TextBox* passable;
    MyGUI::TextBox* covert;
    MyGUI::TextBox* defence;
    MyGUI::TextBox* cavalryAp;
    MyGUI::TextBox* infantryAp;
    MyGUI::TextBox* gridX;
    MyGUI::TextBox* gridY;
    /// Cells per side of this battle's map, read when the HUD is built.
    int mapSize;
    int lastX;
    int lastY;
};
