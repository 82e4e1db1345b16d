/*
 * Gives the squad its secondary weapon for any non-zero value, otherwise its primary, on start.
 */
#include "battle_scene/cutscenes/WeapenCutScene.h"

#include "battle_scene/figures/SquadModel.h"

WeapenCutScene::WeapenCutScene(int modelId, int secondary) : ModelCutScene(modelId), secondary(secondary) {}

void WeapenCutScene::onStart() { model->selectWeapon(secondary != 0); }
