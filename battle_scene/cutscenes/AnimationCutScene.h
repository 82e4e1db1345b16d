#pragma once

#include "battle_scene/cutscenes/ModelCutScene.h"

#include <string>

/// Figures of a squad play an animation (a swing, a cast), with a particle over them and a sound; done when
/// the animation has run to its end.
class AnimationCutScene : public ModelCutScene
{
public:
    /// A particle template other than "none" is added to the figures at once, named "Anim_PU" and a count.
    AnimationCutScene(int modelId, int figures, const std::string& animation, const std::string& sound,
                      const std::string& particleTemplate, bool loop, bool reset);
    ~AnimationCutScene() override;

    void onStart() override;
    bool isDone() override;
    void onEnd() override;

    const std::string& getParticleName() const { return particleName; }

private:
    bool hasParticle() const { return particleTemplate != "none"; }

    bool reset;
    int figures;
    std::string animation;
    std::string sound;
    std::string particleTemplate;
    std::string particleName;
    bool loop;
};
