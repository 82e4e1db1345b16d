#pragma once

#include "tools/art/paint/Canvas.h"

/// The story stage's backgrounds, each 1280 x 720.
paint::Canvas paintVillageDawn();
paint::Canvas paintCastleHall();
paint::Canvas paintForestNight();
paint::Canvas paintBattlefield();
