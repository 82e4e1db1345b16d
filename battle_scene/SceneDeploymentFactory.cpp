/*
 * Hands the battle loader a new deployment state on each call.
 */
#include "battle_scene/SceneDeploymentFactory.h"

#include "battle_scene/BattleDeployState.h"

SubBattleState* SceneDeploymentFactory::makeDeployment() { return new BattleDeployState(); }
