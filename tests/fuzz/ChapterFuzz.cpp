// The chapter splitter fed chapter files of any content: the text cut into statements at every ";", a
// chapter loaded from its file at a saved position, run statement by statement, its position saved and
// restored. The first byte of an input is the position, the rest the chapter. The statements run in a Lua
// state with no globals and no string library, a bound on instructions and on memory: whatever they are,
// they only compute, fail or run out of their bounds. Besides not crashing:
// - the statements are the pieces between the ";": put together again they give the text;
// - a chapter loaded at position n holds the statements after the first n;
// - running the chapter ends, each statement taken once;
// - a chapter restored from its saved position holds the same statements still to run.

#include "FuzzSupport.h"

#include "core/DataLib.h"
#include "core/ScriptSystem.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <string>

namespace
{
    const char* const chapterName = "FuzzChapter.lua";
    std::string chapterFile;

    // A statement may run this many Lua instructions (in steps of hookStep) and hold this much memory.
    constexpr int hookStep = 1000;
    constexpr int maxHookCalls = 100;
    constexpr size_t memoryBound = 64u << 20;

    int hookCalls = 0;
    size_t memoryHeld = 0;

    void instructionBound(lua_State* state, lua_Debug*)
    {
        if (++hookCalls > maxHookCalls)
            luaL_error(state, "the statement ran too long");
    }

    // The state's blocks come from the standard allocator before and after this takes over, so every block
    // is freed the same way; only what is allocated here counts against the bound.
    void* boundedAllocator(void*, void* block, size_t oldSize, size_t newSize)
    {
        if (newSize == 0)
        {
            memoryHeld -= std::min(memoryHeld, oldSize);
            std::free(block);
            return nullptr;
        }
        if (newSize > oldSize && memoryHeld + (newSize - oldSize) > memoryBound)
            return nullptr;
        void* moved = std::realloc(block, newSize);
        if (moved != nullptr)
            memoryHeld = memoryHeld + newSize - std::min(memoryHeld + newSize, oldSize);
        return moved;
    }

    void confine(lua_State* state)
    {
        lua_newtable(state);
        lua_replace(state, LUA_GLOBALSINDEX);
        lua_pushliteral(state, "");
        lua_pushnil(state);
        lua_setmetatable(state, -2);
        lua_pop(state, 1);
        lua_sethook(state, instructionBound, LUA_MASKCOUNT, hookStep);
        memoryHeld = 0;
        lua_setallocf(state, boundedAllocator, nullptr);
    }

    size_t pieceCount(const std::string& text)
    {
        const size_t cuts = static_cast<size_t>(std::count(text.begin(), text.end(), ';'));
        return cuts + (!text.empty() && text.back() != ';' ? 1 : 0);
    }

    std::string joined(const std::deque<std::string>& statements)
    {
        std::string text;
        for (size_t i = 0; i < statements.size(); ++i)
            text += (i == 0 ? "" : ";") + statements[i];
        return text;
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    chapterFile = fuzz::enterGameFolder("chapter") + "/scripts/" + chapterName;
    // The resource system lists its folders' files when it starts: the chapter must be there by then.
    fuzz::writeFile(chapterFile, nullptr, 0);
    fuzz::startResources();
    new DataLib();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size == 0)
        return 0;
    const int start = bytes[0];
    const std::string text(reinterpret_cast<const char*>(bytes) + 1, size - 1);
    fuzz::writeFile(chapterFile, bytes + 1, size - 1);

    ScriptSystem script;
    confine(script.getLuaState());

    script.splitStatements(text);
    const size_t pieces = pieceCount(text);
    fuzz::require(script.getPendingStatements().size() == pieces, "a statement between every two \";\"");
    const std::string again = joined(script.getPendingStatements()) + (!text.empty() && text.back() == ';' ? ";" : "");
    fuzz::require(again == text, "the statements put together give the chapter's text");

    script.loadScript(chapterName, start);
    const size_t left = pieces - std::min(pieces, static_cast<size_t>(start));
    fuzz::require(script.getPendingStatements().size() == left, "a chapter loaded at n holds what follows n");
    fuzz::require(script.getStatementCount() == start, "a chapter loaded at n counts n done");

    // Half way through, the position is saved and restored, as a save and a load in the story would.
    const size_t half = left / 2;
    for (size_t i = 0; i < half; ++i)
    {
        hookCalls = 0;
        script.step();
    }
    const std::deque<std::string> before = script.getPendingStatements();
    script.saveScriptPosition();
    script.restoreScriptPosition();
    fuzz::require(script.getPendingStatements() == before,
                  "a restored chapter goes on with the statements that were still to run");

    for (size_t i = 0; i <= left && !script.getPendingStatements().empty(); ++i)
    {
        hookCalls = 0;
        script.step();
    }
    fuzz::require(script.getPendingStatements().empty(), "a chapter runs to its end, a statement a frame");
    DataLib::getSingleton().remove("GameData/StoryData");
    return 0;
}
