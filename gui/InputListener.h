#pragma once

#include <OISKeyboard.h>
#include <OISMouse.h>

/// A game object that takes keyboard and mouse input (the battle's loader, deployment and player
/// sub-states, the cut-scene director). It pushes itself onto InputControl's stack when it is built and pops
/// itself when it is destroyed; only the top one hears input. The results are not used.
class InputListener
{
public:
    /// A key press that the GUI did not take.
    virtual bool keyPressed(const OIS::KeyEvent& event) { return true; }
    /// Never called: key releases go to the GUI only.
    virtual bool keyReleased(const OIS::KeyEvent& event) { return true; }
    /// Every mouse move, over a GUI widget or not.
    virtual bool mouseMoved(const OIS::MouseEvent& event) { return true; }
    /// A button press that the GUI did not take.
    virtual bool mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID id) { return true; }
    /// A button release that the GUI did not take.
    virtual bool mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID id) { return true; }

protected:
    // Listeners are owned and deleted as what they are (sub-states, the director), never through this
    // interface.
    ~InputListener() = default;
};
