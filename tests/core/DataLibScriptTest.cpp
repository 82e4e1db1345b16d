/*
 * Drives DataLib's Lua functions SetData and GetData through ScriptSystem, as a game script would
 * call them. Each case first clears the global result, then runs a statement that records its
 * outcome there. A second statement turns result into the text "type tostring" in the global
 * shown, and the test reads that back through the Lua C API. A statement that raised comes back as
 * "error: " plus Lua's message. Parameter tables cover typed stores, the standard argument errors
 * and typed reads. The critical log is checked to stay silent, or to hold the expected lines.
 */
#include "DataLibTestLog.h"

#include "core/DataLib.h"
#include "core/ScriptSystem.h"

#include <gtest/gtest.h>
#include <lua.hpp>
#include <tinyxml.h>

namespace
{
    // The Lua library "DataLib" as scripts see it: each case is one statement whose outcome the script
    // itself records in the global "result" (as a string, so numbers and types can be compared exactly).
    class DataLibScriptTest : public ::testing::Test
    {
    protected:
        // Runs a statement; "error: ..." when it raised, otherwise tostring(result) and type(result).
        std::string run(const std::string& statement)
        {
            // Clearing result first stops a value left by an earlier statement from passing for
            // this one.
            const std::string error = scripts.runStatement("result = nil; " + statement);
            if (!error.empty())
                return "error: " + error;
            const std::string text = scripts.runStatement("shown = type(result) .. ' ' .. tostring(result)");
            // The formatting statement must never fail itself. Otherwise shown would be stale or
            // missing.
            EXPECT_EQ("", text);
            lua_State* state = scripts.getLuaState();
            lua_getglobal(state, "shown");
            // lua_getglobal pushes one value, and it is popped here. The next check then shows any
            // value a statement left on the stack as a nonzero top.
            std::string shown = lua_tostring(state, -1);
            lua_pop(state, 1);
            EXPECT_EQ(0, lua_gettop(state));
            return shown;
        }

        std::string attribute(const std::string& path, const char* name) { return attributeOf(data, path, name); }

        CapturedLog log;
        ScriptSystem scripts;
        DataLib data; // after the script system: it registers its library there
    };

    // One SetData row. result is the expected "type tostring" of the call's return. value and type
    // are the attributes then stored at GameData/X, and type is only compared when an element was
    // made.
    struct SetCase
    {
        const char* statement;
        const char* result;
        const char* value; // stored "value" at GameData/X, "<no element>" when nothing was made
        const char* type;
    };

    void PrintTo(const SetCase& c, std::ostream* os) { *os << testLabel(c.statement); }

    class DataLibSetDataTest : public DataLibScriptTest, public ::testing::WithParamInterface<SetCase>
    {
    };

    TEST_P(DataLibSetDataTest, setDataShouldStoreThroughTypedSetter)
    {
        const SetCase& c = GetParam();
        EXPECT_EQ(c.result, run(c.statement));
        // The stored attribute is checked as well as the return value, so a call that returns true
        // but stores nothing shows up.
        EXPECT_EQ(c.value, attribute("GameData/X", "value"));
        if (std::string(c.value) != "<no element>")
            EXPECT_EQ(c.type, attribute("GameData/X", "type"));
        EXPECT_TRUE(log.critical().empty());
    }

