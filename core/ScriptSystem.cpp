#include "core/ScriptSystem.h"

#include "core/DataLib.h"
#include "core/GameLog.h"

#include <OgreException.h>
#include <OgreResourceGroupManager.h>
#include <lua.hpp>

#include <strings.h>

#include <algorithm>
#include <new>
#include <sstream>

namespace
{
    const char* const scriptNamePath = "GameData/StoryData/ScriptName";
    const char* const scriptLinePath = "GameData/StoryData/ScriptLine";

    std::string errorText(lua_State* state, int index)
    {
        size_t length = 0;
        if (const char* text = lua_tolstring(state, index, &length))
            return length > 0 ? std::string(text, length) : std::string("(empty error message)");
        return std::string("(error object is a ") + luaL_typename(state, index) + " value)";
    }

    // The two C functions below run inside protected calls and use the Lua API alone, so no C++ exception
    // can start in them; the library functions that the Lua code they call reaches are behind the barrier.

    // Message handler of script-function calls: the error text plus where the script was when it failed.
    int traceback(lua_State* state)
    {
        if (!lua_isstring(state, 1))
            return 1;
        lua_getfield(state, LUA_GLOBALSINDEX, "debug");
        if (!lua_istable(state, -1))
        {
            lua_pop(state, 1);
            return 1;
        }
        lua_getfield(state, -1, "traceback");
        if (!lua_isfunction(state, -1))
        {
            lua_pop(state, 2);
            return 1;
        }
        lua_pushvalue(state, 1);
        lua_pushinteger(state, 2);
        lua_call(state, 2, 1);
        return 1;
    }

    // Looks the global up inside the protected call too: a metatable on the globals could raise there.
    int callGlobal(lua_State* state)
    {
        lua_getfield(state, LUA_GLOBALSINDEX, lua_tostring(state, 1));
        lua_call(state, 0, 0);
        return 0;
    }

    // The line of a statement's first character that is not blank; the statement's text begins at line.
    int firstCodeLine(const std::string& statement, int line)
    {
        for (const char c : statement)
        {
            if (c == '\n')
                ++line;
            else if (c != ' ' && c != '\t' && c != '\r')
                break;
        }
        return line;
    }

    // Lua calls it from its own C code, which no C++ exception may cross.
    int panic(lua_State* state) noexcept
    {
        try
        {
            GameLog::critical("Unprotected Lua error: " + errorText(state, -1));
        }
        catch (...)
        {
        }
        return 0; // Lua ends the program after this
    }

    // Restores the call stacks to their depth before a script-function call, whatever happened inside it
    // (an inner reset may already have emptied them: then there is nothing to pop).
    class StackRestorer
    {
    public:
        StackRestorer(std::vector<std::string>& contexts, std::vector<std::string>& files)
            : contexts(contexts), files(files), contextDepth(contexts.size()), fileDepth(files.size())
        {
        }
        ~StackRestorer()
        {
            if (files.size() > fileDepth)
                files.resize(fileDepth);
            if (contexts.size() > contextDepth)
                contexts.resize(contextDepth);
        }

    private:
        std::vector<std::string>& contexts;
        std::vector<std::string>& files;
        const size_t contextDepth;
        const size_t fileDepth;
    };
}

ScriptSystem::ScriptSystem()
{
    luaState = luaL_newstate();
    if (luaState == nullptr)
        throw std::bad_alloc();
    lua_atpanic(luaState, panic);
    luaL_openlibs(luaState);
    contextStack.push_back(std::string());
}

ScriptSystem::~ScriptSystem() { lua_close(luaState); }

bool ScriptSystem::findResource(const std::string& name, std::string& group, std::string& file,
                                std::string& problem) const
{
    Ogre::ResourceGroupManager* resources = Ogre::ResourceGroupManager::getSingletonPtr();
    if (resources == nullptr)
    {
        problem = "the resource system is not running";
        return false;
    }
    group = Ogre::RGN_DEFAULT;
    file = name;
    if (resources->resourceExists(group, file))
        return true;
    if (resources->resourceExistsInAnyGroup(file))
    {
        group = resources->findGroupContainingResource(file);
        return true;
    }
    // The scripts were written on a system that ignores letter case in file names.
    for (const std::string& candidateGroup : resources->getResourceGroups())
    {
        const Ogre::StringVectorPtr names = resources->listResourceNames(candidateGroup);
        for (const std::string& candidate : *names)
            if (::strcasecmp(candidate.c_str(), name.c_str()) == 0)
            {
                group = candidateGroup;
                file = candidate;
                return true;
            }
    }
    problem = "no resource location holds it";
    return false;
}

bool ScriptSystem::scriptExists(const std::string& name) const
{
    std::string group;
    std::string file;
    std::string problem;
    try
    {
        return !name.empty() && findResource(name, group, file, problem);
    }
    catch (const Ogre::Exception&)
    {
        return false;
    }
}

