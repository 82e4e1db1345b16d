#pragma once

struct lua_State;
struct luaL_Reg;

/// The one way the game hands C++ functions to Lua. Lua here is the C build: its errors are longjmps, and a
/// C++ exception unwinding through lua_pcall leaves the state broken and ends the program. So every library
/// function the game registers runs behind a barrier that catches whatever C++ throws (the framework's
/// VxException, engine and GUI exceptions, format errors, bad_alloc) and raises it as a Lua error naming the
/// library function, after the function's C++ frames are gone. The caller's protected call then logs it like
/// any script error.
class LuaBarrier
{
public:
    /// Like luaL_register followed by a pop: the table `library` (made if missing) gets every function of
    /// the null-terminated list, each behind the barrier.
    static void registerLibrary(lua_State* state, const char* library, const luaL_Reg* functions);

    /// Pushes one function behind the barrier; `name` appears in the error text.
    static void pushFunction(lua_State* state, const char* name, int (*function)(lua_State*));
};
