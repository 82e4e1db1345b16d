/*
 * A squad's name plate, built from its layout with the plate, name and icon widgets looked up by
 * name. Each frame the manager shows it, fades it by its distance to the window's edges and moves
 * the plate to the projected corner.
 */
#include "battle_scene/figures/GUISquadBillBoard.h"

#include "battle_scene/figures/BillBoardLayout.h"

#include <MyGUI_ImageBox.h>
#include <MyGUI_TextBox.h>
#include <OgreNode.h>

GUISquadBillBoard::GUISquadBillBoard(Ogre::Node* node)
    : GUIBillBoard("SquadBill.layout", 183, 36), followedNode(node)
{
    getWidget(image, "BImage");
    getWidget(nameText, "BName");
    getWidget(icon, "BIcon");
}

Ogre::Vector3 GUISquadBillBoard::getWorldPosition() { return followedNode->_getDerivedPosition(); }

// Only the plate is moved, and its coordinates are truncated to whole pixels; elapsedMs plays no
// part.
void GUISquadBillBoard::setScreenPosition(float x, float y, int elapsedMs)
{
    image->setPosition(static_cast<int>(x), static_cast<int>(y));
}

void GUISquadBillBoard::fadeNearEdges(float top, float bottom, float left, float right)
{
    image->setAlpha(BillBoardLayout::edgeAlpha(top, bottom, left, right));
}

// The argument is not used; the squad's visible flag decides.
void GUISquadBillBoard::show(const std::string& argument) { image->setVisible(visible); }

void GUISquadBillBoard::hide() { image->setVisible(false); }

void GUISquadBillBoard::setName(const std::string& name, const MyGUI::Colour& colour)
{
    nameText->setCaption(MyGUI::UString(name));
    nameText->setTextColour(colour);
}

void GUISquadBillBoard::setTroopIcon(int squadType)
{
    static const char* const icons[] = {"LightInfIcon", "HeavyInfIcon", "BowmanIcon", "SaintIcon"};
    if (squadType < 0 || squadType > 3)
        return;
    icon->setItemResource(icons[squadType]);
}
