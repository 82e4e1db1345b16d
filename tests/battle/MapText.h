#pragma once

#include <map>
#include <string>
#include <vector>

/// The text of a map file, element by element, so a test can change, drop or reorder one. The default is a
/// valid 4 x 4 map:
///   terrain/ground letters   y0: hd hg lg wd   y1: lg rs lg lx   y2: lw lg lg lg   y3: qd lg lg lg
///   the map object Tower1 (type "Tower") and the effect Fire1 on (1, 2); the areas DeployArea (2, 2), (3, 2)
///   and Ambush (3, 3); Team2 "Wald" enemy1, Team3 "none", Team4 "Militia" alliance; the squads WolfA ("Foot",
///   Team2, (2, 3), 25 soldiers, facing 0), WolfB ("Rider", Team2, (3, 3), 12, facing 3) and Guard ("Foot",
///   Team1, (2, 1), 30, facing 1).
struct MapText
{
    MapText();

    /// The elements in order, with `between` (a comment, say) before each, after an XML declaration.
    std::string text(const std::string& between = std::string()) const;

    /// Whole element texts by element name.
    std::map<std::string, std::string> elements;
    std::vector<std::string> order;
};
