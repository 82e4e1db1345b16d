#pragma once

#include "gui/GUISLWindow.h"
#include "gui/GUISceneFactory.h"

/// Makes the save/load window (type 6).
class GUISLWindowFactory : public GUISceneFactory
{
public:
    GUIScene* create(int width, int height) override { return new GUISLWindow(width, height); }
};
