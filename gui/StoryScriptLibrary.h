#pragma once

struct lua_State;

/// The Lua library "GUI" of the story stage: the functions chapter scripts call to show pictures and text
/// and to wait. Registered by the script system when it creates the Lua state.
class StoryScriptLibrary
{
public:
    static void registerLibrary(lua_State* state);
};
