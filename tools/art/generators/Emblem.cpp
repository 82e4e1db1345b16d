/// Draws the game's emblem, a gold-rimmed blue shield bearing a silver kestrel before two crossed swords:
///  - launcher-icon: 128 x 128, the launcher window's icon;
///  - window-icon: 64 x 64, the game window's icon.
#include "tools/art/paint/ImageIO.h"
#include "tools/art/scenery/Emblems.h"
#include "tools/art/scenery/Generator.h"

int main(int argc, char** argv)
{
    return scenery::runGenerator(argc, argv,
                                 {{"launcher-icon", [](const std::string& p) { return paint::savePng(scenery::paintGameEmblem(128), p); }},
                                  {"window-icon", [](const std::string& p) { return paint::savePng(scenery::paintGameEmblem(64), p); }}});
}
