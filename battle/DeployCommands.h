#pragma once

/// What the deployment panel of the battle HUD asks of the deployment of the player's squads, which answers
/// it and binds itself to the panel while it runs.
class DeployCommands
{
public:
    virtual ~DeployCommands() = default;

    /// The row of the squad list the player picked; a row outside the list is ignored.
    virtual void selectSquad(unsigned int row) = 0;
    /// The confirm button: deployment is over.
    virtual void finishDeploy() = 0;
};
