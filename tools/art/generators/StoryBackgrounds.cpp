/// Draws the story stage's backgrounds, 1280 x 720 each:
///  - village_dawn: a frontier village at sunrise, thatched cottages, a palisade and a watchtower, mist in the
///    valley behind;
///  - castle_hall: a great hall in torchlight, columns, hanging banners, a throne at the end of a red carpet;
///  - forest_night: a conifer forest under the full moon, fog between the ranks of trees, fireflies;
///  - battlefield: a plain at sunset, smoke rising, distant armies and their banners on the horizon;
///  - black: plain black, for fades and scenes told in words alone.
#include "tools/art/generators/StoryScenes.h"
#include "tools/art/paint/ImageIO.h"
#include "tools/art/scenery/Generator.h"

using namespace paint;

int main(int argc, char** argv)
{
    auto jpeg = [](Canvas (*painter)()) { return [painter](const std::string& p) { return saveJpeg(painter(), p, 92); }; };
    return scenery::runGenerator(argc, argv,
                                 {{"village_dawn", jpeg(paintVillageDawn)},
                                  {"castle_hall", jpeg(paintCastleHall)},
                                  {"forest_night", jpeg(paintForestNight)},
                                  {"battlefield", jpeg(paintBattlefield)},
                                  {"black", [](const std::string& p) { return saveJpeg(Canvas(1280, 720, hex(0x000000)), p, 92); }}});
}
