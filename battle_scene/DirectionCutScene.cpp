/*
 * Turns a squad model to a direction when the link starts, and sets that direction again when it
 * ends.
 */
#include "battle_scene/DirectionCutScene.h"

#include "battle_scene/SquadModel.h"

DirectionCutScene::DirectionCutScene(int modelId, int direction) : ModelCutScene(modelId), direction(direction) {}

void DirectionCutScene::onStart() { model->setDirection(direction); }

void DirectionCutScene::onEnd() { model->setDirection(direction); }
