/*
 * A floating value over a squad. showValue sets the text and restarts the climb. Each frame, the
 * manager's call to setScreenPosition moves the text one step up from the projected corner until
 * it has risen BillBoardLayout::RiseHeight, and then clears it.
 */
#include "battle_scene/figures/GUISquadValueBillBoard.h"

#include "battle_scene/figures/BillBoardLayout.h"
#include "core/FrameTimer.h"

#include <MyGUI_TextBox.h>
#include <OgreNode.h>

GUISquadValueBillBoard::GUISquadValueBillBoard(Ogre::Node* node)
    : GUIBillBoard("SquadValueBill.layout", 150, 35), followedNode(node), frameTimer(nullptr)
{
    getWidget(valueText, "BText");
    valueText->setVisible(false);
    frameTimer = FrameTimer::getSingletonPtr();
}

Ogre::Vector3 GUISquadValueBillBoard::getWorldPosition() { return followedNode->_getDerivedPosition(); }

void GUISquadValueBillBoard::setScreenPosition(float x, float y, int elapsedMs)
{
    // An inactive board is hidden here on every frame, which undoes the manager's show call made
    // just before.
    if (!active || rise >= BillBoardLayout::RiseHeight)
    {
        hideValue();
        return;
    }
    const BillBoardLayout::RiseStep step = BillBoardLayout::riseStep(x, y, rise, frameTimer->factor);
    valueText->setPosition(static_cast<int>(step.textPosition.x), static_cast<int>(step.textPosition.y));
    rise = step.rise;
    // Alpha is only written past RiseOpaque, so the text stays at the full opacity that showValue
    // set for the first part of the climb.
    if (rise > BillBoardLayout::RiseOpaque)
        valueText->setAlpha(step.alpha);
}

void GUISquadValueBillBoard::fadeNearEdges(float top, float bottom, float left, float right) {}

void GUISquadValueBillBoard::show(const std::string& argument) { valueText->setVisible(true); }

void GUISquadValueBillBoard::hide() { valueText->setVisible(false); }

unsigned int GUISquadValueBillBoard::showValue(const std::string& text, const MyGUI::Colour& colour)
{
    valueText->setCaption(MyGUI::UString(text));
    valueText->setTextColour(colour);
    valueText->setVisible(true);
    valueText->setAlpha(1.0f);
    rise = 0.0f;
    active = true;
    return ++showings;
}

void GUISquadValueBillBoard::hideValue()
{
    rise = 0.0f;
    active = false;
    valueText->setVisible(false);
    valueText->setCaption("");
}

void GUISquadValueBillBoard::hideValue(unsigned int showing)
{
    // Showing 0 never matches, because the count handed out starts at 1. Example: after the
    // showings numbered 3 and 4, hideValue(3) does nothing.
    if (showing != 0 && showing == showings)
        hideValue();
}
