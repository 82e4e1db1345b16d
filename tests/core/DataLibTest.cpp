/*
 * Specifies DataLib, an XML store with three documents: SystemConfig, GameData and StaticData.
 * Slash paths address it, and their first part picks the document. Typed setters write a value
 * attribute, then a type attribute. Getters read the value text with stream semantics, and the
 * tests check which failures reach the critical log that CapturedLog captures. Later groups cover
 * the tree itself: getElement creating missing parts, childNames, remove, copy and clear. After
 * those come loads that replace or merge a document, saves of GameData, refusal of damaged files
 * and values, and a randomised run that compares every lookup with a plain first-match search.
 * Each test writes its files into its own scratch directory.
 */
#include "DataLibTestLog.h"

#include "core/DataLib.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tinyxml.h>

#include <fstream>
#include <random>
#include <sstream>

namespace
{
    // Binary mode, so saved files are compared byte for byte with no line-ending translation.
    std::string readFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Binary mode writes zero bytes and cut-off characters exactly as given, and replaces any
    // earlier content.
    void writeFile(const std::string& path, const std::string& text)
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }

    // Paths cannot address a root (they start below it), so its children are listed through one of them.
    std::vector<std::string> siblingNames(const TiXmlElement* child)
    {
        std::vector<std::string> names;
        // Only element children are walked, so comments and text nodes under the root are skipped.
        for (const TiXmlElement* e = child->Parent()->FirstChildElement(); e != nullptr; e = e->NextSiblingElement())
            names.push_back(e->Value());
        return names;
    }

    class DataLibTest : public ::testing::Test
    {
    protected:
        // The attribute of the element at path, or "<none>" / "<no element>".
        std::string attribute(const std::string& path, const char* name) { return attributeOf(data, path, name); }

        // Attribute names in stored order, joined with commas, so tests can check where setters
        // put value and type. The element at path must exist.
        std::string attributeNames(const std::string& path)
        {
            std::string names;
            for (const TiXmlAttribute* a = data.getElement(path, false)->FirstAttribute(); a != nullptr; a = a->Next())
                names += std::string(names.empty() ? "" : ",") + a->Name();
            return names;
        }

        // The "DataLibTest_" prefix keeps these directories apart from other suites' scratch
        // files.
        std::string scratch(const std::string& name) { return testpaths::makeScratchDir("DataLibTest_" + name); }

        CapturedLog log;
        DataLib data;
    };

    // ---- Path rules -------------------------------------------------------------------------------------

    struct PathCase
    {
        const char* path;
        // stored is whether setInt with create succeeds. firstPart is then looked up under all
        // three roots, to see where, if anywhere, something was made.
        bool stored;            // setInt with create succeeds
        const char* document;   // root whose child list then holds the first created part ("" when none)
        const char* firstPart;
    };

    void PrintTo(const PathCase& c, std::ostream* os) { *os << testLabel(c.path); }

    class DataLibPathTest : public DataLibTest, public ::testing::WithParamInterface<PathCase>
    {
    };

    TEST_P(DataLibPathTest, setIntWithCreateShouldStoreOnlyWherePathRulesAllow)
    {
        const PathCase& c = GetParam();
        const int value = 7;
        // The pointer overload of setInt is used here.
        EXPECT_EQ(c.stored, data.setInt(c.path, &value, true));

        // Nothing at all is created for a refused path, not even its valid leading parts.
        for (const char* document : {"SystemConfig", "GameData", "StaticData"})
        {
            // A refused path must leave its valid leading part uncreated under every root, and a
            // stored one must appear only under its expected document.
            const TiXmlElement* root = data.getElement(std::string(document) + "/" + c.firstPart, false);
            const bool expected = c.stored && std::string(c.document) == document;
            EXPECT_EQ(expected, root != nullptr) << document;
        }
        if (c.stored)
        {
            int read = 0;
            EXPECT_TRUE(data.getInt(c.path, read));
            EXPECT_EQ(7, read);
            EXPECT_EQ("Int", attribute(c.path, "type"));
        }
        EXPECT_TRUE(log.critical().empty());
    }

    // Unknown selectors fall back to SystemConfig: "Other", lowercase "gamedata", an empty part
    // and "1". A bare "GameData" has no child part to store into. Empty parts and a trailing slash
    // are refused. A part name may not start with a digit, '-' or '.', nor hold a blank, '<' or
    // '"'. Non-ASCII names are allowed, and so are '-', '.', ':' and '_' after the first
    // character.
    INSTANTIATE_TEST_SUITE_P(
        Paths, DataLibPathTest,
        ::testing::Values(PathCase{"GameData/A/B", true, "GameData", "A"},
                          PathCase{"StaticData/A", true, "StaticData", "A"},
                          PathCase{"Other/A", true, "SystemConfig", "A"},
                          PathCase{"SystemConfig/A", true, "SystemConfig", "A"},
                          PathCase{"gamedata/A", true, "SystemConfig", "A"},
                          PathCase{"/A", true, "SystemConfig", "A"},          // a chapter statement's empty context
                          PathCase{"1/A", true, "SystemConfig", "A"},         // the story stage's "1" context
                          PathCase{"GameData/中文/名字", true, "GameData", "中文"},
                          PathCase{"GameData/a-b.c:d_1/_x", true, "GameData", "a-b.c:d_1"},
                          PathCase{"GameData", false, "", "GameData"},
                          PathCase{"", false, "", "A"},
                          PathCase{"GameData/", false, "", "A"},
                          PathCase{"GameData//A", false, "", "A"},
                          PathCase{"GameData/A//B", false, "", "A"},
                          PathCase{"GameData/A/", false, "", "A"},
                          PathCase{"GameData/A/1x", false, "", "A"},
                          PathCase{"GameData/A/-x", false, "", "A"},
                          PathCase{"GameData/A/.x", false, "", "A"},
                          PathCase{"GameData/A/with space", false, "", "A"},
                          PathCase{"GameData/A/x<y", false, "", "A"},
                          PathCase{"GameData/A/x\"y", false, "", "A"}));

    // lastLookupResult is 0 for a refused path, 2 when the call created elements, and 1 otherwise,
    // whether or not the element was found.
    TEST_F(DataLibTest, getElementShouldAppendMissingChildrenAndReportLookupOutcome)
    {
        ASSERT_TRUE(data.setInt("GameData/L/A", 1, true));
        ASSERT_TRUE(data.setInt("GameData/L/B", 2, true));
        // Z is appended straight through TinyXML, outside DataLib. childNames still lists it in
        // document order, and the later-created C goes after it.
        data.getElement("GameData/L", false)->LinkEndChild(new TiXmlElement("Z"));
        EXPECT_EQ(std::vector<std::string>({"A", "B", "Z"}), data.childNames("GameData/L"));

        EXPECT_EQ(nullptr, data.getElement("GameData/L/C", false));
        EXPECT_EQ(1, data.lastLookupResult());
        EXPECT_NE(nullptr, data.getElement("GameData/L/C/D", true));
        EXPECT_EQ(2, data.lastLookupResult());
        EXPECT_NE(nullptr, data.getElement("GameData/L/A", true));
        EXPECT_EQ(1, data.lastLookupResult());
        EXPECT_EQ(nullptr, data.getElement("GameData", true));
        EXPECT_EQ(0, data.lastLookupResult());
        EXPECT_EQ(std::vector<std::string>({"A", "B", "Z", "C"}), data.childNames("GameData/L"));
    }

    // "GameData/GameData" means a child named GameData, never the root itself. A bare selector
    // cannot be removed.
    TEST_F(DataLibTest, getElementShouldNeverReturnRootWhoseNameIsOnlyTheSelector)
    {
        EXPECT_EQ(nullptr, data.getElement("GameData/GameData", false));
        EXPECT_TRUE(data.setInt("GameData/GameData", 3, true)); // a child of that name, not the root
        EXPECT_EQ("GameData", std::string(data.getElement("GameData/GameData", false)->Parent()->Value()));
        EXPECT_FALSE(data.remove("GameData"));
    }

    // ---- Value format ------------------------------------------------------------------------------------

    TEST_F(DataLibTest, settersShouldWriteValueThenTypeAndReplaceBothInPlace)
    {
        // A new element gets value first and type second.
        ASSERT_TRUE(data.setInt("GameData/Story/Line", 3, true));
        EXPECT_EQ("value,type", attributeNames("GameData/Story/Line"));
        EXPECT_EQ("3", attribute("GameData/Story/Line", "value"));
        EXPECT_EQ("Int", attribute("GameData/Story/Line", "type"));

        // An element with its own attributes, type before value: both are replaced where they stand.
        TiXmlElement* element = data.getElement("GameData/Story/Odd", true);
        element->SetAttribute("x", "1");
        element->SetAttribute("type", "String");
        element->SetAttribute("value", "old");
        const int five = 5;
        ASSERT_TRUE(data.setInt("GameData/Story/Odd", &five, false));
        EXPECT_EQ("x,type,value", attributeNames("GameData/Story/Odd"));
        EXPECT_EQ("5", attribute("GameData/Story/Odd", "value"));
        EXPECT_EQ("Int", attribute("GameData/Story/Odd", "type"));

        // Only "x" before: value and type are appended in that order.
        data.getElement("GameData/Story/New", true)->SetAttribute("x", "1");
        ASSERT_TRUE(data.setString("GameData/Story/New", std::string("s"), false));
        EXPECT_EQ("x,value,type", attributeNames("GameData/Story/New"));
        EXPECT_TRUE(log.critical().empty());
    }

    // Every setter with create false on a missing element returns false without logging.
    TEST_F(DataLibTest, settersShouldReturnFalseAndStayQuietWhenElementIsMissingAndNotCreated)
    {
        const int i = 1;
        const unsigned int u = 1;
        const float f = 1;
        const double d = 1;
        const std::string s = "1";
        const float v[3] = {1, 2, 3};
        EXPECT_FALSE(data.setInt("GameData/Missing", &i, false));
        EXPECT_FALSE(data.setUInt("GameData/Missing", &u, false));
        EXPECT_FALSE(data.setFloat("GameData/Missing", &f, false));
        EXPECT_FALSE(data.setDouble("GameData/Missing", &d, false));
        EXPECT_FALSE(data.setString("GameData/Missing", &s, false));
        EXPECT_FALSE(data.setVector3("GameData/Missing", v, false));
        // A null value pointer is refused even with create true, and the element is still absent
        // afterwards. So the pointer is checked before any element is made.
        EXPECT_FALSE(data.setInt("GameData/Missing", static_cast<const int*>(nullptr), true));
        EXPECT_EQ(nullptr, data.getElement("GameData/Missing", false));
        EXPECT_TRUE(log.critical().empty());
    }

    // number is converted to the setter's own type before the call, so Int and UInt rows hold
    // whole numbers.
    struct WriteCase
    {
        const char* type;
        double number;
        const char* text;
    };

    void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.type << "_" << testLabel(c.text); }

    class DataLibWriteTest : public DataLibTest, public ::testing::WithParamInterface<WriteCase>
    {
    };

    // The expected texts are what a default-formatted ostream prints for each type.
    TEST_P(DataLibWriteTest, setterShouldWriteNumberAsDefaultStreamDoes)
    {
        const WriteCase& c = GetParam();
        const std::string type = c.type;
        const std::string path = "GameData/N";
        if (type == "Int")
            data.setInt(path, static_cast<int>(c.number), true);
        else if (type == "UInt")
            data.setUInt(path, static_cast<unsigned int>(c.number), true);
        else if (type == "Float")
            data.setFloat(path, static_cast<float>(c.number), true);
        else
            data.setDouble(path, c.number, true);
        EXPECT_EQ(c.text, attribute(path, "value"));
        EXPECT_EQ(type, attribute(path, "type"));
    }

    // Default formatting uses six significant digits, and switches to exponent form below 1e-4 or
    // at 1e6 and above. 1234567 gives 1.23457e+06. 0.0001 stays plain while 0.00001 gives 1e-05.
    // 123456.7 rounds to 123457. The float 0.1 prints as 0.1 because six digits hide its binary
    // error.
    INSTANTIATE_TEST_SUITE_P(
        Numbers, DataLibWriteTest,
        ::testing::Values(WriteCase{"Int", -42, "-42"}, WriteCase{"Int", 2147483647, "2147483647"},
                          WriteCase{"UInt", 4294967295.0, "4294967295"}, WriteCase{"Float", 1.5, "1.5"},
                          WriteCase{"Float", 0.1, "0.1"}, WriteCase{"Float", -2, "-2"},
                          WriteCase{"Float", 100000, "100000"}, WriteCase{"Float", 1234567, "1.23457e+06"},
                          WriteCase{"Float", 0.0001, "0.0001"}, WriteCase{"Float", 0.00001, "1e-05"},
                          WriteCase{"Double", 3.14159265358979, "3.14159"},
                          WriteCase{"Double", 2.5e-7, "2.5e-07"}, WriteCase{"Double", 123456.7, "123457"},
                          WriteCase{"Double", 0, "0"}));

    // Each component is formatted like a single number: 0.000123456789 gives 0.000123457. The
    // parts are joined with bare commas.
    TEST_F(DataLibTest, setVector3ShouldJoinComponentsWithSixDigitsAndNoBlanks)
    {
        const float position[3] = {1.5f, -2.0f, 0.000123456789f};
        ASSERT_TRUE(data.setVector3("GameData/Pos", position, true));
        EXPECT_EQ("1.5,-2,0.000123457", attribute("GameData/Pos", "value"));
        EXPECT_EQ("Vector3", attribute("GameData/Pos", "type"));

        // The Ogre::Vector3 overload with create false overwrites the existing value, and 1e7
        // prints as 1e+07.
        ASSERT_TRUE(data.setVector3("GameData/Pos", Ogre::Vector3(1e7f, 0, 100.25f), false));
        EXPECT_EQ("1e+07,0,100.25", attribute("GameData/Pos", "value"));
    }

    // Leading and trailing blanks, markup characters, quotes, a newline and a tab all read back
    // exactly as given.
    TEST_F(DataLibTest, setStringShouldKeepTextUnchanged)
    {
        const std::string text = "  名字 <a & \"b\"> 'c'\n\tline  ";
        ASSERT_TRUE(data.setString("GameData/S", &text, true));
        EXPECT_EQ(text, attribute("GameData/S", "value"));
        EXPECT_EQ("String", attribute("GameData/S", "type"));
    }

    // ---- Reading -----------------------------------------------------------------------------------------

    struct ReadCase
    {
        // What the value text should give through getInt and getFloat. The value fields are only
        // compared when the matching ok flag is true.
        const char* text;
        bool intOk;
        int intValue;
        bool floatOk;
        float floatValue;
    };

    void PrintTo(const ReadCase& c, std::ostream* os) { *os << testLabel(c.text); }

    class DataLibReadTest : public DataLibTest, public ::testing::WithParamInterface<ReadCase>
    {
    };

    TEST_P(DataLibReadTest, gettersShouldReadValueWithStreamSemantics)
    {
        const ReadCase& c = GetParam();
        TiXmlElement* element = data.getElement("GameData/V", true);
        // The type attribute says Vector3 while both getters read numbers, which shows the getters
        // parse the value text and ignore type.
        element->SetAttribute("value", c.text);
        element->SetAttribute("type", "Vector3"); // never read

        int i = -99;
        EXPECT_EQ(c.intOk, data.getInt("GameData/V", i, true));
        // A failed read leaves the caller's variable as it was, here -99.
        EXPECT_EQ(c.intOk ? c.intValue : -99, i); // untouched on failure
        float f = -99;
        EXPECT_EQ(c.floatOk, data.getFloat("GameData/V", f, true));
        EXPECT_FLOAT_EQ(c.floatOk ? c.floatValue : -99.0f, f);

        // A value that does not convert is logged even by quiet getters, and names the path.
        const size_t failures = (c.intOk ? 0 : 1) + (c.floatOk ? 0 : 1);
        EXPECT_EQ(failures, log.critical().size());
        for (const std::string& line : log.critical())
            EXPECT_NE(std::string::npos, line.find("GameData/V")) << line;
    }

    // Extraction reads the leading number and stops. "3.7" gives the int 3. "12abc" gives 12.
    // "0x10" gives 0, stopping at x. "1.5e3" gives the int 1 but the float 1500. Leading blanks
    // and '+' are accepted. "9999999999" overflows int but reads as a float. ".5" fails as an int
    // and gives the float 0.5. "", "-" and "abc" fail both.
    INSTANTIATE_TEST_SUITE_P(
        Texts, DataLibReadTest,
        ::testing::Values(ReadCase{"42", true, 42, true, 42}, ReadCase{"3.7", true, 3, true, 3.7f},
                          ReadCase{"-3.7", true, -3, true, -3.7f}, ReadCase{" 12", true, 12, true, 12},
                          ReadCase{"+5", true, 5, true, 5}, ReadCase{"12abc", true, 12, true, 12},
                          ReadCase{"0x10", true, 0, true, 0}, ReadCase{"1.5e3", true, 1, true, 1500},
                          ReadCase{"-2147483648", true, -2147483648, true, -2147483648.0f},
                          ReadCase{"9999999999", false, 0, true, 9999999999.0f},
                          ReadCase{"abc", false, 0, false, 0}, ReadCase{"", false, 0, false, 0},
                          ReadCase{"-", false, 0, false, 0}, ReadCase{".5", false, 0, true, 0.5f}));

    // "7.9" read as unsigned gives 7. getString returns the text untouched. The two critical lines
    // come from the two reads of "x".
    TEST_F(DataLibTest, unsignedAndDoubleGettersShouldReadWithStreamSemantics)
    {
        data.setString("GameData/A", std::string("4294967295"), true);
        data.setString("GameData/B", std::string("7.9"), true);
        data.setString("GameData/C", std::string("x"), true);
        data.setString("GameData/D", std::string("-1"), true);
        unsigned int u = 0;
        EXPECT_TRUE(data.getUInt("GameData/A", u));
        EXPECT_EQ(4294967295u, u);
        EXPECT_TRUE(data.getUInt("GameData/B", u));
        EXPECT_EQ(7u, u);
        EXPECT_TRUE(data.getUInt("GameData/D", u)); // an input stream wraps a minus sign around
        EXPECT_EQ(4294967295u, u);
        EXPECT_FALSE(data.getUInt("GameData/C", u));
        double d = 0;
        EXPECT_TRUE(data.getDouble("GameData/B", d));
        EXPECT_DOUBLE_EQ(7.9, d);
        EXPECT_FALSE(data.getDouble("GameData/C", d));
        std::string s;
        EXPECT_TRUE(data.getString("GameData/B", s));
        EXPECT_EQ("7.9", s);
        EXPECT_EQ(2u, log.critical().size());
    }

    struct VectorCase
    {
        // ok is whether getVector3 succeeds. x, y and z are only compared when it does.
        const char* text;
        bool ok;
        float x, y, z;
    };

    void PrintTo(const VectorCase& c, std::ostream* os) { *os << testLabel(c.text); }

    class DataLibVectorTest : public DataLibTest, public ::testing::WithParamInterface<VectorCase>
    {
    };

    // The text must split on commas into exactly three parts. A part that does not convert reads
    // as 0 without failing the call: "1,,3" gives 1,0,3 and "a,2,3" gives 0,2,3. Two parts, four
    // parts, no comma or an empty text fail.
    TEST_P(DataLibVectorTest, getVector3ShouldNeedExactlyThreePartsAndReadEachAsReal)
    {
        const VectorCase& c = GetParam();
        data.setString("GameData/P", std::string(c.text), true);
        float v[3] = {-9, -9, -9};
        EXPECT_EQ(c.ok, data.getVector3("GameData/P", v, true));
        if (c.ok)
        {
            EXPECT_FLOAT_EQ(c.x, v[0]);
            EXPECT_FLOAT_EQ(c.y, v[1]);
            EXPECT_FLOAT_EQ(c.z, v[2]);
            EXPECT_TRUE(log.critical().empty());
        }
        else
        {
            // The array keeps -9, so nothing is written when the part count is wrong.
            EXPECT_FLOAT_EQ(-9, v[0]);
            // Logged even though the call is quiet.
            EXPECT_EQ(std::vector<std::string>({"GameData/P has a bad format"}), log.critical());
        }
    }

    INSTANTIATE_TEST_SUITE_P(Texts, DataLibVectorTest,
                             ::testing::Values(VectorCase{"1,2,3", true, 1, 2, 3},
                                               VectorCase{"1.5,-2,0.000123457", true, 1.5f, -2, 0.000123457f},
                                               VectorCase{"1,,3", true, 1, 0, 3}, VectorCase{",,", true, 0, 0, 0},
                                               VectorCase{"a,2,3", true, 0, 2, 3},
                                               VectorCase{"1,2", false, 0, 0, 0},
                                               VectorCase{"1,2,3,4", false, 0, 0, 0},
                                               VectorCase{"123", false, 0, 0, 0}, VectorCase{"", false, 0, 0, 0}));

    TEST_F(DataLibTest, setVector3ShouldReadBackWhatItWrote)
    {
        // Each component is exact within six significant digits, so the written text reads back
        // equal.
        const Ogre::Vector3 written(-12.5f, 0.25f, 3000.75f);
        ASSERT_TRUE(data.setVector3("GameData/Cam", written, true));
        Ogre::Vector3 read;
        ASSERT_TRUE(data.getVector3("GameData/Cam", read));
        EXPECT_EQ(written, read);
    }

    // ---- Which calls log ----------------------------------------------------------------------------------

    enum class Getter
    {
        Int,
        UInt,
        Float,
        Double,
        String,
        Vector3
    };

    // One getter and whether it is asked to be quiet. logged is whether a missing path should then
    // log.
    struct LogCase
    {
        Getter getter;
        bool quiet;
        bool logged;
    };

    void PrintTo(const LogCase& c, std::ostream* os)
    {
        // Indexed by the enum's value, so this list must stay in the enum's order.
        static const char* const names[] = {"Int", "UInt", "Float", "Double", "String", "Vector3"};
        *os << names[static_cast<int>(c.getter)] << (c.quiet ? "_quiet" : "");
    }

    class DataLibLogTest : public DataLibTest, public ::testing::WithParamInterface<LogCase>
    {
    protected:
        // getUInt and getDouble are called without a quiet argument, so their rows cannot be
        // quieted.
        bool get(const std::string& path)
        {
            const LogCase& c = GetParam();
            int i;
            unsigned int u;
            float f;
            double d;
            std::string s;
            float v[3];
            switch (c.getter)
            {
            case Getter::Int: return data.getInt(path, i, c.quiet);
            case Getter::UInt: return data.getUInt(path, u);
            case Getter::Float: return data.getFloat(path, f, c.quiet);
            case Getter::Double: return data.getDouble(path, d);
            case Getter::String: return data.getString(path, s, c.quiet);
            case Getter::Vector3: return data.getVector3(path, v, c.quiet);
            }
            return false;
        }
    };

    TEST_P(DataLibLogTest, getterOfMissingPathShouldLogUnlessQuiet)
    {
        // A missing path logs "<path> is not exist" unless the call is quiet.
        EXPECT_FALSE(get("GameData/Nowhere/X"));
        if (GetParam().logged)
            EXPECT_EQ(std::vector<std::string>({"GameData/Nowhere/X is not exist"}), log.critical());
        else
            EXPECT_TRUE(log.critical().empty());
    }

    // Branch exists only because a child was created under it, so it has no value attribute. Every
    // getter logs this case, quiet or not, naming the path and "value".
    TEST_P(DataLibLogTest, getterOfElementWithoutValueShouldAlwaysLog)
    {
        data.getElement("GameData/Branch/Leaf", true);
        EXPECT_FALSE(get("GameData/Branch"));
        ASSERT_EQ(1u, log.critical().size());
        EXPECT_NE(std::string::npos, log.critical()[0].find("GameData/Branch")) << log.critical()[0];
        EXPECT_NE(std::string::npos, log.critical()[0].find("value")) << log.critical()[0];
    }

    // The UInt and Double rows expect logging even with quiet true, because get passes them no
    // quiet flag.
    INSTANTIATE_TEST_SUITE_P(
        Getters, DataLibLogTest,
        ::testing::Values(LogCase{Getter::Int, false, true}, LogCase{Getter::Int, true, false},
                          LogCase{Getter::Float, false, true}, LogCase{Getter::Float, true, false},
                          LogCase{Getter::String, false, true}, LogCase{Getter::String, true, false},
                          LogCase{Getter::Vector3, false, true}, LogCase{Getter::Vector3, true, false},
                          LogCase{Getter::UInt, true, true}, LogCase{Getter::Double, true, true}));

    // ---- Structure: childNames, remove, copy --------------------------------------------------------------

    TEST_F(DataLibTest, childNamesShouldListElementChildrenInDocumentOrder)
    {
        // Comment and text nodes are left out, and the repeated A is kept in place. A missing path
        // and a bare selector both give an empty list without logging.
        TiXmlElement* list = data.getElement("GameData/List", true);
        list->LinkEndChild(new TiXmlElement("A"));
        list->LinkEndChild(new TiXmlComment("not an element"));
        list->LinkEndChild(new TiXmlElement("B"));
        list->LinkEndChild(new TiXmlText("text"));
        list->LinkEndChild(new TiXmlElement("A"));
        EXPECT_EQ(std::vector<std::string>({"A", "B", "A"}), data.childNames("GameData/List"));
        EXPECT_TRUE(data.childNames("GameData/Missing").empty());
        EXPECT_TRUE(data.childNames("GameData").empty());
        EXPECT_TRUE(log.critical().empty());
    }

    TEST_F(DataLibTest, clearShouldLeaveTheDocumentAsBuiltAndTheOthersAsTheyWere)
    {
        // Many children, so that the element keeps an index of them, which must not outlive it.
        for (int i = 0; i < 40; ++i)
            data.setInt("GameData/StoryData/SquadData/S" + std::to_string(i), i, true);
        data.setInt("StaticData/SquadData/Knight/AP", 6, true);
        data.setInt("SystemConfig/Scratch", 1, true);

        // Only GameData is emptied. StaticData and SystemConfig keep their values.
        data.clear(DataLib::GameData);

        EXPECT_EQ(data.getElement("GameData/StoryData", false), nullptr);
        EXPECT_TRUE(data.childNames("GameData").empty());
        EXPECT_EQ(attribute("StaticData/SquadData/Knight/AP", "value"), "6");
        EXPECT_EQ(attribute("SystemConfig/Scratch", "value"), "1");
        // After clear, the same nested path can be created again from scratch.
        EXPECT_TRUE(data.setInt("GameData/StoryData/SquadData/S7", 70, true));
        EXPECT_EQ(data.childNames("GameData/StoryData/SquadData"), std::vector<std::string>{"S7"});
        // 7 is no document index, so this call changes nothing.
        data.clear(7);
        EXPECT_EQ(attribute("SystemConfig/Scratch", "value"), "1") << "no such document: nothing changes";
        const std::string file = scratch("clear") + "/save.xml";
        // The cleared document saves and loads back normally.
        ASSERT_TRUE(data.saveGameData(file));
        ASSERT_TRUE(data.load(DataLib::GameData, file, false));
        EXPECT_EQ(attribute("GameData/StoryData/SquadData/S7", "value"), "70");
        EXPECT_TRUE(log.critical().empty());
    }

    // remove deletes an element with its whole subtree and leaves its siblings.
    TEST_F(DataLibTest, removeShouldDeleteElementWithSubtreeOnly)
    {
        data.setInt("GameData/BattleData/Map/M0/H", 1, true);
        data.setInt("GameData/BattleData/Turn", 2, true);
        data.setInt("GameData/StoryData/Line", 3, true);
        EXPECT_TRUE(data.remove("GameData/BattleData/Map"));
        EXPECT_EQ(std::vector<std::string>({"Turn"}), data.childNames("GameData/BattleData"));
        EXPECT_TRUE(data.remove("GameData/BattleData"));
        EXPECT_EQ(std::vector<std::string>({"StoryData"}), siblingNames(data.getElement("GameData/StoryData", false)));
        // remove returns false for an element already gone, for a bare selector and for an empty
        // path, and logs none of them.
        EXPECT_FALSE(data.remove("GameData/BattleData"));
        EXPECT_FALSE(data.remove("GameData"));
        EXPECT_FALSE(data.remove(""));
        // The name can be used again at once.
        EXPECT_TRUE(data.setInt("GameData/BattleData/Turn", 4, true));
        int turn = 0;
        EXPECT_TRUE(data.getInt("GameData/BattleData/Turn", turn));
        EXPECT_EQ(4, turn);
        EXPECT_TRUE(log.critical().empty());
    }

    // Removing the first of two same-named children must let lookups find the second, with few siblings
    // (searched one by one) and with many (indexed).
    class DataLibRemoveDuplicateTest : public DataLibTest, public ::testing::WithParamInterface<int>
    {
    };

    // The parameter is how many siblings M0 up to M(n-1) GameData/List gets before a second M0 is
    // appended after them all.
    TEST_P(DataLibRemoveDuplicateTest, removeOfFirstSameNamedChildShouldExposeTheNextOne)
    {
        const int siblings = GetParam();
        TiXmlElement* list = data.getElement("GameData/List", true);
        for (int i = 0; i < siblings; ++i)
            data.setInt("GameData/List/M" + std::to_string(i), i, true);
        auto* second = new TiXmlElement("M0");
        second->SetAttribute("value", "second");
        list->LinkEndChild(second);
        // Build whatever lookup state the store keeps, then remove the first.
        int first = -1;
        // Reading the first and the last sibling builds whatever lookup state the store keeps
        // before the removal.
        ASSERT_TRUE(data.getInt("GameData/List/M0", first));
        EXPECT_EQ(0, first);
        ASSERT_TRUE(data.getInt("GameData/List/M" + std::to_string(siblings - 1), first));
        ASSERT_TRUE(data.remove("GameData/List/M0"));
        std::string text;
        ASSERT_TRUE(data.getString("GameData/List/M0", text));
        EXPECT_EQ("second", text);
        ASSERT_TRUE(data.remove("GameData/List/M0"));
        EXPECT_EQ(nullptr, data.getElement("GameData/List/M0", false));
        // After both M0 copies are removed, M1 up to M(n-1) remain: siblings minus one.
        EXPECT_EQ(static_cast<size_t>(siblings - 1), data.childNames("GameData/List").size());
    }

    INSTANTIATE_TEST_SUITE_P(SiblingCounts, DataLibRemoveDuplicateTest, ::testing::Values(2, 16, 17, 200));

    TEST_F(DataLibTest, copyShouldMergeSourceChildrenButNotItsOwnValue)
    {
        data.setString("GameData/StoryData/SquadData/S1", std::string("own"), true);
        data.setInt("GameData/StoryData/SquadData/S1/Level", 3, true);
        data.setString("GameData/StoryData/SquadData/S1/Skill/Fire", std::string("f"), true);
        EXPECT_TRUE(data.copy("GameData/StoryData/SquadData/S1", "GameData/BattleData/SquadList/S1", true));
        EXPECT_EQ("<none>", attribute("GameData/BattleData/SquadList/S1", "value"));
        EXPECT_EQ("3", attribute("GameData/BattleData/SquadList/S1/Level", "value"));
        EXPECT_EQ("f", attribute("GameData/BattleData/SquadList/S1/Skill/Fire", "value"));

        // Into an existing element: what is there keeps its attributes, what is missing is added.
        data.setInt("GameData/StoryData/SquadData/S1/Level", 9, false);
        data.setInt("GameData/StoryData/SquadData/S1/Skill/Ice", 1, true);
        EXPECT_TRUE(data.copy("GameData/StoryData/SquadData/S1", "GameData/BattleData/SquadList/S1", false));
        EXPECT_EQ("3", attribute("GameData/BattleData/SquadList/S1/Level", "value"));
        EXPECT_EQ(std::vector<std::string>({"Fire", "Ice"}), data.childNames("GameData/BattleData/SquadList/S1/Skill"));

        // A missing source returns false and creates nothing. A missing target without create also
        // returns false and makes no target.
        EXPECT_FALSE(data.copy("GameData/Missing", "GameData/Other", true));
        EXPECT_EQ(nullptr, data.getElement("GameData/Other", false));
        EXPECT_FALSE(data.copy("GameData/StoryData", "GameData/Other", false));
        EXPECT_EQ(nullptr, data.getElement("GameData/Other", false));
        EXPECT_TRUE(log.critical().empty());
    }

    TEST_F(DataLibTest, copyShouldWorkBetweenRelatedElements)
    {
        data.setInt("GameData/A/X", 1, true);
        data.setInt("GameData/A/Y/Z", 2, true);
        // Into its own child: the child gets a copy of the parent's children as they were before.
        EXPECT_TRUE(data.copy("GameData/A", "GameData/A/Y", false));
        EXPECT_EQ(std::vector<std::string>({"Z", "X", "Y"}), data.childNames("GameData/A/Y"));
        EXPECT_EQ(std::vector<std::string>({"Z"}), data.childNames("GameData/A/Y/Y"));
        // Into its parent, and into itself: everything is there already.
        EXPECT_TRUE(data.copy("GameData/A/Y", "GameData/A", false));
        EXPECT_EQ(std::vector<std::string>({"X", "Y", "Z"}), data.childNames("GameData/A"));
        EXPECT_TRUE(data.copy("GameData/A", "GameData/A", false));
        EXPECT_EQ(std::vector<std::string>({"X", "Y", "Z"}), data.childNames("GameData/A"));
        // Copies are documents of their own: changing one leaves the other.
        data.setInt("GameData/A/Y/X", 5, false);
        EXPECT_EQ("1", attribute("GameData/A/X", "value"));
    }

    // ---- Load and merge -----------------------------------------------------------------------------------

    TEST_F(DataLibTest, mergeShouldCopyFirstFileWholeAndLetLaterFilesOnlyAdd)
    {
        const std::string dir = scratch("merge");
        writeFile(dir + "/general.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<StaticData>\n"
                  "  <Unit value=\"general\" type=\"String\"><Attack value=\"5\" type=\"Int\"/><!-- kept -->"
                  "<Note>text</Note></Unit>\n"
                  "</StaticData>\n");
        writeFile(dir + "/language.xml",
                  "<Root><Unit value=\"language\" extra=\"e\"><Attack value=\"99\" type=\"Int\"/>"
                  "<Name value=\"名字\" type=\"String\"/></Unit>"
                  "<Twin><A value=\"1\"/></Twin><Twin><A value=\"2\"/><B value=\"3\"/></Twin></Root>");
        EXPECT_TRUE(data.load(DataLib::StaticData, dir + "/general.xml", true));
        EXPECT_TRUE(data.load(DataLib::StaticData, dir + "/language.xml", true));

        EXPECT_EQ("general", attribute("StaticData/Unit", "value"));
        EXPECT_EQ("<none>", attribute("StaticData/Unit", "extra"));
        EXPECT_EQ("5", attribute("StaticData/Unit/Attack", "value"));
        EXPECT_EQ("名字", attribute("StaticData/Unit/Name", "value"));
        EXPECT_EQ(std::vector<std::string>({"Attack", "Note", "Name"}), data.childNames("StaticData/Unit"));
        // The first file's comment and text came along with its copied subtree.
        const TiXmlElement* unit = data.getElement("StaticData/Unit", false);
        // The comment sits second among Unit's children, straight after Attack, as in the file.
        ASSERT_NE(nullptr, unit->FirstChild()->NextSibling()->ToComment());
        EXPECT_STREQ("text", data.getElement("StaticData/Unit/Note", false)->GetText());
        // Two same-named siblings the target lacked become one element: the first copied, the second merged in.
        EXPECT_EQ(std::vector<std::string>({"Unit", "Twin"}), siblingNames(data.getElement("StaticData/Unit", false)));
        // A comes from the first Twin and B from the second, which was merged into the copied
        // first.
        EXPECT_EQ("1", attribute("StaticData/Twin/A", "value"));
        EXPECT_EQ("3", attribute("StaticData/Twin/B", "value"));
        // The root keeps its name whatever the files' roots are called.
        EXPECT_STREQ("StaticData", data.getElement("StaticData/Unit", false)->Parent()->Value());
        EXPECT_TRUE(log.critical().empty());
    }

    // A replace load discards the document's earlier content, and the file's elements then sit
    // under the document's own root, whatever the file's root is called.
    TEST_F(DataLibTest, replaceLoadShouldMakeFileTheWholeDocument)
    {
        const std::string dir = scratch("replace");
        writeFile(dir + "/slot.xml",
                  "<GameData><StoryData><FileName value=\"第一章\" type=\"String\"/></StoryData></GameData>");
        data.setInt("SystemConfig/Old", 1, true);
        EXPECT_TRUE(data.load(DataLib::SystemConfig, dir + "/slot.xml", false));
        EXPECT_EQ(nullptr, data.getElement("SystemConfig/Old", false));
        std::string title;
        EXPECT_TRUE(data.getString("SystemConfig/StoryData/FileName", title));
        EXPECT_EQ("第一章", title);
        // Windows-style relative paths are resolved like every other file the game opens.
        EXPECT_TRUE(data.load(DataLib::SystemConfig, dir + "\\slot.xml", false));
    }

    struct BrokenFile
    {
        const char* name;
        // name also becomes the test's name, through the name generator below.
        const char* content; // nullptr: the file does not exist
    };

    void PrintTo(const BrokenFile& c, std::ostream* os) { *os << c.name; }

    class DataLibFailedLoadTest : public DataLibTest, public ::testing::WithParamInterface<BrokenFile>
    {
    };

    // Forty Map children give the document many siblings before the failed loads. Both replace and
    // merge are tried, and each must log exactly one line.
    TEST_P(DataLibFailedLoadTest, failedLoadShouldLeaveDocumentAsItWasAndLog)
    {
        const std::string dir = scratch(std::string("failed_") + GetParam().name);
        const std::string file = dir + "/save1.xml";
        if (GetParam().content != nullptr)
            writeFile(file, GetParam().content);
        data.setInt("GameData/StoryData/ScriptLine", 12, true);
        data.setString("GameData/StoryData/GameState", std::string("AVG"), true);
        for (int i = 0; i < 40; ++i)
            data.setInt("GameData/BattleData/Map/M" + std::to_string(i), i, true);
        const std::string before = dir + "/before.xml";
        ASSERT_TRUE(data.saveGameData(before));
        log.clear();

        for (bool merge : {false, true})
        {
            EXPECT_FALSE(data.load(DataLib::GameData, file, merge));
            EXPECT_EQ(1u, log.critical().size());
            log.clear();
        }
        const std::string after = dir + "/after.xml";
        ASSERT_TRUE(data.saveGameData(after));
        // A save after the failures must equal the save before them byte for byte, so neither kind
        // of load changed the document.
        EXPECT_EQ(readFile(before), readFile(after));
        int line = 0;
        EXPECT_TRUE(data.getInt("GameData/StoryData/ScriptLine", line));
        EXPECT_EQ(12, line);
        EXPECT_TRUE(data.getInt("GameData/BattleData/Map/M39", line));
        EXPECT_EQ(39, line);
    }

    INSTANTIATE_TEST_SUITE_P(
        Files, DataLibFailedLoadTest,
        ::testing::Values(BrokenFile{"missing", nullptr}, BrokenFile{"empty", ""},
                          BrokenFile{"truncated", "<GameData><StoryData><ScriptLine value=\"3\" type=\"Int\"/>"},
                          BrokenFile{"garbage", "not xml at all"},
                          BrokenFile{"declarationOnly", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"},
                          BrokenFile{"badAttribute", "<GameData><X value=\"1 /></GameData>"}),
        [](const ::testing::TestParamInfo<BrokenFile>& info) { return std::string(info.param.name); });

    // Document indexes 3 and -1 are refused before any merge or replace, each with one critical
    // line.
    TEST_F(DataLibTest, loadShouldRefuseUnknownDocumentIndex)
    {
        const std::string dir = scratch("index");
        writeFile(dir + "/x.xml", "<X/>");
        EXPECT_FALSE(data.load(3, dir + "/x.xml", true));
        EXPECT_FALSE(data.load(-1, dir + "/x.xml", false));
        EXPECT_EQ(2u, log.critical().size());
    }

    // ---- Save ---------------------------------------------------------------------------------------------

    TEST_F(DataLibTest, saveAndReplaceLoadShouldRoundTripEveryValue)
    {
        const std::string dir = scratch("roundtrip");
        const int i = -7;
        const unsigned int u = 4000000000u;
        const float f = 0.1f;
        const double d = 2.5e-7;
        const std::string s = " 第二章 <\"&'>\n\tend ";
        const float v[3] = {1.5f, -2, 3};
        ASSERT_TRUE(data.setInt("GameData/StoryData/中文/I", &i, true));
        ASSERT_TRUE(data.setUInt("GameData/StoryData/中文/U", &u, true));
        ASSERT_TRUE(data.setFloat("GameData/StoryData/F", &f, true));
        ASSERT_TRUE(data.setDouble("GameData/StoryData/D", &d, true));
        ASSERT_TRUE(data.setString("GameData/StoryData/S", &s, true));
        ASSERT_TRUE(data.setVector3("GameData/StoryData/V", v, true));
        ASSERT_TRUE(data.setInt("GameData/StoryData/a-b.c:d_1", 1, true));
        ASSERT_TRUE(data.saveGameData(dir + "/save1.xml"));
        const std::string text = readFile(dir + "/save1.xml");
        // A save begins with this exact declaration, including the blank before "?>".
        EXPECT_EQ(0u, text.find("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>")) << text;

        DataLib::getSingleton().remove("GameData/StoryData");
        ASSERT_TRUE(data.load(DataLib::GameData, dir + "/save1.xml", false));
        int ri = 0;
        unsigned int ru = 0;
        float rf = 0;
        double rd = 0;
        std::string rs;
        float rv[3] = {0, 0, 0};
        EXPECT_TRUE(data.getInt("GameData/StoryData/中文/I", ri));
        EXPECT_TRUE(data.getUInt("GameData/StoryData/中文/U", ru));
        EXPECT_TRUE(data.getFloat("GameData/StoryData/F", rf));
        EXPECT_TRUE(data.getDouble("GameData/StoryData/D", rd));
        EXPECT_TRUE(data.getString("GameData/StoryData/S", rs));
        EXPECT_TRUE(data.getVector3("GameData/StoryData/V", rv));
        EXPECT_EQ(i, ri);
        EXPECT_EQ(u, ru);
        // The float 0.1f is saved as the text "0.1", and that text reads back as the same float.
        EXPECT_EQ(f, rf);
        EXPECT_EQ(d, rd);
        EXPECT_EQ(s, rs);
        EXPECT_EQ(Ogre::Vector3(v), Ogre::Vector3(rv));
        EXPECT_EQ("Float", attribute("GameData/StoryData/F", "type"));

        // Saving the loaded document again gives the same file.
        ASSERT_TRUE(data.saveGameData(dir + "/save2.xml"));
        // Loading and saving again reproduces the file exactly, so the format is stable across
        // round trips.
        EXPECT_EQ(text, readFile(dir + "/save2.xml"));
        EXPECT_TRUE(log.critical().empty());
    }

    // The old file is 100000 bytes of 'Q'. Finding no 'Q' shows the new content replaced it whole,
    // with no leftover tail. The ".tmp" file is gone afterwards.
    TEST_F(DataLibTest, saveShouldReplaceOldFileWholeAndLeaveNoTemporaryFile)
    {
        const std::string dir = scratch("replacesave");
        writeFile(dir + "/save1.xml", std::string(100000, 'Q'));
        data.setInt("GameData/A", 1, true);
        ASSERT_TRUE(data.saveGameData(dir + "/save1.xml"));
        EXPECT_EQ(std::string::npos, readFile(dir + "/save1.xml").find('Q'));
        std::ifstream temporary(dir + "/save1.xml.tmp");
        EXPECT_FALSE(temporary.good());
    }

    // A save into a missing folder fails with one log line.
    TEST_F(DataLibTest, failedSaveShouldReturnFalseLogAndKeepWhatWasThere)
    {
        const std::string dir = scratch("failedsave");
        data.setInt("GameData/A", 1, true);
        EXPECT_FALSE(data.saveGameData(dir + "/no/such/folder/save1.xml"));
        EXPECT_EQ(1u, log.critical().size());

        // A target that cannot be replaced (a folder with content): nothing of it is touched.
        std::filesystem::create_directories(dir + "/save2.xml");
        writeFile(dir + "/save2.xml/inside", "kept");
        EXPECT_FALSE(data.saveGameData(dir + "/save2.xml"));
        EXPECT_EQ("kept", readFile(dir + "/save2.xml/inside"));
        std::ifstream temporary(dir + "/save2.xml.tmp");
        EXPECT_FALSE(temporary.good());
        EXPECT_EQ(2u, log.critical().size());
    }

    // The parser takes as many bytes as a character's first byte announces, even past the end of the text: a
    // file that breaks off inside a character (a copy cut short) sent it reading beyond the file's text in
    // memory. Such files, and files with a zero byte, are refused whole with the reason; the data stays.
    TEST_F(DataLibTest, loadShouldRefuseFileCutInsideCharacterOrHoldingZeroByteAndKeepTheData)
    {
        const std::string dir = scratch("damagedload");
        const std::string whole = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<StaticData><Name value=\"铁狼步兵\" "
                                  "type=\"String\" /><Emoji value=\"\xF0\x9F\x90\xBA\" type=\"String\" /></StaticData>\n";
        const size_t wolf = whole.find("铁狼步兵");
        const size_t emoji = whole.find("\xF0\x9F");
        struct Damage
        {
            std::string text;
            const char* reason;
        };
        // The cuts fall one, two and ten bytes into the name and three bytes into the emoji value,
        // each inside a character. The zero byte is inserted after the first 20 bytes, so the
        // message counts it as byte 21.
        const Damage damaged[] = {
            {whole.substr(0, wolf + 1), "breaks off in the middle of a character"},
            {whole.substr(0, wolf + 2), "breaks off in the middle of a character"},
            {whole.substr(0, wolf + 10), "breaks off in the middle of a character"},
            {whole.substr(0, emoji + 3), "breaks off in the middle of a character"},
            {whole.substr(0, 20) + std::string(1, '\0') + whole.substr(20), "holds a zero byte (byte 21)"},
        };
        data.setString("StaticData/Name", std::string("kept"), true);
        data.setString("GameData/Name", std::string("kept"), true);
        for (const Damage& damage : damaged)
        {
            writeFile(dir + "/damaged.xml", damage.text);
            // Each damaged text is tried on two documents, merging and replacing. Each try must
            // add exactly one line that holds the reason.
            for (int document : {DataLib::StaticData, DataLib::GameData})
                for (bool merge : {true, false})
                {
                    const size_t before = log.critical().size();
                    EXPECT_FALSE(data.load(document, dir + "/damaged.xml", merge)) << damage.reason;
                    ASSERT_EQ(before + 1, log.critical().size());
                    EXPECT_NE(std::string::npos, log.critical().back().find(damage.reason)) << log.critical().back();
                }
            std::string value;
            EXPECT_TRUE(data.getString("StaticData/Name", value) && value == "kept");
            EXPECT_TRUE(data.getString("GameData/Name", value) && value == "kept");
        }
        // The undamaged text loads, and the emoji value reads back whole, so the check refuses
        // only damaged files.
        writeFile(dir + "/whole.xml", whole);
        ASSERT_TRUE(data.load(DataLib::StaticData, dir + "/whole.xml", false));
        std::string value;
        EXPECT_TRUE(data.getString("StaticData/Emoji", value) && value == "\xF0\x9F\x90\xBA");
    }

    // A value with a character cut short (a script that cut a name in the middle of one) prints as it is, and
    // the parser then reads the closing quote as part of that character: a save of it would never load. It
    // is refused and logged, and the slot keeps the game it held; texts that read back save as before.
    TEST_F(DataLibTest, saveShouldRefuseGameDataThatWouldNotReadBackAndKeepTheOldFile)
    {
        const std::string dir = scratch("unreadablesave");
        const std::string file = dir + "/save1.xml";
        data.setString("GameData/StoryData/FileName", std::string("旧的存档"), true);
        ASSERT_TRUE(data.saveGameData(file));
        const std::string before = readFile(file);

        // Each value ends partway through a character.
        const std::string cutShort[] = {"艾伦\xE4", "\xE8\x89", "name \xDE", "\xF0\x9F\x98"};
        for (const std::string& value : cutShort)
        {
            data.setString("GameData/StoryData/FileName", value, true);
            EXPECT_FALSE(data.saveGameData(file)) << value;
            EXPECT_EQ(before, readFile(file)) << value;
            ASSERT_FALSE(log.critical().empty());
            EXPECT_NE(std::string::npos, log.critical().back().find("would not read back")) << log.critical().back();
        }
        // No ".tmp" file is left after the refused saves.
        std::ifstream temporary(file + ".tmp");
        EXPECT_FALSE(temporary.good());

        // Quotes, markup, a newline and a tab all save, load and read back unchanged.
        const std::string readable[] = {"艾伦·维斯特", "a \"quoted\" <name> & 'more'", "two\nlines\tand a tab"};
        for (const std::string& value : readable)
        {
            data.setString("GameData/StoryData/FileName", value, true);
            ASSERT_TRUE(data.saveGameData(file)) << value;
            ASSERT_TRUE(data.load(DataLib::GameData, file, false)) << value;
            std::string read;
            ASSERT_TRUE(data.getString("GameData/StoryData/FileName", read));
            EXPECT_EQ(value, read);
        }
    }

    // A loaded save brings its own declarations (the parser takes "<?xml" inside an element as one too), and
    // the printer writes a declaration's values unescaped: one holding a quote and a '>' ended early on reading,
    // and what followed took the place of elements, the root's among them, so the next save lost the game or
    // would not load. Saves carry a declaration of their own at the top and none elsewhere.
    TEST_F(DataLibTest, saveShouldWriteItsOwnDeclarationWhateverTheLoadedFileSaid)
    {
        const std::string dir = scratch("declarations");
        struct Loaded
        {
            std::string head;  // before the root
            std::string inner; // inside StoryData, before the name
        };
        // The rows are: declaration values with a quote and a '>', one of them also holding a
        // root-like tag; a declaration naming another encoding and standalone; no declaration; one
        // after a comment; nothing before the root; a declaration inside StoryData before Name;
        // and one nested in a Keep element.
        const Loaded files[] = {
            {"<?xml version='\"a>' ?>\n", ""},
            {"<?xml version='\"a><GameData/>' ?>\n", ""},
            {"<?xml version=\"1.0\" encoding=\"GBK\" standalone=\"yes\" ?>\n", ""},
            {"<!-- no declaration -->\n", ""},
            {"<!-- first --><?xml version=\"1.0\" ?>\n", ""},
            {"", ""},
            {"", "<?xml version='\"1.0><Lost/>' encoding='UTF-8' ?>"},
            {"<?xml version=\"1.0\" ?>", "<Keep value=\"1\"><?xml version='\"a>' ?></Keep>"},
        };
        const std::string own = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";
        for (const Loaded& loaded : files)
        {
            const std::string file = loaded.head + "<GameData><StoryData>" + loaded.inner +
                                     "<Name value=\"艾伦\" type=\"String\" /></StoryData></GameData>\n";
            writeFile(dir + "/loaded.xml", file);
            ASSERT_TRUE(data.load(DataLib::GameData, dir + "/loaded.xml", false)) << file;
            const std::vector<std::string> children = data.childNames("GameData/StoryData");
            ASSERT_TRUE(data.saveGameData(dir + "/save1.xml")) << file;
            const std::string text = readFile(dir + "/save1.xml");
            EXPECT_EQ(0u, text.find(own)) << text;
            // Past its own first line, the save must hold no "<?xml" anywhere.
            EXPECT_EQ(std::string::npos, text.find("<?xml", own.size())) << text;
            data.remove("GameData/StoryData");
            ASSERT_TRUE(data.load(DataLib::GameData, dir + "/save1.xml", false)) << text;
            // The reloaded StoryData has the same element children as the loaded one, so nothing
            // was lost or added.
            EXPECT_EQ(children, data.childNames("GameData/StoryData")) << text;
            std::string name;
            EXPECT_TRUE(data.getString("GameData/StoryData/Name", name)) << text;
            EXPECT_EQ("艾伦", name) << text;
        }
        EXPECT_TRUE(log.critical().empty());
    }

    // A file's "&#0;" puts a zero character into a value. The XML library's own copy cut such a value at the
    // zero, so a merge, a copy or a save that copied the element lost the rest of it.
    TEST_F(DataLibTest, mergeCopyAndSaveShouldKeepAValueHoldingAZeroCharacterWhole)
    {
        const std::string dir = scratch("zerovalue");
        // The explicit length keeps the zero and the "AP" after it. A plain C string would stop at
        // the zero.
        const std::string whole("散阵\0AP", 9);
        writeFile(dir + "/merged.xml", "<StaticData><Texts><Loose value=\"散阵&#0;AP\" type=\"String\" />"
                                       "<?xml version=\"1.0\" ?></Texts></StaticData>");
        ASSERT_TRUE(data.load(DataLib::StaticData, dir + "/merged.xml", true));
        // Both the merge-loaded StaticData value and its copy under GameData must keep the text
        // past the zero.
        ASSERT_TRUE(data.copy("StaticData/Texts", "GameData/Texts", true));
        for (const char* path : {"StaticData/Texts/Loose", "GameData/Texts/Loose"})
        {
            std::string value;
            EXPECT_TRUE(data.getString(path, value)) << path;
            EXPECT_EQ(whole, value) << path;
        }
        // Texts holds a declaration, so the save prints it from a copy.
        writeFile(dir + "/game.xml", "<GameData><Texts><Loose value=\"散阵&#0;AP\" type=\"String\" />"
                                     "<?xml version=\"1.0\" ?></Texts></GameData>");
        ASSERT_TRUE(data.load(DataLib::GameData, dir + "/game.xml", false));
        ASSERT_TRUE(data.saveGameData(dir + "/save1.xml"));
        data.remove("GameData/Texts");
        // Loading the save back gives the whole value, so the save printed it without cutting at
        // the zero.
        ASSERT_TRUE(data.load(DataLib::GameData, dir + "/save1.xml", false));
        std::string value;
        EXPECT_TRUE(data.getString("GameData/Texts/Loose", value));
        EXPECT_EQ(whole, value);
    }

    // ---- The index stays exact ----------------------------------------------------------------------------

    // Every lookup the store answers must equal a plain first-match search of the document, through any mix
    // of creation, direct appends, removal, copying, merging and replace loads, with few and many siblings.
    TEST_F(DataLibTest, lookupsShouldMatchFirstChildSearchAfterAnyMixOfChanges)
    {
        const std::string dir = scratch("model");
        // A fixed seed repeats the same sequence of changes on every run, so a failure can be
        // reproduced.
        std::mt19937 random(20240611);
        // A value in [0, n) drawn from the shared generator.
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        const std::vector<std::string> parents = {"GameData/P0", "GameData/P1", "GameData/P1/Q"};
        auto randomPath = [&] { return parents[pick(3)] + "/N" + std::to_string(pick(60)); };

        // Every name N0 to N59 under each parent must match TinyXML's first same-named child. A
        // missing parent expects null.
        auto check = [&] {
            for (const std::string& parent : parents)
            {
                const TiXmlElement* element = data.getElement(parent, false);
                for (int n = 0; n < 60; ++n)
                {
                    const std::string name = "N" + std::to_string(n);
                    const TiXmlElement* expected = element == nullptr ? nullptr : element->FirstChildElement(name);
                    ASSERT_EQ(expected, data.getElement(parent + "/" + name, false)) << parent << "/" << name;
                }
            }
        };

        for (int round = 0; round < 3000; ++round)
        {
            // Of eight outcomes, two create a value and two remove one. One appends a duplicate
            // name directly and one copies a parent, possibly into its own child. A save followed
            // by a load, merging or replacing, happens in a tenth of its draws. Removing a whole
            // parent happens in a twentieth.
            switch (pick(8))
            {
            case 0:
            case 1:
                data.setInt(randomPath(), round, true);
                break;
            case 2:
                // A duplicate name, made the way a loaded file would have it.
                if (TiXmlElement* parent = data.getElement(parents[pick(3)], true))
                    parent->LinkEndChild(new TiXmlElement("N" + std::to_string(pick(60))));
                break;
            case 3:
            case 4:
                data.remove(randomPath());
                break;
            case 5:
                data.copy(parents[pick(3)], parents[pick(3)], true);
                break;
            case 6:
                if (pick(10) == 0)
                {
                    ASSERT_TRUE(data.saveGameData(dir + "/model.xml"));
                    ASSERT_TRUE(data.load(DataLib::GameData, dir + "/model.xml", pick(2) == 0));
                }
                break;
            case 7:
                if (pick(20) == 0)
                    data.remove(parents[pick(3)]);
                break;
            }
            check();
            // ASSERT_EQ inside check only returns from the lambda, so the loop stops here at the
            // first mismatch instead of running all 3000 rounds.
            if (HasFatalFailure())
                return;
        }
    }
}
