#pragma once

#include "battle_scene/figures/GUIBillBoard.h"

#include <MyGUI_Colour.h>
#include <OgrePrerequisites.h>

class FrameTimer;

namespace MyGUI
{
    class TextBox;
}

/// The value that floats up from a squad ("SquadValueBill.layout", text "BText"): a number or a word shown
/// over the followed node, rising 60 pixels a second whatever the frame rate and fading over the second
/// half of its climb.
class GUISquadValueBillBoard : public GUIBillBoard
{
public:
    explicit GUISquadValueBillBoard(Ogre::Node* node);

    Ogre::Vector3 getWorldPosition() override;
    /// One step of the climb while a value shows; clears the value once it has climbed all the way.
    void setScreenPosition(float x, float y, int elapsedMs) override;
    void fadeNearEdges(float top, float bottom, float left, float right) override;
    void show(const std::string& argument) override;
    void hide() override;

    /// Shows the text from the bottom of its climb at full opacity (restarting one that rises). The number of
    /// this showing, counted from 1, lets its shower take down its own value and no later one.
    unsigned int showValue(const std::string& text, const MyGUI::Colour& colour);
    void hideValue();
    /// hideValue while the value of that showing is the one shown (nothing once another replaced it).
    void hideValue(unsigned int showing);

    Ogre::Node* followedNode;
    MyGUI::TextBox* valueText = nullptr;
    /// Pixels risen so far.
    float rise = 0.0f;
    bool active = false;
    FrameTimer* frameTimer;
    /// The number of the last showValue; 0 before the first.
    unsigned int showings = 0;
};
