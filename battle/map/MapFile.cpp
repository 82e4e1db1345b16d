/*
 * Loads one map file into this MapFile. read checks the name, loads the XML through XmlFile and
 * hands the document to parse. parse fills the fields in a fixed order: the header texts first,
 * then the size, then the letters, which need the size, and then the entry lists, which need the
 * size for onMap. Any XmlException thrown along the way ends the load, and read turns it into one
 * logged failure and false. Entries that fail only on their own are logged and skipped inside
 * parse. terrainType and groundType read the letter pairs kept by parse, so they need a successful
 * read first.
 */
#include "battle/map/MapFile.h"

#include "battle/map/BattleMap.h"
#include "core/GameLog.h"
#include "core/XmlException.h"
#include "core/XmlFile.h"
#include "core/XmlValue.h"

#include <tinyxml.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

namespace
{
    // Only the first top-level element of that name is used, and a missing one aborts the whole
    // load.
    const TiXmlElement& topElement(const TiXmlDocument& document, const char* name)
    {
        const TiXmlElement* element = document.FirstChildElement(name);
        if (element == nullptr)
            throw XmlException(std::string("the element <") + name + "> is missing");
        return *element;
    }

    // An element with empty text counts as having no text, so every text field that parse fills is
    // non-empty.
    std::string textOf(const TiXmlDocument& document, const char* name)
    {
        const char* text = topElement(document, name).GetText();
        if (text == nullptr || *text == '\0')
            throw XmlException(std::string("the element <") + name + "> holds no text");
        return text;
    }

    // Lets an attribute be read inside a brace initialiser; T starts value-initialised (0 or
    // empty) before XmlValue::readAttribute writes it.
    template <class T>
    T attributeOf(const TiXmlElement& element, const char* name)
    {
        T value{};
        XmlValue::readAttribute(element, name, value);
        return value;
    }

    // Formats a cell as "(x, y)" for the log messages.
    std::string at(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }
}

