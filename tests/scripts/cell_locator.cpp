// What the whole-program walks need to know about a battle map to click its cells: where a cell's centre
// shows in the game's window for a given look-at point, the cells of one of the map's areas, and the map's
// squads. Run it in a game's bin folder: it reads the map from the map folder as the game does.
//
//   cell_locator MAP cell LX LY X Y [X Y ...]
//       the camera looks at the centre of cell (LX, LY), as the map script's "SetCamera" puts it; prints
//       "X Y WX WY" for each cell, its centre's window position in whole pixels (where the game's own
//       pointer must stand to pick it), or "X Y off" when the centre is not in the window
//   cell_locator MAP leader LX LY DIRECTION FORMATION X Y [X Y ...]
//       the same after a walk that ended on cell (LX, LY) facing DIRECTION (0 North, 1 South, 2 West,
//       3 East) in FORMATION (0 line, 1 circular, 2 loose): the replay leaves the camera on the leader
//   cell_locator MAP at WX WZ X Y [X Y ...]
//       the same for a look-at point anywhere on the map, in world units (after the edges scrolled the view)
//   cell_locator --avoid=X,Y,W,H ... MAP cell|leader|at ...
//       the same, each cell picked at a point outside the given parts of the window (the HUD's panels, the
//       scrolling edges): its centre if it is outside them, else the nearest point of it that shows outside
//   cell_locator MAP area NAME
//       "X Y" for each cell of the map's area NAME (DeployArea, ...), in the file's order
//   cell_locator MAP squads
//       "ID TEAM X Y DIRECTION" for each squad of the map file, TEAM being "Team2" and so on
//
// Exit code 0, or 2 for a wrong command line or a map that cannot be read (the reason on standard error).
#include "battle/map/MapFile.h"
#include "support/CellLocator.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace
{
    int usage()
    {
        std::cerr << "usage: cell_locator [--avoid=X,Y,W,H ...] MAP cell LX LY X Y [X Y ...]\n"
                     "       cell_locator [--avoid=X,Y,W,H ...] MAP leader LX LY DIRECTION FORMATION X Y [X Y ...]\n"
                     "       cell_locator [--avoid=X,Y,W,H ...] MAP at WX WZ X Y [X Y ...]\n"
                     "       cell_locator MAP area NAME\n"
                     "       cell_locator MAP squads\n";
        return 2;
    }

    bool toInt(const char* text, int& value)
    {
        char* end = nullptr;
        const long number = std::strtol(text, &end, 10);
        if (end == text || *end != '\0' || number < -100000 || number > 100000)
            return false;
        value = static_cast<int>(number);
        return true;
    }

    bool toInts(char** first, int count, std::vector<int>& values)
    {
        for (int i = 0; i < count; ++i)
        {
            int value = 0;
            if (!toInt(first[i], value))
            {
                std::cerr << "cell_locator: \"" << first[i] << "\" is not a whole number\n";
                return false;
            }
            values.push_back(value);
        }
        return true;
    }

    bool toFloats(char** first, int count, std::vector<float>& values)
    {
        for (int i = 0; i < count; ++i)
        {
            char* end = nullptr;
            const float value = std::strtof(first[i], &end);
            if (end == first[i] || *end != '\0' || !std::isfinite(value))
            {
                std::cerr << "cell_locator: \"" << first[i] << "\" is not a number\n";
                return false;
            }
            values.push_back(value);
        }
        return true;
    }

    /// "--avoid=X,Y,W,H": a part of the window to keep out of.
    bool toArea(const std::string& option, CellLocator::WindowArea& area)
    {
        const std::string prefix = "--avoid=";
        if (option.compare(0, prefix.size(), prefix) != 0)
            return false;
        char extra = 0;
        return std::sscanf(option.c_str() + prefix.size(), "%f,%f,%f,%f%c", &area.x, &area.y, &area.width,
                           &area.height, &extra) == 4;
    }

    int printCells(const CellLocator& locator, const std::vector<CellLocator::WindowArea>& avoided, char** first,
                   int count)
    {
        std::vector<int> cells;
        if (count == 0 || count % 2 != 0 || !toInts(first, count, cells))
            return usage();
        for (std::size_t i = 0; i < cells.size(); i += 2)
        {
            float windowX = 0.0f;
            float windowY = 0.0f;
            std::cout << cells[i] << ' ' << cells[i + 1];
            if (locator.windowPosition(cells[i], cells[i + 1], avoided, windowX, windowY))
                std::cout << ' ' << std::lround(windowX) << ' ' << std::lround(windowY) << '\n';
            else
                std::cout << " off\n";
        }
        return 0;
    }
}

int main(int argc, char** argv)
{
    std::vector<CellLocator::WindowArea> avoided;
    while (argc > 1 && std::string(argv[1]).compare(0, 2, "--") == 0)
    {
        CellLocator::WindowArea area{};
        if (!toArea(argv[1], area))
            return usage();
        avoided.push_back(area);
        --argc;
        ++argv;
    }
    if (argc < 3)
        return usage();
    MapFile map;
    if (!map.read(argv[1]))
    {
        std::cerr << "cell_locator: cannot read the map " << argv[1] << " (run it in a game's bin folder)\n";
        return 2;
    }
    const std::string command = argv[2];
    if (command == "area" && argc == 4)
    {
        for (const MapFile::AreaEntry& cell : map.areaCells)
            if (cell.area == argv[3])
                std::cout << cell.x << ' ' << cell.y << '\n';
        return 0;
    }
    if (command == "squads" && argc == 3)
    {
        for (const MapFile::SquadEntry& squad : map.squads)
            std::cout << squad.id << ' ' << squad.team << ' ' << squad.gridX << ' ' << squad.gridY << ' '
                      << squad.direction << '\n';
        return 0;
    }
    CellLocator locator(map);
    std::vector<int> look;
    if (command == "cell" && argc >= 5 && toInts(argv + 3, 2, look))
    {
        locator.lookAtCell(look[0], look[1]);
        return printCells(locator, avoided, argv + 5, argc - 5);
    }
    if (command == "leader" && argc >= 7 && toInts(argv + 3, 4, look))
    {
        locator.lookAtLeader(look[0], look[1], look[2], look[3]);
        return printCells(locator, avoided, argv + 7, argc - 7);
    }
    std::vector<float> point;
    if (command == "at" && argc >= 5 && toFloats(argv + 3, 2, point))
    {
        locator.lookAt(point[0], point[1]);
        return printCells(locator, avoided, argv + 5, argc - 5);
    }
    return usage();
}
