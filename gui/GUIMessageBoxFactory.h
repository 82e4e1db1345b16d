#pragma once

#include "gui/GUIMessageBox.h"
#include "gui/GUISceneFactory.h"

/// Makes the yes/no message box (type 8).
class GUIMessageBoxFactory : public GUISceneFactory
{
public:
    GUIScene* create(int width, int height) override { return new GUIMessageBox(width, height); }
};
