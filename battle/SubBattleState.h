#pragma once

class BattleState;

/// One layer of a battle: loading, deployment, the turn rotation, a side's turn, a cut scene, a question.
/// BattleState keeps them on a stack and updates only the top one each frame; a layer that is done pops
/// itself (BattleState::popSubState), which deletes it, and the one below resumes.
///
/// Layers that take the player's input also derive from InputListener and join the input listener stack for
/// their lifetime.
class SubBattleState
{
public:
    /// How far the camera pans this frame for the mouse at the window's edges.
    struct ScrollStep
    {
        float dx = 0.0f;
        float dy = 0.0f;
    };

    virtual ~SubBattleState() = default;

    /// One frame while this layer is on top; elapsedMs is how long the previous frame took. A layer may pop or
    /// replace itself here, after which it must touch none of its members.
    virtual void update(int elapsedMs) = 0;

    /// The layer above this one was popped, and this one is on top again.
    virtual void resume() {}

    /// Whether this layer is the player's turn: the one layer that the turn panel's next-turn button ends.
    virtual bool isPlayerTurn() const { return false; }

    /// Whether the battle may be saved while this layer is on top: a saved battle goes on with the player's
    /// turn, so only that turn, with nothing under way, says yes.
    virtual bool allowsSave() const { return false; }

    /// The edge scrolling of the layers that take the mouse: near an edge of the 1280 x 720 window (x < 20 or
    /// x > 1260, y < 20 or y > 680) the camera pans that way by elapsedMs / 5 a frame, in
    /// both axes at a corner. The step is handed to the camera every frame, (0, 0) included.
    static ScrollStep edgeScrollStep(int mouseX, int mouseY, int elapsedMs);

    /// The battle that holds this layer; set when it is pushed or put on top by a replacement.
    BattleState* owner = nullptr;
};
