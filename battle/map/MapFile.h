#pragma once

#include <string>
#include <vector>

class TiXmlDocument;

/// A battle map file, read whole and checked before anything of it reaches the data store.
///
/// The file has no root element: its eleven elements (MapName, MapScript, MapInfo, MapLoadBG, MapSize, MapData,
/// MapObject, MapEffect, MapArea, MapTeam, MapSquad) stand side by side, in any order, each found by name (the
/// first of that name). A file that cannot be opened or parsed, lacks an element, an element's text or a
/// required attribute, holds a number that does not convert, a size outside 1 .. BattleMap::MaxSize or fewer
/// than 2 x N x N letters of map data cannot be loaded at all. Entries that cannot be placed (off the map, a
/// second object on a cell, a name used twice, squads of an unknown team) are logged and left out; the rest
/// of the map loads.
class MapFile
{
public:
    /// The folder of the map files, as the game has always named it (resolved like every game path).
    static constexpr const char* Folder = ".\\..\\Media\\Map\\";

    struct ObjectEntry
    {
        std::string moduleId;
        int gridX = 0;
        int gridY = 0;
        std::string mesh;
        std::string type;
    };

    struct EffectEntry
    {
        std::string name;
        int gridX = 0;
        int gridY = 0;
        std::string particle;
    };

    struct AreaEntry
    {
        std::string area;
        std::string name;
        int x = 0;
        int y = 0;
    };

    struct TeamEntry
    {
        std::string faction;
        /// Empty for a team whose faction is "none".
        std::string relation;
    };

    struct SquadEntry
    {
        std::string team;
        std::string id;
        std::string templateId;
        int gridX = 0;
        int gridY = 0;
        int unitNumber = 0;
        int direction = 0;
    };

    /// Whether a map name from a script may be appended to the map folder: not empty, not absolute, without a
    /// ".." part (subfolders are fine).
    static bool isSafeName(const std::string& name);

    /// Reads and checks the map file of that name in the map folder. False, logged with the file name and what
    /// was wrong, when it cannot be loaded; the entries left out are logged too.
    bool read(const std::string& name);

    /// The terrain type of a cell by its letter: "w" 0, "l" 1 (3 when a cell of the 3 x 3 block around it,
    /// clamped into the map, has the letter "h"), "h" 2, "r" 4; -1 for any other letter (no key is written).
    int terrainType(int x, int y) const;
    /// The ground type of a cell by its letter: "d" 0, "g" 1, "w" 2, "s" 3; -1 for any other letter.
    int groundType(int x, int y) const;

    std::string nameKey;
    std::string script;
    std::string infoKey;
    std::string loadBackground;
    int size = 0;
    /// Two letters per cell, terrain then ground, row after row: exactly 2 x size x size of them.
    std::string letters;
    std::vector<ObjectEntry> objects;
    std::vector<EffectEntry> effects;
    std::vector<AreaEntry> areaCells;
    /// Teams 2, 3 and 4; team 1 is always the player's and never read from the file.
    TeamEntry teams[3];
    std::vector<SquadEntry> squads;

private:
    void parse(const TiXmlDocument& document, const std::string& file);
    char terrainLetter(int x, int y) const;
    bool onMap(int x, int y) const;
};