bool ScriptSystem::readResource(const std::string& name, std::string& text) const
{
    try
    {
        std::string group;
        std::string file;
        std::string problem;
        if (!findResource(name, group, file, problem))
        {
            GameLog::critical("Cannot find the script " + name + ": " + problem);
            return false;
        }
        text = Ogre::ResourceGroupManager::getSingleton().openResource(file, group)->getAsString();
        return true;
    }
    catch (const Ogre::Exception& e)
    {
        GameLog::critical("Cannot read the script " + name + ": " + e.getDescription());
        return false;
    }
}

void ScriptSystem::loadScript(const std::string& name, int start)
{
    pendingStatements.clear();
    scriptName = name;
    statementCount = start;
    ++scriptGeneration;

    std::string text;
    readResource(name, text); // a missing chapter is logged there and runs as an empty one
    splitStatements(text);

    const size_t skip = std::min(pendingStatements.size(), static_cast<size_t>(std::max(start, 0)));
    pendingStatements.erase(pendingStatements.begin(), pendingStatements.begin() + static_cast<long>(skip));
    pendingLines.erase(pendingLines.begin(), pendingLines.begin() + static_cast<long>(skip));
}

void ScriptSystem::splitStatements(const std::string& text)
{
    waitCallback = nullptr;
    pendingStatements.clear();
    pendingLines.clear();
    std::istringstream stream(text);
    std::string statement;
    int line = 1;
    while (std::getline(stream, statement, ';'))
    {
        pendingStatements.push_back(statement);
        pendingLines.push_back(line);
        line += static_cast<int>(std::count(statement.begin(), statement.end(), '\n'));
    }
}

void ScriptSystem::step()
{
    if (pendingStatements.empty())
        return;
    if (waitCallback)
    {
        // A copy: the callback clears the stored one when its wait is over, which must not destroy the
        // function object while it runs.
        const WaitCallback poll = waitCallback;
        poll();
        return;
    }
    const std::string statement = std::move(pendingStatements.front());
    pendingStatements.pop_front();
    const int line = pendingLines.front();
    pendingLines.pop_front();
    const unsigned int generation = scriptGeneration;
    const std::string name = scriptName;
    // Blank lines in front give the chunk the lines it has in the file, so Lua's own messages point there.
    const std::string error = runStatement(std::string(static_cast<size_t>(line - 1), '\n') + statement);
    if (!error.empty())
        GameLog::critical("Chapter " + name + ", the statement at line " +
                          std::to_string(firstCodeLine(statement, line)) + " failed and was skipped: " + error);
    // A failed statement is done with like any other: a save made after it must resume after it, not run the
    // statement that was waiting a second time. A statement that loaded another chapter leaves that chapter's
    // count as it was loaded.
    if (!pendingStatements.empty() && generation == scriptGeneration)
        ++statementCount;
}

std::string ScriptSystem::runStatement(const std::string& statement)
{
    const int top = lua_gettop(luaState);
    const std::string chunkName = "=" + (scriptName.empty() ? std::string("statement") : scriptName);
    int status = luaL_loadbuffer(luaState, statement.data(), statement.size(), chunkName.c_str());
    if (status == 0)
        status = lua_pcall(luaState, 0, 0, 0);
    std::string error;
    if (status != 0)
        error = errorText(luaState, -1);
    lua_settop(luaState, top);
    return error;
}

bool ScriptSystem::callScriptFunction(const std::string& file, const std::string& function,
                                      const std::string& context)
{
    if (context.empty())
        return false;
    const StackRestorer restorer(contextStack, scriptFileStack);
    contextStack.push_back(context);
    scriptFileStack.push_back(file);

    std::string text;
    if (!readResource(file, text))
        return false;

    const int top = lua_gettop(luaState);
    lua_pushcfunction(luaState, traceback);
    const int handler = lua_gettop(luaState);
    int status = luaL_loadbuffer(luaState, text.data(), text.size(), ("@" + file).c_str());
    if (status == 0)
        status = lua_pcall(luaState, 0, 0, handler);
    if (status == 0)
    {
        lua_pushcfunction(luaState, callGlobal);
        lua_pushlstring(luaState, function.data(), function.size());
        status = lua_pcall(luaState, 1, 0, handler);
    }
    if (status != 0)
        GameLog::critical("Script " + file + ", function " + function + ": " + errorText(luaState, -1));
    lua_settop(luaState, top);
    return status == 0;
}

std::string ScriptSystem::currentContext() const
{
    return contextStack.empty() ? std::string() : contextStack.back();
}

std::string ScriptSystem::currentScriptFile() const
{
    return scriptFileStack.empty() ? std::string() : scriptFileStack.back();
}

void ScriptSystem::saveScriptPosition()
{
    DataLib& data = DataLib::getSingleton();
    data.setString(scriptNamePath, &scriptName, true);
    data.setInt(scriptLinePath, &statementCount, true);
}

void ScriptSystem::restoreScriptPosition()
{
    DataLib& data = DataLib::getSingleton();
    data.getString(scriptNamePath, scriptName, false);
    data.getInt(scriptLinePath, statementCount, false);
    loadScript(scriptName, statementCount);
    waitCallback = nullptr;
}

void ScriptSystem::reset()
{
    waitCallback = nullptr;
    contextStack.clear();
    scriptFileStack.clear();
    pendingStatements.clear();
    pendingLines.clear();
}
