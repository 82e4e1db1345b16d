#pragma once

#include "gui/ScreenTimer.h"

#include <MyGUI_Widget.h>

#include <string>

namespace OIS
{
    class KeyEvent;
}

/// Base of every screen: a MyGUI layout loaded by name (or, for a battle HUD panel, a window of a layout
/// that another screen loaded), a typed widget lookup and the timed alpha fade that reports its end with
/// "FadeOver".
///
/// Lifetime, for screens opened through GUISystem:
/// - GUISystem::destroyScene takes the screen out of the open list at once and calls onClose(); the
///   destructor runs right after, or, when the screen's own code is still running (its update, its key
///   handler, a click delegate of one of its widgets, its notify), as soon as that code has returned.
/// - So anything that must happen at the moment the screen is closed (handing a save/load window back to
///   itself, fading the music out before the next game state starts) belongs in onClose(), and the
///   destructor only frees.
/// - GUISystem marks a screen's code as running around its update, its key handlers and MyGUI input that
///   reaches its widgets (click delegates), and fadeStep does around "FadeOver". Code that may close its
///   own screen and is called some other way (a notify that other screens send, a MyGUI controller event)
///   holds a SceneBusyGuard on the screen while it runs.
class GUIScene
{
public:
    /// Loads layoutName through MyGUI's layout manager (no name prefix, no parent) and keeps its root
    /// widgets; width and height are the render window's size.
    GUIScene(const std::string& layoutName, int width, int height);

    /// A panel over a window of a layout that is already loaded: nothing is loaded, widget lookups search
    /// below mainWidget, and the destructor unloads nothing.
    GUIScene(MyGUI::Widget* mainWidget, int width, int height);

    /// Unloads the layout this screen loaded.
    virtual ~GUIScene();

    GUIScene(const GUIScene&) = delete;
    GUIScene& operator=(const GUIScene&) = delete;

    virtual void show(const std::string& argument) = 0;
    virtual void hide() = 0;
    /// Messages between screens ("FadeOver", "Return", "LoadSelect", "LoadComplete"); ignored by default.
    virtual void notify(const std::string& message);
    /// Runs each frame while this is GUISystem's active screen, and while keepsMoving() says so.
    virtual void update() = 0;
    virtual int getType() = 0;
    /// Every key press and release reaches every open screen before MyGUI sees it; ignored by default.
    virtual void keyPressed(const OIS::KeyEvent& event);
    virtual void keyReleased(const OIS::KeyEvent& event);

    /// True while the screen has work that must go on each frame whatever screen holds the active slot;
    /// GUISystem then updates it besides the active screen. By default: while its base fade runs, so that a
    /// screen that another one pushed out of the active slot halfway through a fade still finishes it.
    virtual bool keepsMoving() const;

    /// Runs once when GUISystem closes the screen (destroyScene or shutdown), before it is freed; see the
    /// class comment. Does nothing by default.
    virtual void onClose();

    /// The widget called name, of MyGUI type T or a subclass of it. Throws MyGUI's exception (also written
    /// to MyGUI's log) when there is none or when it has another type; widget is null then.
    template <class T>
    void getWidget(T*& widget, const std::string& name) const
    {
        widget = nullptr;
        MyGUI::Widget* found = findNamedWidget(name);
        if (found == nullptr)
            throwWidgetNotFound(name);
        if (!found->isType<T>())
            throwWidgetCastError(T::getClassTypeName(), found);
        widget = static_cast<T*>(found);
    }

    /// One step of the base fade: alpha moves by 0.01 toward the fade's direction on fadeWidget. Past 1
    /// (fading in) or below 0 (fading out, which also hides the widget) the fade ends: no animation, this
    /// screen no longer active, and this screen is sent "FadeOver".
    void fadeStep();

    int getAnimState() const { return animState; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    const std::string& getLayoutName() const { return layoutName; }
    const MyGUI::VectorWidgetPtr& getRootWidgets() const { return rootWidgets; }
    MyGUI::Widget* getMainWidget() const { return mainWidget; }
    float getInterval() const { return interval; }
    float getAlpha() const { return alpha; }
    bool isFadingIn() const { return fadeIn; }
    MyGUI::Widget* getFadeWidget() const { return fadeWidget; }

protected:
    /// Begins the base fade on widget from startAlpha, one step every stepMilliseconds, and makes this the
    /// active screen so that its update runs. The widget itself is not touched until the first step.
    void startFade(MyGUI::Widget* widget, float startAlpha, bool fadingIn, float stepMilliseconds);

    /// True, and the timer reset, when a timed animation runs (interval not 0) and interval milliseconds
    /// have passed since the timer was last reset. Screens call it at the top of their update.
    bool stepDue();

    /// Ends whatever animation runs: animState and interval 0, and this screen no longer active (another
    /// screen that holds the active slot keeps it).
    void endAnimation();

    /// 0 idle, 3 while the base fade runs; screens use other values for animations of their own.
    int animState;
    int width;
    int height;
    MyGUI::VectorWidgetPtr rootWidgets;
    MyGUI::Widget* mainWidget;
    std::string layoutName;
    ScreenTimer timer;
    /// Milliseconds between two animation steps; 0 means no timed animation.
    float interval;
    float alpha;
    bool fadeIn;
    MyGUI::Widget* fadeWidget;

private:
    friend class GUISystem;
    friend class SceneBusyGuard;

    MyGUI::Widget* findNamedWidget(const std::string& name) const;
    [[noreturn]] void throwWidgetNotFound(const std::string& name) const;
    [[noreturn]] void throwWidgetCastError(const std::string& wantedType, MyGUI::Widget* found) const;

    /// How many calls into this screen's own code are running; GUISystem frees a closed screen only at 0.
    int busyDepth = 0;
    /// Tells this screen from a later one that reuses its address (GUISystem's walks over open screens).
    unsigned long serial = 0;
};
