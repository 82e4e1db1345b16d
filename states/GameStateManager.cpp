#include "states/GameStateManager.h"

#include "core/DataLib.h"
#include "core/GameLog.h"
#include "core/ScriptSystem.h"
#include "states/GameState.h"
#include "states/GameStateChangeGuard.h"
#include "states/SavedGame.h"
#include "states/StateScriptLibrary.h"

#include <tinyxml.h>

namespace
{
    /// The argument with which a loaded game enters its state: it tells the state to resume.
    const char* const LoadedGameArgument = "save.xml";
}

GameStateManager::GameStateManager()
{
    if (ScriptSystem::exists())
        StateScriptLibrary::registerLibrary(ScriptSystem::getSingleton().getLuaState());
}

GameStateManager::~GameStateManager() { shutDown(); }

void GameStateManager::shutDown()
{
    shutting = true;
    pending = false;
    // Still the current state while its destructor runs, as during a change.
    delete current;
    current = nullptr;
}

void GameStateManager::registerFactory(int type, StateFactory factory)
{
    if (factory)
        factories[type] = std::move(factory);
    else
        factories.erase(type);
}

bool GameStateManager::hasFactory(int type) const { return factories.count(type) != 0; }

GameState* GameStateManager::createState(int type) const
{
    const auto found = factories.find(type);
    return found == factories.end() ? nullptr : found->second();
}

std::string GameStateManager::whyCannotEnter(int type) const
{
    if (shutting)
        return "the game is ending";
    if (!hasFactory(type))
        return "there is no such state";
    return {};
}

bool GameStateManager::canEnter(int type) const { return whyCannotEnter(type).empty(); }

void GameStateManager::changeState(const std::string& argument, int type)
{
    // Checked before anything is left: a change to nowhere would delete the running state and leave none.
    const std::string problem = whyCannotEnter(type);
    if (!problem.empty())
    {
        const std::string change = "game state type " + std::to_string(type) + " with \"" + argument + "\"";
        // What the ending program's destructors ask for is expected, and only noted.
        if (shutting)
            GameLog::normal("The game is ending: the change to " + change + " is dropped");
        else
            GameLog::critical("Cannot change to " + change + ": " + problem + "; the game stays where it is");
        return;
    }
    pending = true;
    pendingArgument = argument;
    pendingType = type;
    if (holds == 0)
        carryOutPending();
}

void GameStateManager::carryOutPending()
{
    // Held while the change runs: a change that the old state's exit or the new state's enter asks for waits
    // until this one is complete, and then follows.
    GameStateChangeGuard guard(*this);
    while (pending)
    {
        pending = false;
        ++changeCount;
        const std::string argument = pendingArgument;
        const int type = pendingType;
        if (current != nullptr)
        {
            current->exit();
            delete current;
            current = nullptr;
        }
        current = createState(type);
        if (current != nullptr)
            current->enter(argument);
    }
}

void GameStateManager::holdChanges() { ++holds; }

void GameStateManager::releaseChanges()
{
    if (holds == 0)
        return;
    if (--holds == 0 && pending)
        carryOutPending();
}

void GameStateManager::updateCurrentState(unsigned long elapsedMs)
{
    GameStateChangeGuard guard(*this);
    if (current != nullptr)
        current->update(elapsedMs);
}

bool GameStateManager::canSave() const { return !pending && (current == nullptr || current->canSave()); }

bool GameStateManager::save(const std::string& file)
{
    // A save from the middle of something would load back into a game that cannot go on from it.
    if (!canSave())
    {
        GameLog::critical("The game is not saved into " + file +
                          ": it is in the middle of something that a load could not take up again");
        return false;
    }
    return DataLib::getSingleton().saveGameData(file);
}

bool GameStateManager::load(const std::string& file)
{
    // Read and judged apart from the running game first: a file that cannot resume a game must not replace
    // the data of the one being played. Nor may one whose state cannot be entered now: the change would be
    // dropped after the data was replaced, and the running state would play on over the loaded game's data.
    SavedGame saved = SavedGame::read(file);
    const int type = saved.getStateType();
    if (!saved.isResumable() || !canEnter(type))
    {
        const std::string problem = !saved.isResumable() ? saved.getProblem()
                                                         : "the game state it resumes (type " + std::to_string(type) +
                                                               ") cannot be entered: " + whyCannotEnter(type);
        GameLog::critical("Cannot load the saved game " + file + ": " + problem + "; the game goes on as it was");
        return false;
    }
    DataLib::getSingleton().replace(DataLib::GameData, saved.takeDocument());
    ScriptSystem::getSingleton().reset();
    changeState(LoadedGameArgument, type);
    return true;
}
