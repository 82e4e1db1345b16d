#include "tools/art/generators/StoryScenes.h"

paint::Canvas paintForestNight()
{
    return paint::Canvas(1280, 720, paint::hex(0x101018));
}
