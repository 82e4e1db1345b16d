#pragma once

#include "tools/art/paint/Canvas.h"
#include "tools/art/scenery/Generator.h"

/// The story stage's characters, 420 x 640 each, bust to waist, on transparency.
paint::Canvas paintKnight();
paint::Canvas paintMage();
paint::Canvas paintCaptain();
paint::Canvas paintMessenger();

/// Adds the battle HUD's leader portraits ("leader-<name>") to the pictures the program paints.
void addLeaderPortraits(scenery::PictureTable& pictures);
