#pragma once

#include "battle_scene/hud/GUISubWindows.h"

#include <string>

class Squad;

namespace MyGUI
{
    class ImageBox;
    class TextBox;
}

/// What the squad panel and the target panel have in common: the card of one squad (leader picture, faction
/// emblem, leader and squad names, cell, facing, formation, attack and defence, soldiers and wounded, AP and
/// equipment), drawn into widgets whose names are the panel's prefix ("Squad", "Target") followed by the
/// value's name ("LeadName", "GridX", ...).
class GUISquadInfoWindows : public GUISubWindows
{
public:
    /// The squad shown, or null. Setting it changes nothing on screen until the next refresh.
    void setSquad(Squad* shown) { squad = shown; }
    Squad* getSquad() const { return squad; }

    /// Fills the card from the squad's record; nothing without a squad. A squad that has died is forgotten
    /// and the panel hidden.
    void refresh();

    MyGUI::TextBox* getLeadName() const { return leadName; }
    MyGUI::TextBox* getSquadName() const { return squadName; }
    MyGUI::TextBox* getGridX() const { return gridX; }
    MyGUI::TextBox* getGridY() const { return gridY; }
    MyGUI::TextBox* getPrimaryWeapon() const { return primaryWeapon; }
    MyGUI::TextBox* getSecondaryWeapon() const { return secondaryWeapon; }
    MyGUI::TextBox* getShield() const { return shield; }
    MyGUI::TextBox* getArmor() const { return armor; }
    MyGUI::TextBox* getUnitNumber() const { return unitNumber; }
    MyGUI::TextBox* getActionPoint() const { return actionPoint; }
    MyGUI::TextBox* getAttack() const { return attack; }
    MyGUI::TextBox* getDefence() const { return defence; }
    MyGUI::TextBox* getDirection() const { return direction; }
    MyGUI::TextBox* getFormation() const { return formation; }
    MyGUI::ImageBox* getLeaderImage() const { return leaderImage; }
    MyGUI::ImageBox* getFactionImage() const { return factionImage; }

protected:
    /// Looks the card's widgets up below window (prefix + name) and captions the window's "FormationLabel"
    /// and "DirectionLabel"; no squad.
    GUISquadInfoWindows(MyGUI::Window* window, int width, int height, const std::string& prefix);

    Squad* squad;

private:
    void fillEquipment(const std::string& dataPath);
    void fillUnitNumber(const std::string& dataPath);

    MyGUI::TextBox* leadName;
    MyGUI::TextBox* squadName;
    MyGUI::TextBox* gridX;
    MyGUI::TextBox* gridY;
    MyGUI::TextBox* primaryWeapon;
    MyGUI::TextBox* secondaryWeapon;
    MyGUI::TextBox* shield;
    MyGUI::TextBox* armor;
    MyGUI::TextBox* unitNumber;
    MyGUI::TextBox* actionPoint;
    MyGUI::TextBox* attack;
    MyGUI::TextBox* defence;
    MyGUI::TextBox* direction;
    MyGUI::TextBox* formation;
    MyGUI::ImageBox* leaderImage;
    MyGUI::ImageBox* factionImage;
};
