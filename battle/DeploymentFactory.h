#pragma once

class SubBattleState;

/// Makes the deployment of the player's squads, which a new battle's loader puts in its place once the
/// player has seen the loaded battle. Deployment drives the scene, so the scene side answers this and makes
/// itself the current one.
class DeploymentFactory
{
public:
    virtual ~DeploymentFactory() = default;

    static DeploymentFactory* getCurrent() { return current; }
    static void setCurrent(DeploymentFactory* factory) { current = factory; }

    /// A new deployment, or null when it cannot be made.
    virtual SubBattleState* makeDeployment() = 0;

private:
    static inline DeploymentFactory* current = nullptr;
};
