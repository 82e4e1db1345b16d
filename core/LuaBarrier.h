#pragma once

struct lua_State;
struct luaL_Reg;

/// The one way the game hands C++ functions to Lua. Lua here is the C build: its errors are longjmps, and a
/// C++ exception unwinding through lua_pcall leaves the state broken and ends the program. So every library
/// function the game registers runs behind a barrier that catches whatever C++ throws (the framework's
/// VxException, engine and GUI exceptions, format errors, bad_alloc) and raises it as a Lua error naming the
/// library function, after the function's C++ frames are gone. The caller's protected call then logs it like
/// any script error; the barrier logs it too, since a chapter statement drops its errors unlogged.
///
/// Lua's own errors raised inside such a function (luaL_check*, luaL_error) are longjmps and pass the barrier
/// untouched; they skip C++ destructors, so a function checks its arguments while its frame holds only plain
/// C values and leaves the C++ work to a function that raises no Lua error.
class LuaBarrier
{
public:
    /// Like luaL_register followed by a pop: the table `library` (made if missing) gets every function of
    /// the null-terminated list, each behind the barrier.
    static void registerLibrary(lua_State* state, const char* library, const luaL_Reg* functions);

    /// Pushes one function behind the barrier; `name` appears in the error text.
    static void pushFunction(lua_State* state, const char* name, int (*function)(lua_State*));
};
