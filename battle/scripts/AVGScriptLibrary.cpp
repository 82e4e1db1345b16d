#include "battle/scripts/AVGScriptLibrary.h"

#include "battle/squads/SquadDataManager.h"
#include "core/DataLib.h"
#include "core/LuaBarrier.h"

#include <lua.hpp>

#include <string>

// Lua raises argument errors with longjmp, which would skip the destructors of C++ objects in the raising
// frame. So the arguments are checked while the frame holds only plain C values, and the game is called from
// functions that raise nothing.
namespace
{
    bool addStorySquad(const char* id, size_t idLength, const char* templateId, size_t templateLength)
    {
        return SquadDataManager::getSingleton().addSquad(std::string(id, idLength),
                                                         std::string(templateId, templateLength),
                                                         SquadDataManager::StoryList);
    }

    void storeFaction(const char* faction, size_t length)
    {
        DataLib::getSingleton().setString("GameData/StoryData/Faction", std::string(faction, length), true);
    }

    int addSquad(lua_State* state)
    {
        size_t idLength = 0;
        const char* id = luaL_checklstring(state, 1, &idLength);
        size_t templateLength = 0;
        const char* templateId = luaL_checklstring(state, 2, &templateLength);
        lua_pushboolean(state, addStorySquad(id, idLength, templateId, templateLength));
        return 1;
    }

    int setPlayerFaction(lua_State* state)
    {
        size_t length = 0;
        const char* faction = luaL_checklstring(state, 1, &length);
        storeFaction(faction, length);
        return 0;
    }

    const luaL_Reg functions[] = {{"AddSquad", addSquad}, {"SetPlayerFaction", setPlayerFaction}, {nullptr, nullptr}};
}

void AVGScriptLibrary::registerLibrary(lua_State* state) { LuaBarrier::registerLibrary(state, "AVGLib", functions); }
