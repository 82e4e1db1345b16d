/*
 * Switches a squad model to its secondary weapon when secondary is nonzero, else its primary.
 */
#include "battle_scene/WeapenCutScene.h"

#include "battle_scene/SquadModel.h"

WeapenCutScene::WeapenCutScene(int modelId, int secondary) : ModelCutScene(modelId), secondary(secondary) {}

void WeapenCutScene::onStart() { model->selectWeapon(secondary != 0); }
