/*
 * Runs the story state. On enter it opens the stage screen. A chapter script is passed to the
 * script system, while a loaded save hands the already open load window to the stage through a
 * callback the screens register. The callback lives in a function-local static, so
 * setLoadWindowHandover works before any state exists. Exit destroys the stage, and update does
 * nothing.
 */
#include "states/AVGState.h"

#include "core/DataLib.h"
#include "core/GameLog.h"
#include "core/ScriptSystem.h"
#include "gui/GUIScene.h"
#include "gui/GUISystem.h"

#include <algorithm>

namespace
{
    constexpr int StageScene = 1;
    constexpr int LoadWindowScene = 6;

    // A function-local static is built on first use, so setting it at start-up does not depend on
    // the order of static initialisation across files.
    AVGState::LoadWindowHandover& loadWindowHandover()
    {
        static AVGState::LoadWindowHandover handover;
        return handover;
    }
}

void AVGState::setLoadWindowHandover(LoadWindowHandover handover) { loadWindowHandover() = std::move(handover); }

void AVGState::enter(const std::string& argument)
{
    // The data store's rule: a text split at "." has two parts exactly when it holds one dot.
    if (std::count(argument.begin(), argument.end(), '.') == 1)
    {
        GUISystem& gui = GUISystem::getSingleton();
        GUIScene* stage = gui.createScene(StageScene);
        if (stage != nullptr)
            stage->show("");
        else
            GameLog::critical("The story stage cannot be shown: no screen of type 1 is registered");

        // With exactly one dot, find returns its position: "chapter1.lua" yields "lua".
        const std::string extension = argument.substr(argument.find('.') + 1);
        if (extension == "lua")
            ScriptSystem::getSingleton().loadScript(argument, 0);
        else if (extension == "xml")
        {
            GUIScene* loadWindow = gui.findScene(LoadWindowScene);
            // The handover runs only when the load window (scene 6), the stage and a registered
            // callback all exist; otherwise the window keeps its opener.
            if (loadWindow != nullptr && stage != nullptr && loadWindowHandover())
                loadWindowHandover()(loadWindow, stage);
        }
    }

    // Runs for every argument, even when no stage opened.
    DataLib& data = DataLib::getSingleton();
    data.setString("GameData/StoryData/GameState", std::string("AVG"), true);
    data.remove("GameData/BattleData");
}

void AVGState::exit() { GUISystem::getSingleton().destroyScene(StageScene); }

void AVGState::update(unsigned long) {}
