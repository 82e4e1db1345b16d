#include "gui/GUIScene.h"

#include "gui/GUISystem.h"
#include "gui/SceneBusyGuard.h"

#include <MyGUI_Diagnostic.h>
#include <MyGUI_LayoutManager.h>

namespace
{
    unsigned long nextSerial = 0;

    // The lookup errors carry the line numbers that crash reports have always shown for them.
    constexpr long castErrorLine = 91;
    constexpr long notFoundErrorLine = 96;

    [[noreturn]] void raise(const std::string& text, long line)
    {
        // As MyGUI's own checks do: the text goes to MyGUI's log first, then travels in the exception.
        MYGUI_LOG(Critical, text);
        throw MyGUI::Exception(text + "\n", "MyGUI", "GUIScene.h", line);
    }
}

GUIScene::GUIScene(const std::string& layoutName, int width, int height)
    : animState(0), width(width), height(height), mainWidget(nullptr), layoutName(layoutName), interval(0.0f),
      alpha(0.0f), fadeIn(false), fadeWidget(nullptr), serial(++nextSerial)
{
    rootWidgets = MyGUI::LayoutManager::getInstance().loadLayout(layoutName);
}

GUIScene::GUIScene(MyGUI::Widget* mainWidget, int width, int height)
    : animState(0), width(width), height(height), mainWidget(mainWidget), interval(0.0f), alpha(0.0f),
      fadeIn(false), fadeWidget(nullptr), serial(++nextSerial)
{
}

GUIScene::~GUIScene()
{
    if (mainWidget == nullptr && !rootWidgets.empty())
        MyGUI::LayoutManager::getInstance().unloadLayout(rootWidgets);
}

void GUIScene::notify(const std::string& message) {}

void GUIScene::keyPressed(const OIS::KeyEvent& event) {}

void GUIScene::keyReleased(const OIS::KeyEvent& event) {}

void GUIScene::onClose() {}

bool GUIScene::keepsMoving() const { return animState == 3 && interval != 0.0f; }

MyGUI::Widget* GUIScene::findNamedWidget(const std::string& name) const
{
    if (mainWidget != nullptr)
        return mainWidget->findWidget(name);
    for (MyGUI::Widget* root : rootWidgets)
    {
        if (MyGUI::Widget* found = root->findWidget(name))
            return found;
    }
    return nullptr;
}

void GUIScene::throwWidgetNotFound(const std::string& name) const
{
    raise("widget name '" + name + "' in layout '" + layoutName + "' not found.", notFoundErrorLine);
}

void GUIScene::throwWidgetCastError(const std::string& wantedType, MyGUI::Widget* found) const
{
    raise("Error cast : dest type = '" + wantedType + "' source name = '" + found->getName() + "' source type = '" +
              found->getTypeName() + "' in layout '" + layoutName + "'",
          castErrorLine);
}

void GUIScene::fadeStep()
{
    // "FadeOver" may make this screen close itself; it is freed only after this step has returned.
    SceneBusyGuard busy(this);
    // Single precision on purpose: 0.01f steps take exactly 101 steps from one end to past the other.
    if (fadeIn)
    {
        const float next = alpha + 0.01f;
        if (next > 1.0f)
        {
            endAnimation();
            notify("FadeOver");
            return;
        }
        alpha = next;
    }
    else
    {
        const float next = alpha - 0.01f;
        if (next < 0.0f)
        {
            if (fadeWidget != nullptr)
                fadeWidget->setVisible(false);
            endAnimation();
            notify("FadeOver");
            return;
        }
        alpha = next;
    }
    if (fadeWidget != nullptr)
        fadeWidget->setAlpha(alpha);
}

void GUIScene::startFade(MyGUI::Widget* widget, float startAlpha, bool fadingIn, float stepMilliseconds)
{
    fadeWidget = widget;
    alpha = startAlpha;
    fadeIn = fadingIn;
    interval = stepMilliseconds;
    animState = 3;
    timer.reset();
    GUISystem::getSingleton().setActiveScene(getType());
}

bool GUIScene::stepDue()
{
    if (interval == 0.0f || static_cast<float>(timer.getMilliseconds()) < interval)
        return false;
    timer.reset();
    return true;
}

void GUIScene::endAnimation()
{
    animState = 0;
    interval = 0.0f;
    // Only this screen's own turn ends: a screen that took the slot during the fade keeps it.
    GUISystem& gui = GUISystem::getSingleton();
    if (gui.getActiveScene() == this)
        gui.clearActiveScene();
}
