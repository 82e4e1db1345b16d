#pragma once

#include "gui/GUIMenuWindow.h"
#include "gui/GUISceneFactory.h"

/// Makes the system menu (type 7).
class GUIMenuWindowFactory : public GUISceneFactory
{
public:
    GUIScene* create(int width, int height) override { return new GUIMenuWindow(width, height); }
};
