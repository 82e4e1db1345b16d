// Placeholder pictures until the painter of this family is written.
#include "tools/art/paint/ImageIO.h"
#include "tools/art/scenery/Generator.h"
using namespace paint;
int main(int argc, char** argv)
{
    return scenery::runGenerator(argc, argv, {{"launcher-icon", [](const std::string& p) { return savePng(Canvas(128, 128, hex(0x101018)), p); }},
{"window-icon", [](const std::string& p) { return savePng(Canvas(64, 64, hex(0x101018)), p); }}});
}