    // 'I' truncates toward zero: 3.7 gives 3 and -3.7 gives -3. The string '12' is taken as a
    // number. 'UI' with -1 stores 4294967295. 'F' with 1/3 prints six significant digits,
    // 0.333333. 'S' with 5 stores "5". A fourth argument of 1 creates the element and 0 does not.
    // The codes 'B' and 'i' are refused, and so are a path with no child part and one ending in a
    // slash.
    INSTANTIATE_TEST_SUITE_P(
        Codes, DataLibSetDataTest,
        ::testing::Values(
            SetCase{"result = DataLib.SetData('GameData/X', 'I', 42)", "boolean true", "42", "Int"},
            SetCase{"result = DataLib.SetData('GameData/X', 'I', 3.7)", "boolean true", "3", "Int"},
            SetCase{"result = DataLib.SetData('GameData/X', 'I', -3.7)", "boolean true", "-3", "Int"},
            SetCase{"result = DataLib.SetData('GameData/X', 'I', '12')", "boolean true", "12", "Int"},
            SetCase{"result = DataLib.SetData('GameData/X', 'UI', 7)", "boolean true", "7", "UInt"},
            SetCase{"result = DataLib.SetData('GameData/X', 'UI', -1)", "boolean true", "4294967295", "UInt"},
            SetCase{"result = DataLib.SetData('GameData/X', 'F', 0.1)", "boolean true", "0.1", "Float"},
            SetCase{"result = DataLib.SetData('GameData/X', 'F', 1/3)", "boolean true", "0.333333", "Float"},
            SetCase{"result = DataLib.SetData('GameData/X', 'D', 2.5)", "boolean true", "2.5", "Double"},
            SetCase{"result = DataLib.SetData('GameData/X', 'S', '章节')", "boolean true", "章节", "String"},
            SetCase{"result = DataLib.SetData('GameData/X', 'S', 5)", "boolean true", "5", "String"},
            SetCase{"result = DataLib.SetData('GameData/X', 'I', 1, 1)", "boolean true", "1", "Int"},
            SetCase{"result = DataLib.SetData('GameData/X', 'I', 1, 0)", "boolean false", "<no element>", ""},
            SetCase{"result = DataLib.SetData('GameData/X', 'B', 1)", "boolean false", "<no element>", ""},
            SetCase{"result = DataLib.SetData('GameData/X', 'i', 1)", "boolean false", "<no element>", ""},
            SetCase{"result = DataLib.SetData('GameData', 'I', 1)", "boolean false", "<no element>", ""},
            SetCase{"result = DataLib.SetData('GameData/X/', 'I', 1)", "boolean false", "<no element>", ""}));

    // message is a substring of Lua's standard "bad argument" text, which includes the function
    // name and the type it got.
    struct ArgumentCase
    {
        const char* statement;
        const char* message;
    };

