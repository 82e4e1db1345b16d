/*
 * Turns a squad model to a direction when the link starts and again when it ends; done once its
 * leader stops walking.
 */
#include "battle_scene/cutscenes/DirectionCutScene.h"

#include "battle_scene/figures/SquadModel.h"

DirectionCutScene::DirectionCutScene(int modelId, int direction) : ModelCutScene(modelId), direction(direction) {}

void DirectionCutScene::onStart() { model->setDirection(direction); }

void DirectionCutScene::onEnd() { model->setDirection(direction); }
