#pragma once

#include "battle_scene/figures/GUIBillBoard.h"

#include <MyGUI_Colour.h>
#include <OgrePrerequisites.h>

namespace MyGUI
{
    class ImageBox;
    class TextBox;
}

/// A squad's name plate ("SquadBill.layout"): the plate "BImage" with the name "BName" in the side's colour
/// and the troop icon "BIcon" on it, over the followed node.
class GUISquadBillBoard : public GUIBillBoard
{
public:
    explicit GUISquadBillBoard(Ogre::Node* node);

    Ogre::Vector3 getWorldPosition() override;
    void setScreenPosition(float x, float y, int elapsedMs) override;
    /// The plate fades out toward the window's edges.
    void fadeNearEdges(float top, float bottom, float left, float right) override;
    /// Shows the plate, unless the squad is hidden (`visible` false).
    void show(const std::string& argument) override;
    void hide() override;

    void setName(const std::string& name, const MyGUI::Colour& colour);
    /// The icon of the record's "SquadType": 0 light infantry, 1 heavy infantry, 2 bowmen, 3 saints; any
    /// other value keeps the icon there is.
    void setTroopIcon(int squadType);

    /// The side's colour at full and at half intensity; the player's turn shows one or the other.
    MyGUI::Colour nameColour;
    MyGUI::Colour dimNameColour;
    Ogre::Node* followedNode;
    MyGUI::TextBox* nameText = nullptr;
    MyGUI::ImageBox* image = nullptr;
    MyGUI::ImageBox* icon = nullptr;
    /// Whether the plate may be shown at all (the squad model's visibility).
    bool visible = true;
};
