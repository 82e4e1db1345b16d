#include "battle_scene/figures/GUIBillBoardManager.h"

#include "battle_scene/figures/BillBoardLayout.h"
#include "core/Core.h"

#include <MyGUI_Gui.h>
#include <OgreCamera.h>
#include <OgreRenderWindow.h>
#include <OgreViewport.h>

#include <algorithm>

namespace
{
    // The game's window; before it exists (tests that build the battle without starting the game) the
    // camera's viewport stands in for it.
    void windowSize(Ogre::Camera* camera, int& width, int& height)
    {
        width = 1280;
        height = 720;
        if (Core::exists() && Core::getSingleton().renderWindow != nullptr)
        {
            width = static_cast<int>(Core::getSingleton().renderWindow->getWidth());
            height = static_cast<int>(Core::getSingleton().renderWindow->getHeight());
        }
        else if (camera != nullptr && camera->getViewport() != nullptr)
        {
            width = camera->getViewport()->getActualWidth();
            height = camera->getViewport()->getActualHeight();
        }
    }
}

GUIBillBoardManager::GUIBillBoardManager(Ogre::Camera* camera) : camera(camera), windowWidth(0), windowHeight(0)
{
    windowSize(camera, windowWidth, windowHeight);
}

GUIBillBoardManager::~GUIBillBoardManager()
{
    // After the game's shutdown the GUI that held the billboards' widgets is gone, and so is what they were:
    // a billboard deleted now would reach into it.
    if (MyGUI::Gui::getInstancePtr() == nullptr)
        for (std::unique_ptr<GUIBillBoard>& billboard : billboards)
            billboard.release();
}

void GUIBillBoardManager::update(int elapsedMs)
{
    if (billboards.empty())
        return;
    const Ogre::Matrix4 screen = BillBoardLayout::screenMatrix(camera->getProjectionMatrix(), camera->getViewMatrix());
    for (const std::unique_ptr<GUIBillBoard>& billboard : billboards)
    {
        const Ogre::Vector2 corner =
            BillBoardLayout::corner(screen, billboard->getWorldPosition(), windowWidth, windowHeight);
        if (BillBoardLayout::onScreen(corner, windowWidth, windowHeight))
        {
            billboard->show("");
            billboard->fadeNearEdges(corner.y, windowHeight - corner.y, corner.x, windowWidth - corner.x);
            billboard->setScreenPosition(corner.x, corner.y, elapsedMs);
        }
        else
        {
            billboard->hide();
        }
    }
}

void GUIBillBoardManager::remove(GUIBillBoard* billboard)
{
    auto found = std::find_if(billboards.begin(), billboards.end(),
                              [billboard](const std::unique_ptr<GUIBillBoard>& kept) { return kept.get() == billboard; });
    if (found != billboards.end())
        billboards.erase(found);
}
