#pragma once

struct lua_State;

/// The Lua library "DataLib": scripts read and write the data store by absolute path.
///   DataLib.SetData(path, code, value [, create = 1]) -> boolean
///   DataLib.GetData(path, code) -> number or string
/// Type codes: "I" Int, "UI" UInt, "F" Float, "D" Double, "S" String.
class DataScriptLibrary
{
public:
    static void registerLibrary(lua_State* state);
};
