// The data store's merge of a data file (the start-up merges the game's data files into StaticData this way),
// fed files of any content. Besides not crashing, the store must keep its rules:
// - a file that cannot be read changes nothing;
// - every element reached by a path is the first child of that name, whatever the siblings (the store keeps
//   an index of children that must agree with the document, also after a remove and a copy);
// - a file loaded as the game data and saved loads again (or, when its text would not read back, is not
//   saved and the slot keeps what it held); when the file is UTF-8 throughout (the encoding the store reads
//   and writes), the save holds the same elements and values.

#include "FuzzSupport.h"

#include "core/DataLib.h"
#include "core/XmlFile.h"

#include <tinyxml.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace
{
    // What the data store holds before the file is merged: the general data file is merged first at start-up,
    // so a language file meets elements that exist already.
    const char* const baseData = R"(<?xml version="1.0" encoding="UTF-8" ?>
<StaticData>
  <StringTable><gamename value="Kestrion" type="String" /><NewGame value="New" type="String" /></StringTable>
  <SquadData>
    <Foot><Type value="0" type="Int" /><UnitMaxNumber value="40" type="Int" /><SkillTable><Drill /></SkillTable></Foot>
  </SquadData>
  <GroundData><Ground0><GroundModifier><InfAp value="1.5" type="Float" /></GroundModifier></Ground0></GroundData>
</StaticData>
)";

    std::string baseFile;
    std::string inputFile;
    std::string firstSave;

    // Paths walked at most per input, so a file of many elements stays quick.
    constexpr int walkBudget = 4000;

    std::string fileText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string printed(const TiXmlNode& node)
    {
        TiXmlPrinter printer;
        node.Accept(&printer);
        return printer.Str();
    }

    struct Walk
    {
        DataLib& data;
        int budget = walkBudget;
        // The element with the most children met, and its path: where a remove is tried.
        const TiXmlElement* busiest = nullptr;
        std::string busiestPath;
        int busiestCount = 0;
    };

    // Every child of element by its path: the store finds the first child of that name, and reads its value
    // as every type without trouble. Only the first child of a name can be reached, so only those are entered.
    void walkChildren(Walk& walk, const std::string& path, const TiXmlElement& element)
    {
        int count = 0;
        for (const TiXmlElement* child = element.FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement())
        {
            ++count;
            if (--walk.budget < 0)
                return;
            const std::string childPath = path + "/" + child->ValueStr();
            const TiXmlElement* found = walk.data.getElement(childPath, false);
            fuzz::require(found == element.FirstChildElement(child->ValueStr()),
                          "the path " + childPath + " reaches the first child of that name");
            int i = 0;
            float f = 0;
            std::string s;
            float v[3] = {};
            walk.data.getInt(childPath, i, true);
            walk.data.getFloat(childPath, f, true);
            walk.data.getString(childPath, s, true);
            walk.data.getVector3(childPath, v, true);
            if (found == child)
                walkChildren(walk, childPath, *child);
        }
        if (count > walk.busiestCount)
        {
            walk.busiest = &element;
            walk.busiestPath = path;
            walk.busiestCount = count;
        }
    }

    const TiXmlElement& rootOf(DataLib& data, const char* document)
    {
        // Paths start below the root: the root is the parent of an element the base always has.
        const TiXmlElement* known = data.getElement(std::string(document) + "/StringTable", true);
        fuzz::require(known != nullptr, std::string("the ") + document + " document has a root");
        return *known->Parent()->ToElement();
    }

    void checkMerge(DataLib& data, const std::string& basePrint, bool merged)
    {
        const TiXmlElement& root = rootOf(data, "StaticData");
        if (!merged)
        {
            fuzz::require(printed(root) == basePrint, "a data file that cannot be read changes nothing");
            return;
        }
        Walk walk{data};
        walkChildren(walk, "StaticData", root);

        // The element with the most children (indexed, when it has many) loses its second child, which may
        // share its name with the first or be the first of its name, and is then copied into the game data.
        if (walk.busiest == nullptr || walk.busiest == &root)
            return;
        const TiXmlElement* first = walk.busiest->FirstChildElement();
        const TiXmlElement* second = first != nullptr ? first->NextSiblingElement() : nullptr;
        if (second != nullptr && walk.busiest->FirstChildElement(second->ValueStr()) == second)
        {
            const std::string path = walk.busiestPath + "/" + second->ValueStr();
            fuzz::require(data.remove(path), "the element at " + path + " is removed");
        }
        Walk afterRemove{data};
        walkChildren(afterRemove, walk.busiestPath.substr(0, walk.busiestPath.rfind('/')),
                     *walk.busiest->Parent()->ToElement());
        if (data.copy(walk.busiestPath, "GameData/Copied", true))
        {
            const TiXmlElement* copied = data.getElement("GameData/Copied", false);
            fuzz::require(copied != nullptr, "the copy's destination exists");
            Walk afterCopy{data};
            walkChildren(afterCopy, "GameData/Copied", *copied);
        }
    }

    // Whether text is well-formed UTF-8 (no stray continuation bytes, no sequence cut short, no overlong or
    // surrogate forms): the XML library reads other bytes in its own way, which need not survive a round trip.
    bool isUtf8(const uint8_t* text, size_t size)
    {
        size_t i = 0;
        while (i < size)
        {
            const uint8_t c = text[i];
            size_t length = 0;
            uint32_t code = 0;
            if (c < 0x80)
                length = 1, code = c;
            else if (c >= 0xC2 && c <= 0xDF)
                length = 2, code = c & 0x1Fu;
            else if (c >= 0xE0 && c <= 0xEF)
                length = 3, code = c & 0x0Fu;
            else if (c >= 0xF0 && c <= 0xF4)
                length = 4, code = c & 0x07u;
            else
                return false;
            if (i + length > size)
                return false;
            for (size_t k = 1; k < length; ++k)
            {
                if ((text[i + k] & 0xC0) != 0x80)
                    return false;
                code = (code << 6) | (text[i + k] & 0x3Fu);
            }
            if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
                (length == 4 && (code < 0x10000 || code > 0x10FFFF)))
                return false;
            i += length;
        }
        return true;
    }

    // The same elements, in the same order, with the same attributes: what the store reads. Text and comments
    // are the parser's to keep as it likes (it condenses white space).
    bool sameElements(const TiXmlElement& a, const TiXmlElement& b)
    {
        if (a.ValueStr() != b.ValueStr())
            return false;
        const TiXmlAttribute* x = a.FirstAttribute();
        const TiXmlAttribute* y = b.FirstAttribute();
        for (; x != nullptr && y != nullptr; x = x->Next(), y = y->Next())
            if (x->NameTStr() != y->NameTStr() || x->ValueStr() != y->ValueStr())
                return false;
        if (x != nullptr || y != nullptr)
            return false;
        const TiXmlElement* i = a.FirstChildElement();
        const TiXmlElement* j = b.FirstChildElement();
        for (; i != nullptr && j != nullptr; i = i->NextSiblingElement(), j = j->NextSiblingElement())
            if (!sameElements(*i, *j))
                return false;
        return i == nullptr && j == nullptr;
    }

    // A game data file loaded and saved loads again; a UTF-8 one with the same elements and values.
    void checkSaveRoundTrip(DataLib& data, bool utf8)
    {
        if (!data.load(DataLib::GameData, inputFile, false))
            return;
        const std::string previous = "the game saved before";
        fuzz::writeFile(firstSave, reinterpret_cast<const uint8_t*>(previous.data()), previous.size());
        if (!data.saveGameData(firstSave))
        {
            // Data whose text would not read back is not saved: the slot keeps what it held.
            fuzz::require(fileText(firstSave) == previous, "a refused save leaves the slot as it was");
            return;
        }
        fuzz::require(data.load(DataLib::GameData, firstSave, false), "a saved game loads");
        if (!utf8)
            return;
        const std::unique_ptr<TiXmlDocument> loaded = XmlFile::load(inputFile);
        const std::unique_ptr<TiXmlDocument> saved = XmlFile::load(firstSave);
        fuzz::require(sameElements(*loaded->RootElement(), *saved->RootElement()),
                      "a saved game holds the elements and values that were loaded");
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietLog();
    const std::string folder = fuzz::enterGameFolder("datafile");
    baseFile = folder + "/base.xml";
    inputFile = folder + "/input.xml";
    firstSave = folder + "/save/save1.xml";
    std::ofstream(baseFile) << baseData;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    fuzz::writeFile(inputFile, bytes, size);
    DataLib data;
    fuzz::require(data.load(DataLib::StaticData, baseFile, true), "the base data loads");
    const std::string basePrint = printed(rootOf(data, "StaticData"));
    const bool merged = data.load(DataLib::StaticData, inputFile, true);
    checkMerge(data, basePrint, merged);
    checkSaveRoundTrip(data, isUtf8(bytes, size));
    return 0;
}
