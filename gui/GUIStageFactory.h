#pragma once

#include "gui/GUISceneFactory.h"
#include "gui/GUIStage.h"

/// Makes the story stage (SceneType 1).
class GUIStageFactory : public GUISceneFactory
{
public:
    GUIScene* create(int width, int height) override { return new GUIStage(width, height); }
};
