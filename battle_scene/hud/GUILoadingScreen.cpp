/*
 * Builds the battle's loading screen on the game's LoadScene. open creates the scene and pushes
 * this object onto the input listener stack. showMap and showProgress look the scene up by type on
 * every call and write into it. setFinished marks loading done both here and on the scene, and
 * continueRequested reports either a key caught here or the scene's own request. close undoes
 * open, and the destructor runs it too, so the listener is popped and the scene destroyed even
 * when nobody closed the screen.
 */
#include "battle_scene/hud/GUILoadingScreen.h"

#include "core/Core.h"
#include "gui/GUISLWindow.h"
#include "gui/GUISystem.h"
#include "gui/InputControl.h"
#include "gui/LoadScene.h"

#include <MyGUI_ProgressBar.h>
#include <OgreRoot.h>

namespace
{
    // Null when no core exists, so open and close then leave the listener stack alone.
    InputControl* inputControl() { return Core::exists() ? Core::getSingleton().inputControl : nullptr; }
}

GUILoadingScreen::GUILoadingScreen() { setCurrent(this); }

GUILoadingScreen::~GUILoadingScreen()
{
    close();
    if (getCurrent() == this)
        setCurrent(nullptr);
}

LoadScene* GUILoadingScreen::scene()
{
    if (!GUISystem::exists())
        return nullptr;
    return dynamic_cast<LoadScene*>(GUISystem::getSingleton().findScene(LoadScene::SceneType));
}

void GUILoadingScreen::open()
{
    finished = false;
    continueKey = false;
    if (GUISystem::exists())
        GUISystem::getSingleton().createScene(LoadScene::SceneType);
    // listening keeps a second open without a close from pushing this listener twice.
    if (InputControl* input = inputControl(); input != nullptr && !listening)
    {
        input->pushListener(this);
        listening = true;
    }
}

void GUILoadingScreen::showMap(const std::string& backgroundTexture, const std::string& name,
                               const std::string& infoKey)
{
    if (LoadScene* screen = scene())
    {
        screen->setBackgroundImage(backgroundTexture);
        screen->setMapName(name);
        screen->setMapInfo(infoKey);
    }
}

void GUILoadingScreen::showProgress(int percent, const std::string& text)
{
    if (LoadScene* screen = scene())
    {
        // A negative percent is clamped to 0 before the cast; -5 would otherwise wrap to a huge
        // size_t.
        screen->getLoadProgress()->setProgressPosition(static_cast<size_t>(percent < 0 ? 0 : percent));
        screen->setLoadText(text);
    }
}

void GUILoadingScreen::renderNow()
{
    // Draws one frame at once with zero elapsed time; without an Ogre root nothing is drawn.
    if (Ogre::Root* root = Ogre::Root::getSingletonPtr())
        root->renderOneFrame(0.0f);
}

void GUILoadingScreen::setFinished()
{
    finished = true;
    if (LoadScene* screen = scene())
        screen->loadFinished = true;
}

bool GUILoadingScreen::continueRequested()
{
    if (continueKey)
        return true;
    LoadScene* screen = scene();
    return screen != nullptr && screen->continueRequested;
}

void GUILoadingScreen::close()
{
    if (listening)
    {
        // Cleared before the pop, so a second close does nothing to the stack.
        listening = false;
        if (InputControl* input = inputControl())
            input->popListener(this);
    }
    if (GUISystem::exists())
        GUISystem::getSingleton().destroyScene(LoadScene::SceneType);
    // Reset so that a later open starts with no finished flag and no leftover key press.
    finished = false;
    continueKey = false;
}

bool GUILoadingScreen::keyPressed(const OIS::KeyEvent&)
{
    // A key read while the save/load window is over the screen belongs to that window.
    if (finished && !(GUISystem::exists() && GUISystem::getSingleton().findScene(GUISLWindow::SceneType)))
        continueKey = true;
    // True for every key, whether or not it counted as a request to go on.
    return true;
}
