/*
 * Counts the guards held on a screen in its busyDepth, raised and lowered in pairs.
 */
#include "gui/SceneBusyGuard.h"

#include "gui/GUIScene.h"

SceneBusyGuard::SceneBusyGuard(GUIScene* scene) : scene(scene)
{
    ++scene->busyDepth;
}

SceneBusyGuard::~SceneBusyGuard()
{
    --scene->busyDepth;
}
