/*
 * Routes OIS input: the GUI sees each event first, and the top listener on the stack gets key
 * presses and button events only when the GUI did not take them. Mouse moves reach both, and key
 * releases reach the GUI alone. Every handler returns true whatever the GUI or listener answered.
 */
#include "gui/InputControl.h"

#include "core/GameLog.h"
#include "gui/InputListener.h"
#include "gui/GUISystem.h"

#include <OgreOverlay.h>

#include <algorithm>

// Until setGUISystem is called, every event counts as not taken and goes straight to the top
// listener.
InputControl::InputControl() : guiSystem(nullptr), debugOverlay(nullptr) {}

void InputControl::pushListener(InputListener* listener)
{
    listeners.push_back(listener);
}

void InputControl::popListener(InputListener* listener)
{
    // Searching from the back finds the last entry: with a stack [A, B, A], popping A removes the
    // third entry and keeps the first.
    const auto found = std::find(listeners.rbegin(), listeners.rend(), listener);
    if (found == listeners.rend())
    {
        GameLog::normal("InputControl: a listener that is not on the stack asked to be removed");
        return;
    }
    // std::next(found).base() is the forward iterator to the same element the reverse iterator
    // points at.
    listeners.erase(std::next(found).base());
}

InputListener* InputControl::top() const
{
    // With an empty stack, events the GUI does not take are dropped.
    return listeners.empty() ? nullptr : listeners.back();
}

bool InputControl::keyPressed(const OIS::KeyEvent& event)
{
    // F12 belongs to the overlay before anything else sees it, and then goes on like any other key.
    if (event.key == OIS::KC_F12 && debugOverlay != nullptr)
    {
        if (debugOverlay->isVisible())
            debugOverlay->hide();
        else
            debugOverlay->show();
    }
    const bool taken = guiSystem != nullptr && guiSystem->keyPressed(event);
    if (!taken)
    {
        if (InputListener* listener = top())
            listener->keyPressed(event);
    }
    return true;
}

bool InputControl::keyReleased(const OIS::KeyEvent& event)
{
    // The GUI's answer is ignored: no listener gets a release.
    if (guiSystem != nullptr)
        guiSystem->keyReleased(event);
    return true;
}

bool InputControl::mouseMoved(const OIS::MouseEvent& event)
{
    if (guiSystem != nullptr)
        guiSystem->mouseMoved(event);
    // The battle scrolls and hovers cells even with the pointer over the HUD.
    if (InputListener* listener = top())
        listener->mouseMoved(event);
    return true;
}

bool InputControl::mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID id)
{
    const bool taken = guiSystem != nullptr && guiSystem->mousePressed(event, id);
    if (!taken)
    {
        if (InputListener* listener = top())
            listener->mousePressed(event, id);
    }
    return true;
}

bool InputControl::mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID id)
{
    const bool taken = guiSystem != nullptr && guiSystem->mouseReleased(event, id);
    if (!taken)
    {
        if (InputListener* listener = top())
            listener->mouseReleased(event, id);
    }
    return true;
}
