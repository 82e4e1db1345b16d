// Placeholder pictures until the painter of this family is written.
#include "tools/art/paint/ImageIO.h"
#include "tools/art/scenery/Generator.h"
using namespace paint;
int main(int argc, char** argv)
{
    return scenery::runGenerator(argc, argv, {{"launcher-background", [](const std::string& p) { return savePng(Canvas(711, 401, hex(0x101018)), p); }}});
}
