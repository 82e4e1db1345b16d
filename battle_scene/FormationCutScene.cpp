#include "battle_scene/FormationCutScene.h"

#include "battle_scene/NodeAnimation.h"
#include "battle_scene/SquadModel.h"

#include <OgreAnimationState.h>

FormationCutScene::FormationCutScene(int modelId, int formation) : ModelCutScene(modelId), formation(formation) {}

void FormationCutScene::onStart() { model->setFormation(formation, true); }

bool FormationCutScene::isDone() { return model->squadAnimation == nullptr; }

void FormationCutScene::onEnd()
{
    // The figures already count their new places as their own while they run there, so placing them again
    // would not move them: the run is taken to its end instead.
    if (model->squadAnimationState != nullptr)
    {
        model->squadAnimationState->setTimePosition(model->squadAnimationState->getLength());
        NodeAnimation::apply(model->squadAnimation, model->squadAnimationState);
        model->endSquadAnimation();
        if (model->formationMoving)
        {
            model->blendToBase(3);
            model->formationMoving = false;
        }
    }
    model->setFormation(formation, false);
}
