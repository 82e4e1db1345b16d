#pragma once

#include "battle/replay/CutScene.h"

#include <vector>

/// Chains played side by side as one link: a volley's projectiles, each with its impact behind it. The link is
/// done when every child chain is; a child chain that is done is deleted at once.
class CombineCutScene : public CutScene
{
public:
    CombineCutScene() = default;
    ~CombineCutScene() override;

    /// Adds a child chain (null is ignored); the combine owns it from then on. Children are added before the
    /// combine joins a chain.
    void addChild(CutScene* head);
    const std::vector<CutScene*>& getChildren() const { return children; }

    void onStart() override;
    bool isDone() override;
    void onEnd() override;
    void update(unsigned int elapsedMs) override;

private:
    std::vector<CutScene*> children;
};