    void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << testLabel(c.statement); }

    class DataLibArgumentTest : public DataLibScriptTest, public ::testing::WithParamInterface<ArgumentCase>
    {
    };

    // The outcome must contain the message and also begin with "error: ", where find returns 0.
    // GameData/X must still be absent, so each argument is checked before anything is stored.
    TEST_P(DataLibArgumentTest, wrongArgumentShouldRaiseStandardArgumentErrorAndStoreNothing)
    {
        const std::string outcome = run(GetParam().statement);
        EXPECT_NE(std::string::npos, outcome.find(GetParam().message)) << outcome;
        EXPECT_EQ(0, outcome.find("error: ")) << outcome;
        EXPECT_EQ(nullptr, data.getElement("GameData/X", false));
    }

    // The code argument is checked before the value. Whether the value must be a number or a
    // string depends on the code: 'S' with nil reports "string expected, got nil". Any fourth
    // argument must be a number.
    INSTANTIATE_TEST_SUITE_P(
        Arguments, DataLibArgumentTest,
        ::testing::Values(
            ArgumentCase{"DataLib.SetData()", "bad argument #1 to 'SetData' (string expected, got no value)"},
            ArgumentCase{"DataLib.SetData({}, 'I', 1)", "bad argument #1 to 'SetData' (string expected, got table)"},
            ArgumentCase{"DataLib.SetData('GameData/X')", "bad argument #2 to 'SetData' (string expected, got no value)"},
            ArgumentCase{"DataLib.SetData('GameData/X', 'I')", "bad argument #3 to 'SetData' (number expected, got no value)"},
            ArgumentCase{"DataLib.SetData('GameData/X', 'I', 'abc')", "bad argument #3 to 'SetData' (number expected, got string)"},
            ArgumentCase{"DataLib.SetData('GameData/X', 'F', {})", "bad argument #3 to 'SetData' (number expected, got table)"},
            ArgumentCase{"DataLib.SetData('GameData/X', 'S', nil)", "bad argument #3 to 'SetData' (string expected, got nil)"},
            ArgumentCase{"DataLib.SetData('GameData/X', 'S', 'a', 'b')", "bad argument #4 to 'SetData' (number expected, got string)"},
            ArgumentCase{"DataLib.GetData()", "bad argument #1 to 'GetData' (string expected, got no value)"},
            ArgumentCase{"DataLib.GetData('GameData/X')", "bad argument #2 to 'GetData' (string expected, got no value)"}));

    // Numeric codes give Lua numbers, and 'S' gives a string. 4000000000 coming back whole shows
    // 'UI' reads beyond the int range. The text "3.9" read with 'I' gives 3 but stays "3.9" with
    // 'S'. An unknown code 'X' returns nil and raises nothing.
    TEST_F(DataLibScriptTest, getDataShouldReadThroughTypedGetter)
    {
        data.setInt("GameData/I", -5, true);
        data.setUInt("GameData/U", 4000000000u, true);
        data.setFloat("GameData/F", 0.5f, true);
        data.setDouble("GameData/D", 0.1, true);
        data.setString("GameData/S", std::string("文字"), true);
        data.setString("GameData/T", std::string("3.9"), true);
        EXPECT_EQ("number -5", run("result = DataLib.GetData('GameData/I', 'I')"));
        EXPECT_EQ("number 4000000000", run("result = DataLib.GetData('GameData/U', 'UI')"));
        EXPECT_EQ("number 0.5", run("result = DataLib.GetData('GameData/F', 'F')"));
        EXPECT_EQ("number 0.1", run("result = DataLib.GetData('GameData/D', 'D')"));
        EXPECT_EQ("string 文字", run("result = DataLib.GetData('GameData/S', 'S')"));
        EXPECT_EQ("number 3", run("result = DataLib.GetData('GameData/T', 'I')"));
        EXPECT_EQ("string 3.9", run("result = DataLib.GetData('GameData/T', 'S')"));
        EXPECT_EQ("nil nil", run("result = DataLib.GetData('GameData/I', 'X')"));
        EXPECT_TRUE(log.critical().empty());
    }

    // A missing path returns an empty string or 0, and logs "<path> is not exist" once per call:
    // three calls, three lines. A text that is not a number, such as "abc" read with 'D', gives 0
    // and one critical line.
    TEST_F(DataLibScriptTest, getDataOfMissingPathShouldGiveEmptyValueAndLog)
    {
        EXPECT_EQ("string ", run("result = DataLib.GetData('GameData/Nothing', 'S')"));
        EXPECT_EQ("number 0", run("result = DataLib.GetData('GameData/Nothing', 'I')"));
        EXPECT_EQ("number 0", run("result = DataLib.GetData('GameData/Nothing', 'F')"));
        EXPECT_EQ(std::vector<std::string>(3, "GameData/Nothing is not exist"), log.critical());
        log.clear();
        data.setString("GameData/Word", std::string("abc"), true);
        EXPECT_EQ("number 0", run("result = DataLib.GetData('GameData/Word', 'D')"));
        EXPECT_EQ(1u, log.critical().size());
    }

    // A leading slash leaves the document part empty, so the value lands in SystemConfig whatever
    // context a script runs in.
    TEST_F(DataLibScriptTest, pathsShouldBeAbsoluteWhateverTheCurrentContext)
    {
        EXPECT_EQ("boolean true", run("result = DataLib.SetData('/Scratch', 'I', 1)"));
        int value = 0;
        EXPECT_TRUE(data.getInt("SystemConfig/Scratch", value));
        EXPECT_EQ(1, value);
    }
}
