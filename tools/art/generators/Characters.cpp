// Placeholder pictures until the painter of this family is written.
#include "tools/art/paint/ImageIO.h"
#include "tools/art/scenery/Generator.h"
using namespace paint;
int main(int argc, char** argv)
{
    return scenery::runGenerator(argc, argv, {{"knight", [](const std::string& p) { return savePng(Canvas(420, 640, hex(0x101018)), p); }},
{"mage", [](const std::string& p) { return savePng(Canvas(420, 640, hex(0x101018)), p); }},
{"captain", [](const std::string& p) { return savePng(Canvas(420, 640, hex(0x101018)), p); }},
{"messenger", [](const std::string& p) { return savePng(Canvas(420, 640, hex(0x101018)), p); }}});
}
