#pragma once

#include "gui/GUIScene.h"
#include "gui/GUISceneFactory.h"

#include <OISKeyboard.h>

#include <functional>
#include <string>
#include <vector>

/// What happened to the probe screens of a test, in order ("key:A", "close:B", "delete:B", ...).
using EventLog = std::vector<std::string>;

/// A screen for the GUI's own tests: it records every call into it and runs what a test hangs on its hooks.
class ProbeScene : public GUIScene
{
public:
    /// A screen without widgets.
    ProbeScene(std::string name, int type, EventLog& log)
        : GUIScene(static_cast<MyGUI::Widget*>(nullptr), 1280, 720), name(std::move(name)), type(type), log(log)
    {
    }

    /// A screen over a layout it loads.
    ProbeScene(std::string name, int type, EventLog& log, const std::string& layout)
        : GUIScene(layout, 1280, 720), name(std::move(name)), type(type), log(log)
    {
    }

    /// A panel over a window of a layout another screen loaded.
    ProbeScene(std::string name, int type, EventLog& log, MyGUI::Widget* mainWidget)
        : GUIScene(mainWidget, 1280, 720), name(std::move(name)), type(type), log(log)
    {
    }

    ~ProbeScene() override
    {
        log.push_back("delete:" + name);
        if (deleted != nullptr)
            *deleted = true;
    }

    void show(const std::string& argument) override { log.push_back("show:" + name + ":" + argument); }
    void hide() override { log.push_back("hide:" + name); }
    void notify(const std::string& message) override
    {
        log.push_back("notify:" + name + ":" + message);
        if (onNotify)
            onNotify(message);
    }
    void update() override
    {
        log.push_back("update:" + name);
        if (onUpdate)
            onUpdate();
    }
    int getType() override { return type; }
    void keyPressed(const OIS::KeyEvent& event) override
    {
        log.push_back("key:" + name);
        if (onKey)
            onKey(event);
    }
    void keyReleased(const OIS::KeyEvent& event) override { log.push_back("release:" + name); }
    void onClose() override { log.push_back("close:" + name); }

    /// The base fade as a screen's update runs it: a step when one is due.
    void runFade()
    {
        if (stepDue())
            fadeStep();
    }

    using GUIScene::endAnimation;
    using GUIScene::startFade;
    using GUIScene::stepDue;

    void setFade(MyGUI::Widget* widget, float startAlpha, bool fadingIn)
    {
        fadeWidget = widget;
        alpha = startAlpha;
        fadeIn = fadingIn;
        animState = 3;
    }

    std::string name;
    int type;
    EventLog& log;
    std::function<void()> onUpdate;
    std::function<void(const OIS::KeyEvent&)> onKey;
    std::function<void(const std::string&)> onNotify;
    /// Set to true by the destructor, when given.
    bool* deleted = nullptr;
};

/// Makes one kind of probe screen; counts what it made.
class ProbeFactory : public GUISceneFactory
{
public:
    explicit ProbeFactory(std::function<GUIScene*(int, int)> make) : make(std::move(make)) {}

    GUIScene* create(int width, int height) override
    {
        ++made;
        lastWidth = width;
        lastHeight = height;
        return make(width, height);
    }

    std::function<GUIScene*(int, int)> make;
    int made = 0;
    int lastWidth = 0;
    int lastHeight = 0;
};
