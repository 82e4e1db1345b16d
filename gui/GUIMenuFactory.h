#pragma once

#include "gui/GUIMenu.h"
#include "gui/GUISceneFactory.h"

/// Makes the main menu (type 2).
class GUIMenuFactory : public GUISceneFactory
{
public:
    GUIScene* create(int width, int height) override { return new GUIMenu(width, height); }
};
