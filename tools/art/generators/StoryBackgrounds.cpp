// Placeholder pictures until the painter of this family is written.
#include "tools/art/paint/ImageIO.h"
#include "tools/art/scenery/Generator.h"
using namespace paint;
int main(int argc, char** argv)
{
    return scenery::runGenerator(argc, argv, {{"village_dawn", [](const std::string& p) { return saveJpeg(Canvas(1280, 720, hex(0x101018)), p, 90); }},
{"castle_hall", [](const std::string& p) { return saveJpeg(Canvas(1280, 720, hex(0x101018)), p, 90); }},
{"forest_night", [](const std::string& p) { return saveJpeg(Canvas(1280, 720, hex(0x101018)), p, 90); }},
{"battlefield", [](const std::string& p) { return saveJpeg(Canvas(1280, 720, hex(0x101018)), p, 90); }},
{"black", [](const std::string& p) { return saveJpeg(Canvas(1280, 720, hex(0x101018)), p, 90); }}});
}
