#pragma once

#include <functional>
#include <map>
#include <string>

namespace scenery
{
    /// What a generator program can paint: picture name -> painter that writes the picture to a path.
    using PictureTable = std::map<std::string, std::function<bool(const std::string& outputPath)>>;

    /// The shared main of the generators: `program <picture> <output path>` paints one picture, so the build
    /// can paint pictures in parallel; `program --list` names them.
    int runGenerator(int argc, char** argv, const PictureTable& pictures);

    /// Font files, found where the build says they are.
    std::string cjkFontPath();
    std::string serifBoldFontPath();
    std::string sansBoldFontPath();
}
