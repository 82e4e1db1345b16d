/*
 * Fills one squad card from the squad object and its record in the data library. The constructor
 * finds every widget once, by prefix. refresh then reads the squad's data path and writes each
 * widget in turn, leaving to fillUnitNumber and fillEquipment the two parts that depend on static
 * soldier and equipment tables. Facing and formation are looked up in fixed key tables by the
 * integer value of their enums. Attack and defence are read toward the squad's own facing.
 */
#include "battle_scene/hud/GUISquadInfoWindows.h"

#include "battle/squads/ModifierAttribute.h"
#include "battle/squads/Squad.h"
#include "battle/squads/SquadDataManager.h"
#include "battle_scene/hud/HudData.h"
#include "battle_scene/hud/HudText.h"

#include <MyGUI_ImageBox.h>
#include <MyGUI_TextBox.h>
#include <MyGUI_Window.h>

namespace
{
    // Indexed by the integer value of Direction: a value of 2 shows the text for DirectionWest.
    const char* const directionKeys[] = {"DirectionNorth", "DirectionSouth", "DirectionWest", "DirectionEast"};
    // Indexed the same way by the formation's integer value; a value of 3 or more leaves the
    // caption as it was.
    const char* const formationKeys[] = {"FormationLine", "FormationCirc", "FormationLoos"};

    /// The string-table text of keys[index]; null for an index outside them (the widget keeps its text).
    template <size_t Count>
    const char* keyAt(const char* const (&keys)[Count], int index)
    {
        // Count comes from the array's type, so adding a key needs no other change; index -1, or 4
        // in directionKeys, gives null.
        return index >= 0 && static_cast<size_t>(index) < Count ? keys[index] : nullptr;
    }

    struct EquipmentSlot
    {
        const char* idKey;
        const char* table;
    };

    // Same order as the widgets array in fillEquipment (primary weapon, secondary weapon, shield,
    // armor); the table prefix is joined with the id and "/Name".
    const EquipmentSlot equipmentSlots[] = {{"PweaponId", "StaticData/PweaponData/"},
                                            {"SweaponId", "StaticData/SweaponData/"},
                                            {"ShieldId", "StaticData/ShieldData/"},
                                            {"ArmorId", "StaticData/ArmorData/"}};
}

GUISquadInfoWindows::GUISquadInfoWindows(MyGUI::Window* window, int width, int height, const std::string& prefix)
    : GUISubWindows(window, width, height), squad(nullptr)
{
    getWidget(leadName, prefix + "LeadName");
    getWidget(squadName, prefix + "Type");
    getWidget(gridX, prefix + "GridX");
    getWidget(gridY, prefix + "GridY");
    getWidget(primaryWeapon, prefix + "PWeapon");
    getWidget(secondaryWeapon, prefix + "SWeapon");
    getWidget(shield, prefix + "Shield");
    getWidget(armor, prefix + "Armor");
    getWidget(unitNumber, prefix + "UnitNum");
    getWidget(actionPoint, prefix + "Ap");
    getWidget(attack, prefix + "Attack");
    getWidget(defence, prefix + "Defence");
    getWidget(direction, prefix + "Direction");
    getWidget(formation, prefix + "Formation");
    getWidget(leaderImage, prefix + "Image");
    getWidget(factionImage, prefix + "FactionImage");
    MyGUI::TextBox* label = nullptr;
    getWidget(label, "FormationLabel");
    label->setCaption(HudData::text("Formation"));
    getWidget(label, "DirectionLabel");
    label->setCaption(HudData::text("Direction"));
}

void GUISquadInfoWindows::refresh()
{
    if (squad == nullptr)
        return;
    if (squad->isDead())
    {
        // Cleared before hiding, so later refreshes return at once instead of reading a dead
        // squad's record.
        squad = nullptr;
        hide();
        return;
    }
    const std::string& path = squad->getDataPath();
    leaderImage->setImageTexture(HudData::readString(path + "/LeaderPicture"));
    factionImage->setImageTexture(
        HudData::readString("StaticData/FactionData/" + squad->getFactionId() + "/LittlePicture"));
    leadName->setCaption(HudData::readString(path + "/LeaderName"));
    squadName->setCaption(HudData::readString(path + "/Name"));
    gridX->setCaption(std::to_string(squad->getGridX()));
    gridY->setCaption(std::to_string(squad->getGridY()));

    const Direction facing = squad->getDirection();
    if (const char* key = keyAt(directionKeys, static_cast<int>(facing)))
        direction->setCaption(HudData::text(key));
    if (const char* key = keyAt(formationKeys, static_cast<int>(squad->getFormation())))
        formation->setCaption(HudData::text(key));

    // Seen from the front: as the squad stands against an enemy it faces.
    attack->setCaption(HudText::format("%1$3.1f", squad->getAttribute(facing, ModifierAttribute::Attack)));
    // %1$3.1f prints one decimal in at least three characters: 12.46 becomes 12.5.
    defence->setCaption(HudText::format("%1$3.1f", squad->getAttribute(facing, ModifierAttribute::Defence)));

    fillUnitNumber(path);
    actionPoint->setCaption(std::to_string(HudData::readInt(path + "/ActionPoint")));
    fillEquipment(path);
}

void GUISquadInfoWindows::fillUnitNumber(const std::string& path)
{
    // Two caption layouts: with wounded, the format receives now, wounded and maximum in that
    // order; without, only now and maximum.
    const int maximum = HudData::readInt(path + "/UnitMaxNumber");
    const int now = HudData::readInt(path + "/UnitNumber");
    const std::string soldier = HudData::readString(path + "/SoilderId");
    // Only soldiers who can be wounded have wounded to show.
    if (HudData::readInt("StaticData/SoilderData/" + soldier + "/Injury") == 1)
    {
        const int wounded = HudData::readInt(path + "/WoundNum");
        unitNumber->setCaption(HudText::format(HudData::text("SquadUnitNumSimple"), now, wounded, maximum));
    }
    else
        unitNumber->setCaption(HudText::format(HudData::text("SquadUnitNumNoInjSimple"), now, maximum));
}

void GUISquadInfoWindows::fillEquipment(const std::string& path)
{
    // Widget i pairs with equipmentSlots[i]; the loop bound 4 is the length of both arrays.
    MyGUI::TextBox* const widgets[] = {primaryWeapon, secondaryWeapon, shield, armor};
    for (size_t slot = 0; slot < 4; ++slot)
    {
        // Read as the rules read it: a squad without the slot has nothing in it.
        const std::string id = SquadDataManager::equipmentOf(path, equipmentSlots[slot].idKey);
        // An id of "none" shows the string table's text for none; any other id names a record,
        // e.g. id 3 in slot 0 reads StaticData/PweaponData/3/Name.
        widgets[slot]->setCaption(id == "none" ? HudData::text("none")
                                               : HudData::readString(equipmentSlots[slot].table + id + "/Name"));
    }
}
