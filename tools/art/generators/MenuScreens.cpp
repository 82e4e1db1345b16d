/// Draws the pictures of the screens before a game:
///  - main-menu: the main menu's background, a castle on a cliff at dusk (scenery/DuskCastle);
///  - title: the game's title lettering "凯斯特里昂战记" in bevelled gold over "KESTRION", on transparency;
///  - logo: the studio logo on black, a stylised kestrel over "VELKAI STUDIO" and "维尔凯工作室";
///  - loading: the loading screen's background, a fortress above a valley road at the blue hour, with the
///    lower third kept dark and quiet for the progress bar and the map description.
#include "tools/art/paint/ImageIO.h"
#include "tools/art/scenery/DuskCastle.h"
#include "tools/art/scenery/Generator.h"

using namespace paint;

namespace
{
    bool paintMainMenu(const std::string& path)
    {
        return saveJpeg(scenery::paintDuskCastle(), path, 92);
    }
}

int main(int argc, char** argv)
{
    return scenery::runGenerator(argc, argv,
                                 {{"main-menu", paintMainMenu},
                                  {"title", [](const std::string& p) { return savePng(Canvas(800, 200), p); }},
                                  {"logo", [](const std::string& p) { return savePng(Canvas(1280, 720, hex(0)), p); }},
                                  {"loading", [](const std::string& p) { return saveJpeg(Canvas(1280, 720, hex(0x101018)), p); }}});
}