// Splits the name at each '/' or '\\' and refuses it when a part is exactly "..". For example,
// "a/../b" fails at its second part, while "a..b/c" passes because no part equals "..".
bool MapFile::isSafeName(const std::string& name)
{
    // An empty name, a leading separator or any NUL character is refused before the parts are
    // looked at.
    if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find('\0') != std::string::npos)
        return false;
    if (name.size() >= 2 && name[1] == ':') // a drive letter
        return false;
    size_t start = 0;
    while (true)
    {
        const size_t end = name.find_first_of("/\\", start);
        // Once no separator is left, end is npos and the comparison covers the rest of the name,
        // which is its last part.
        if (name.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0)
            return false;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

// Both kinds of failure are logged as critical behind the same prefix naming the map. Only
// XmlException is caught, so any other exception passes to the caller.
bool MapFile::read(const std::string& name)
{
    const std::string failure = "Cannot load the map \"" + name + "\": ";
    if (!isSafeName(name))
    {
        GameLog::critical(failure + "a map is named by a path inside the map folder, not absolute and without \"..\"");
        return false;
    }
    try
    {
        // The document lives only for this call, and parse copies into the fields whatever it
        // keeps.
        const std::unique_ptr<TiXmlDocument> document = XmlFile::load(Folder + name);
        parse(*document, name);
    }
    catch (const XmlException& e)
    {
        GameLog::critical(failure + e.what());
        return false;
    }
    return true;
}

// Uses the size that parse has already range-checked.
bool MapFile::onMap(int x, int y) const { return x >= 0 && x < size && y >= 0 && y < size; }

void MapFile::parse(const TiXmlDocument& document, const std::string& file)
{
    const std::string skipped = "Map " + file + ": ";

    nameKey = textOf(document, "MapName");
    script = textOf(document, "MapScript");
    infoKey = textOf(document, "MapInfo");
    loadBackground = textOf(document, "MapLoadBG");

    // The size is read and checked before MapData because the letter count and every onMap check
    // below depend on it.
    const std::string sizeText = textOf(document, "MapSize");
    try
    {
        XmlValue::fromText(sizeText, size);
    }
    catch (const XmlException&)
    {
        // The conversion error is replaced by one that quotes the text that failed.
        throw XmlException("the map size \"" + sizeText + "\" is not a number");
    }
    if (size < 1 || size > BattleMap::MaxSize)
        throw XmlException("the map size " + std::to_string(size) + " lies outside 1 ... " +
                           std::to_string(BattleMap::MaxSize));

    letters = textOf(document, "MapData");
    // Each cell takes two letters, so a map of size 3 needs 18. Extra letters are allowed, and the
    // resize cuts them off so that letters holds exactly that many.
    const size_t needed = 2 * static_cast<size_t>(size) * static_cast<size_t>(size);
    if (letters.size() < needed)
        throw XmlException("<MapData> holds " + std::to_string(letters.size()) + " letters, but a map of " +
                           std::to_string(size) + " x " + std::to_string(size) + " cells needs " +
                           std::to_string(needed));
    letters.resize(needed);

    // names catches a repeated name within one list and is cleared before the next list. occupied
    // marks the cells that hold an accepted object, by index y * size + x.
    std::set<std::string> names;
    std::vector<bool> occupied(static_cast<size_t>(size) * static_cast<size_t>(size), false);
    for (const TiXmlElement* e = topElement(document, "MapObject").FirstChildElement(); e != nullptr;
         e = e->NextSiblingElement())
    {
        // The element's tag name becomes the module id, and all attributes are read before any
        // check runs.
        ObjectEntry object{e->ValueStr(), attributeOf<int>(*e, "GridX"), attributeOf<int>(*e, "GridY"),
                           attributeOf<std::string>(*e, "Mesh"), attributeOf<std::string>(*e, "Type")};
        const std::string what = "the map object " + object.moduleId + " at " + at(object.gridX, object.gridY);
        // The checks run in order and the first failure picks the message. An off-map object never
        // reaches the insert, but an object dropped for its cell has already reserved its id, so a
        // later object with that id is dropped as a repeat.
        if (!onMap(object.gridX, object.gridY))
            GameLog::critical(skipped + what + " lies off the map; left out");
        else if (!names.insert(object.moduleId).second)
            GameLog::critical(skipped + what + " repeats a module id; left out");
        else if (occupied[static_cast<size_t>(object.gridY * size + object.gridX)])
            GameLog::critical(skipped + what + " stands on a cell that holds a map object already; left out");
        else
        {
            occupied[static_cast<size_t>(object.gridY * size + object.gridX)] = true;
            objects.push_back(std::move(object));
        }
    }

    names.clear();
    for (const TiXmlElement* e = topElement(document, "MapEffect").FirstChildElement(); e != nullptr;
         e = e->NextSiblingElement())
    {
        // Effects may share a cell; only their names must differ. The Type attribute fills
        // particle.
        EffectEntry effect{e->ValueStr(), attributeOf<int>(*e, "GridX"), attributeOf<int>(*e, "GridY"),
                           attributeOf<std::string>(*e, "Type")};
        const std::string what = "the map effect " + effect.name + " at " + at(effect.gridX, effect.gridY);
        if (!onMap(effect.gridX, effect.gridY))
            GameLog::critical(skipped + what + " lies off the map; left out");
        else if (!names.insert(effect.name).second)
            GameLog::critical(skipped + what + " repeats a name; left out");
        else
            effects.push_back(std::move(effect));
    }

    names.clear();
    for (const TiXmlElement* a = topElement(document, "MapArea").FirstChildElement(); a != nullptr;
         a = a->NextSiblingElement())
    {
        for (const TiXmlElement* e = a->FirstChildElement(); e != nullptr; e = e->NextSiblingElement())
        {
            // An area cell is keyed by area and name together, so "A/c1" and "B/c1" both load, and
            // only a second "A/c1" is dropped.
            AreaEntry cell{a->ValueStr(), e->ValueStr(), attributeOf<int>(*e, "X"), attributeOf<int>(*e, "Y")};
            const std::string what = "the cell " + cell.name + " " + at(cell.x, cell.y) + " of the area " + cell.area;
            if (!onMap(cell.x, cell.y))
                GameLog::critical(skipped + what + " lies off the map; left out");
            else if (!names.insert(cell.area + "/" + cell.name).second)
                GameLog::critical(skipped + what + " repeats a name; left out");
            else
                areaCells.push_back(std::move(cell));
        }
    }

    const TiXmlElement& teamList = topElement(document, "MapTeam");
    // Only Team2 to Team4 are read, into teams[0] to teams[2]. Unlike the entries above, a missing
    // team aborts the load.
    for (int team = 2; team <= 4; ++team)
    {
        const std::string name = "Team" + std::to_string(team);
        const TiXmlElement* e = teamList.FirstChildElement(name);
        if (e == nullptr)
            throw XmlException("<MapTeam> has no element <" + name + ">");
        TeamEntry& entry = teams[team - 2];
        entry.faction = attributeOf<std::string>(*e, "TeamFaction");
        // TeamType is read only for a team with a faction, so a "none" team keeps an empty
        // relation.
        if (entry.faction != "none")
            entry.relation = attributeOf<std::string>(*e, "TeamType");
    }

    for (const TiXmlElement* t = topElement(document, "MapSquad").FirstChildElement(); t != nullptr;
         t = t->NextSiblingElement())
    {
        const std::string& team = t->ValueStr();
        // Team1 is accepted here for squads, although teams holds no entry for it.
        if (team != "Team1" && team != "Team2" && team != "Team3" && team != "Team4")
        {
            GameLog::critical(skipped + "the squads of <" + team + "> belong to no team (Team1 ... Team4); left out");
            continue;
        }
        for (const TiXmlElement* s = t->FirstChildElement(); s != nullptr; s = s->NextSiblingElement())
        {
            // Squads are checked for position only, so their ids, cells, unit numbers and
            // directions may repeat.
            SquadEntry squad{team,
                             s->ValueStr(),
                             attributeOf<std::string>(*s, "Type"),
                             attributeOf<int>(*s, "GridX"),
                             attributeOf<int>(*s, "GridY"),
                             attributeOf<int>(*s, "UnitNum"),
                             attributeOf<int>(*s, "Direction")};
            if (!onMap(squad.gridX, squad.gridY))
                GameLog::critical(skipped + "the squad " + squad.id + " at " + at(squad.gridX, squad.gridY) +
                                  " lies off the map; left out");
            else
                squads.push_back(std::move(squad));
        }
    }
}

// The terrain letter is the first of the cell's pair, at index 2 * (y * size + x). Nothing is
// bounds-checked, so the caller keeps x and y on the map.
char MapFile::terrainLetter(int x, int y) const { return letters[2 * static_cast<size_t>(y * size + x)]; }

int MapFile::terrainType(int x, int y) const
{
    switch (terrainLetter(x, y))
    {
    case 'w':
        return 0;
    case 'h':
        return 2;
    case 'r':
        return 4;
    case 'l':
        // An 'l' cell becomes 3 when a cell of its 3 x 3 block has 'h'. Neighbours off the map
        // clamp to the edge, so at (0, 0) only the cell itself, (1, 0), (0, 1) and (1, 1) are
        // read.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (terrainLetter(std::clamp(x + dx, 0, size - 1), std::clamp(y + dy, 0, size - 1)) == 'h')
                    return 3;
        return 1;
    default:
        return -1;
    }
}

int MapFile::groundType(int x, int y) const
{
    // The ground letter is the second of the pair, one past the terrain letter.
    switch (letters[2 * static_cast<size_t>(y * size + x) + 1])
    {
    case 'd':
        return 0;
    case 'g':
        return 1;
    case 'w':
        return 2;
    case 's':
        return 3;
    default:
        return -1;
    }
}
