#pragma once

#include "core/VxSingleton.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

struct lua_State;

/// Owns the game's one Lua state and runs Lua two ways.
///
/// Chapter scripts: a script file is cut into statements at every ";" and one statement runs per frame
/// (step), unless a story function has installed a wait callback, which is polled instead until it clears
/// itself. A statement that fails is logged with its script and line and counted as done like the others.
/// The position (script name, statements counted as done) goes to and from the data store.
///
/// Script functions: callScriptFunction runs a file and calls one of its globals while a data-store path is
/// the current context, under which the caller has written the parameters. Such calls nest; library functions
/// address currentContext() + "/" + name.
class ScriptSystem : public velkai::VxSingleton<ScriptSystem>
{
public:
    /// Polled once a frame instead of the next statement; clears itself (setWaitCallback(nullptr)) when its
    /// wait is over. Its result is ignored.
    using WaitCallback = std::function<void()>;

    /// Creates the Lua state with every standard library. The game's own libraries are registered by their
    /// owners: the start-up registers the story library "GUI" right after this.
    ScriptSystem();
    ~ScriptSystem();

    /// Replaces the chapter script by the resource name (group "General", else any group), skipping the first
    /// start statements, which count as done. A script no resource location holds is logged and runs as empty.
    void loadScript(const std::string& name, int start);

    /// Replaces the pending statements by the pieces of text between ";" (empty pieces included, a non-empty
    /// rest after the last ";" too) and stops waiting. Lua syntax is not looked at.
    void splitStatements(const std::string& text);

    /// One frame of the chapter: poll the wait callback, or run the next statement.
    void step();

    /// Compiles and runs text; the Lua error text, or an empty text on success.
    std::string runStatement(const std::string& statement);

    /// Runs file (its top level defines its globals) and calls its global function with context as the
    /// current context. False, with the error logged, when the context is empty, the file is missing, or
    /// compiling, running or calling fails; the context and file stacks are as before in every case.
    bool callScriptFunction(const std::string& file, const std::string& function, const std::string& context);

    /// The innermost context / script file of the running calls; empty when there is none.
    std::string currentContext() const;
    std::string currentScriptFile() const;

    /// "GameData/StoryData/ScriptName" and "GameData/StoryData/ScriptLine" in the data store.
    void saveScriptPosition();
    void restoreScriptPosition();

    /// Whether a script of that resource name can be found, as loadScript looks for it.
    bool scriptExists(const std::string& name) const;

    /// Stops the chapter and forgets every running call; the script name and count stay.
    void reset();

    lua_State* getLuaState() const { return luaState; }
    void setWaitCallback(WaitCallback callback) { waitCallback = std::move(callback); }
    bool isWaiting() const { return static_cast<bool>(waitCallback); }

    const std::string& getScriptName() const { return scriptName; }
    int getStatementCount() const { return statementCount; }
    const std::deque<std::string>& getPendingStatements() const { return pendingStatements; }

private:
    /// Where the resource name lives (its group and the file's own spelling); false with why when nowhere.
    bool findResource(const std::string& name, std::string& group, std::string& file, std::string& problem) const;
    bool readResource(const std::string& name, std::string& text) const;
    bool runProtected(const std::string& file, const std::string& what, int arguments);

    WaitCallback waitCallback;
    lua_State* luaState = nullptr;
    std::deque<std::string> pendingStatements;
    /// The line of the script at which each pending statement's text begins, for the messages of failures.
    std::deque<int> pendingLines;
    std::string scriptName;
    int statementCount = 0;
    std::vector<std::string> contextStack;
    std::vector<std::string> scriptFileStack;
    // Counts loadScript calls, so step can tell that a statement replaced the chapter while it ran.
    unsigned int scriptGeneration = 0;
};
