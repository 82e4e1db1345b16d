#pragma once

#include "battle/DeploymentFactory.h"

/// Makes the deployment for the battle loader. Made at start-up beside the battle's managers, it makes
/// itself the current maker and stops being it when it goes.
class SceneDeploymentFactory : public DeploymentFactory
{
public:
    SceneDeploymentFactory() { setCurrent(this); }
    ~SceneDeploymentFactory() override
    {
        if (getCurrent() == this)
            setCurrent(nullptr);
    }

    SceneDeploymentFactory(const SceneDeploymentFactory&) = delete;
    SceneDeploymentFactory& operator=(const SceneDeploymentFactory&) = delete;

    SubBattleState* makeDeployment() override;
};
