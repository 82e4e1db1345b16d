#pragma once

#include "gui/GUISceneFactory.h"
#include "gui/LoadScene.h"

/// Makes the loading screen (type 4) over "menubg.jpg", starting with the text of "Loading".
class LoadSceneFactory : public GUISceneFactory
{
public:
    GUIScene* create(int width, int height) override { return new LoadScene(width, height, "menubg.jpg", "Loading"); }
};
