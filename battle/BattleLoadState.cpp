/*
 * Drives a battle's loading one step per update: step runs from 0 to 4, then stays at WaitingStep.
 * Each step reports its progress on the loading screen while this loader holds it open. Every
 * access to the screen goes through loadScene, so a screen that was closed or has gone is skipped.
 * Once the player asks to go on, handOver does one of two things. It replaces the loader on the
 * battle's stack with deployment or the turn rotation, or, after a failed map, it resets the
 * script system and returns to the menu.
 */
#include "battle/BattleLoadState.h"

#include "battle/BattleControlState.h"
#include "battle/BattleHud.h"
#include "battle/BattleLoadingScreen.h"
#include "battle/BattleState.h"
#include "battle/DeploymentFactory.h"
#include "battle/MapLoader.h"
#include "battle/MapScene.h"
#include "core/DataLib.h"
#include "core/GameLog.h"
#include "core/ScriptSystem.h"
#include "core/StringTable.h"
#include "states/GameState.h"
#include "states/GameStateManager.h"

namespace
{
    // The game-data branch where the loaded map keeps its background, name and description.
    const std::string mapData = "GameData/BattleData/MapData/";

    // The text starts empty, so an entry that getString does not fill comes back as an empty
    // string.
    std::string mapText(const char* name)
    {
        std::string text;
        DataLib::getSingleton().getString(mapData + name, text);
        return text;
    }
}

BattleLoadState::BattleLoadState(const std::string& argument)
    : isNew(argument != SavedBattle), mapFile(argument)
{
    if (BattleLoadingScreen* screen = BattleLoadingScreen::getCurrent())
    {
        screenOpen = true;
        screen->open();
    }
}

BattleLoadState::~BattleLoadState() { closeScreen(); }

BattleLoadingScreen* BattleLoadState::loadScene() const
{
    return screenOpen ? BattleLoadingScreen::getCurrent() : nullptr;
}

void BattleLoadState::closeScreen()
{
    BattleLoadingScreen* screen = loadScene();
    // screenOpen is cleared before close(), so loadScene returns null from then on and a second
    // call (the destructor's) does nothing.
    screenOpen = false;
    if (screen != nullptr)
        screen->close();
}

void BattleLoadState::showProgress(int percent, const char* textKey)
{
    if (BattleLoadingScreen* screen = loadScene())
        screen->showProgress(percent, StringTable::getSingleton().getString(textKey));
}

bool BattleLoadState::loadMap()
{
    // A new battle loads mapFile; a continued one rebuilds the map instead. Either failing skips
    // the map texts and the progress.
    if (!(isNew ? LoadBattleMap(mapFile) : RebuildBattleMap()))
        return false;
    if (BattleLoadingScreen* screen = loadScene())
        screen->showMap(mapText("MapLoadBG"), mapText("MapName"), mapText("MapInfo"));
    showProgress(0, "LoadingTerrain");
    return true;
}

void BattleLoadState::update(int)
{
    switch (step)
    {
    case 0:
        // The step moves on before the map loads, so a failure can overwrite it with WaitingStep
        // and skip the remaining steps.
        step = 1;
        if (!loadMap())
        {
            // The battle cannot be played: the player reads why and goes back to the main menu.
            failed = true;
            step = WaitingStep;
            GameLog::critical("The battle \"" + mapFile + "\" could not be loaded.");
            showProgress(0, "LoadingFailed");
            if (BattleLoadingScreen* screen = loadScene())
                screen->setFinished();
        }
        break;
    case 1:
        // Forces a frame so the map and its progress show before the long object and squad loads
        // begin.
        if (BattleLoadingScreen* screen = loadScene())
            screen->renderNow();
        step = 2;
        showProgress(25, "LoadingMapObject");
        break;
    case 2:
        LoadMapObjects();
        step = 3;
        showProgress(50, "LoadingUnit");
        break;
    case 3:
        LoadBattleSquads(isNew);
        step = 4;
        showProgress(75, "CreatingGrid");
        break;
    case 4:
        // Only a new battle runs the map's set-up script.
        if (isNew)
            StartBattleScript();
        if (MapScene* scene = MapScene::getCurrent())
            scene->buildGrid();
        if (BattleHud* hud = BattleHud::getCurrent(); hud != nullptr && owner != nullptr)
            hud->openHud(*owner);
        step = WaitingStep;
        showProgress(100, "Finish");
        if (BattleLoadingScreen* screen = loadScene())
            screen->setFinished();
        break;
    default:
        // With no screen the loader hands over at once; otherwise it waits for the player's
        // request. A failed load also waits here before it leaves for the menu.
        if (BattleLoadingScreen* screen = loadScene(); screen == nullptr || screen->continueRequested())
            handOver();
        break;
    }
}

void BattleLoadState::handOver()
{
    if (failed)
    {
        closeScreen();
        // The chapter that started this battle must not go on under the main menu: its statements after
        // "BattleState" could switch the game's state from there.
        if (ScriptSystem::exists())
            ScriptSystem::getSingleton().reset();
        // Held back by the frame's guard until the battle's update has returned.
        GameStateManager::getSingleton().changeState("", GameState::Menu);
        return;
    }
    SubBattleState* next = nullptr;
    if (!isNew)
        next = new BattleControlState(false);
    else if (DeploymentFactory* deployments = DeploymentFactory::getCurrent())
        next = deployments->makeDeployment();
    // Without a deployment maker, or with one that makes nothing, the loader stays in place and
    // tries again every frame, logging only the first time.
    if (next == nullptr)
    {
        if (!reportedNoDeployment)
            GameLog::critical("The player's squads cannot be deployed: the battle waits on its loading screen.");
        reportedNoDeployment = true;
        return;
    }
    closeScreen();
    // Deletes this loader.
    if (owner != nullptr)
        owner->replaceTopSubState(next);
    else
        delete next;
}
