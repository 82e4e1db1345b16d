/*
 * Tests the string table's lookups against the data store. A key's text is read from
 * StaticData/StringTable/<key>, and a missing key comes back as itself with a critical log line.
 * getAnsiString swaps bytes that are not UTF-8 for a replacement character, and the game's shipped
 * data files merge into a title.
 */
#include "DataLibTestLog.h"

#include "core/DataLib.h"
#include "core/StringTable.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

namespace
{
    class StringTableTest : public ::testing::Test
    {
    protected:
        CapturedLog log;
        DataLib data;
        StringTable table;
    };

    TEST_F(StringTableTest, getStringShouldReturnTextOfKey)
    {
        data.setString("StaticData/StringTable/greeting", std::string("你好"), true);
        EXPECT_EQ("你好", table.getString("greeting"));
        EXPECT_EQ("你好", table.getAnsiString("greeting"));
        EXPECT_TRUE(log.critical().empty());
    }

    TEST_F(StringTableTest, missingKeyShouldYieldKeyAndLogItsPath)
    {
        EXPECT_EQ("nokey", table.getString("nokey"));
        EXPECT_EQ("nokey", table.getAnsiString("nokey"));
        // Each of the two lookups logs the full missing path once, so two identical lines are
        // expected.
        EXPECT_EQ(std::vector<std::string>(2, "StaticData/StringTable/nokey is not exist"), log.critical());
    }

    TEST_F(StringTableTest, getAnsiStringShouldReplaceInvalidUtf8)
    {
        // The table is UTF-8; a broken byte cannot reach a window title as it is.
        data.setString("StaticData/StringTable/broken", std::string("a\xff" "b"), true);
        // getString hands back the stored bytes unchanged, while getAnsiString turns the lone 0xFF
        // into EF BF BD, the UTF-8 form of U+FFFD.
        EXPECT_EQ("a\xff" "b", table.getString("broken"));
        EXPECT_EQ("a\xef\xbf\xbd" "b", table.getAnsiString("broken"));
    }

    // The game's own start-up files: all three merge cleanly, in start-up order, and give the title.
    TEST_F(StringTableTest, shippedDataFilesShouldMergeAndNameTheGame)
    {
        const std::string media = testpaths::sourceDir() + "/media/";
        for (const char* file : {"data/datafile.xml", "lang/chinese/datafile.xml", "lang/chinese/stringtable.xml"})
            EXPECT_TRUE(data.load(DataLib::StaticData, media + file, true)) << file;
        const std::string title = table.getAnsiString("gamename");
        // A missing key would come back as the key itself, so a different text shows the key was
        // found.
        EXPECT_NE("gamename", title);
        EXPECT_FALSE(title.empty());
        EXPECT_TRUE(log.critical().empty());
    }
}
