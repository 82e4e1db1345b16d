#pragma once

#include <OISKeyboard.h>
#include <OISMouse.h>

#include <vector>

namespace Ogre
{
    class Overlay;
}

class GUISystem;
class InputListener;

/// Receives every keyboard and mouse event from OIS and routes it: F12 toggles the statistics overlay,
/// then the GUI (its open screens and MyGUI) sees the event, and what the GUI does not take goes to the top
/// of a stack of game input listeners. Mouse moves always reach the top listener; key releases never do.
class InputControl : public OIS::KeyListener, public OIS::MouseListener
{
public:
    InputControl();

    void setGUISystem(GUISystem* guiSystem) { this->guiSystem = guiSystem; }
    /// The overlay F12 shows and hides; none when null.
    void setDebugOverlay(Ogre::Overlay* overlay) { debugOverlay = overlay; }

    void pushListener(InputListener* listener);
    /// Removes listener's own entry (the last one, if it was pushed more than once), wherever it is in the
    /// stack, so a listener destroyed out of order never leaves a dangling entry behind. In last-in,
    /// first-out use this is the top. Nothing happens when listener is not on the stack.
    void popListener(InputListener* listener);
    /// The stack, bottom first.
    const std::vector<InputListener*>& getListeners() const { return listeners; }

    bool keyPressed(const OIS::KeyEvent& event) override;
    bool keyReleased(const OIS::KeyEvent& event) override;
    bool mouseMoved(const OIS::MouseEvent& event) override;
    bool mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID id) override;
    bool mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID id) override;

private:
    InputListener* top() const;

    GUISystem* guiSystem;
    Ogre::Overlay* debugOverlay;
    std::vector<InputListener*> listeners;
};
