/*
 * Builds the scene's cut-scene links for the rules and answers their questions about figure
 * positions and cell centres. Construction makes this maker the current one; destruction clears
 * that only if no other maker has taken over. Links on a squad model go through onModel, which
 * yields null when the model manager is missing or has no model for the id. Map particles,
 * projectiles and squad-state links are always built. Points from the rules are raised onto the
 * terrain where the ground height counts.
 */
#include "battle_scene/cutscenes/SceneCutSceneFactory.h"

#include "battle/map/BattleMap.h"
#include "battle_scene/cutscenes/AnimationCutScene.h"
#include "battle_scene/cutscenes/CombatPositionCutScene.h"
#include "battle_scene/cutscenes/CutSceneDirector.h"
#include "battle_scene/cutscenes/DirectionCutScene.h"
#include "battle_scene/cutscenes/EffectCutScene.h"
#include "battle_scene/cutscenes/FormationCutScene.h"
#include "battle_scene/cutscenes/MapPUCutScene.h"
#include "battle_scene/cutscenes/MoveCutScene.h"
#include "battle_scene/cutscenes/RangedCutScene.h"
#include "battle_scene/cutscenes/ShowValueCutScene.h"
#include "battle_scene/cutscenes/SquadDeadCutScene.h"
#include "battle_scene/cutscenes/SquadStateCutScene.h"
#include "battle_scene/cutscenes/WeapenCutScene.h"
#include "battle_scene/figures/SquadModel.h"
#include "battle_scene/figures/SquadModelManager.h"
#include "battle_scene/figures/UnitModel.h"
#include "battle_scene/terrain/GridGeometry.h"
#include "battle_scene/terrain/Terrain.h"

#include <OgreSceneNode.h>

namespace
{
    // Checks that the manager exists before asking it, so this is false when the scene has no
    // squad models.
    bool hasModel(int modelId)
    {
        return SquadModelManager::exists() && SquadModelManager::getSingleton().findModel(modelId) != nullptr;
    }

    Ogre::Vector3 vector(const CutSceneFactory::Point& p) { return Ogre::Vector3(p.x, p.y, p.z); }

    CutSceneFactory::Point point(const Ogre::Vector3& v) { return {v.x, v.y, v.z}; }

    /// A point whose height the rules count from the ground (they know no heights), where the scene has it.
    Ogre::Vector3 overGround(const CutSceneFactory::Point& p)
    {
        // Example: p.y 2 over ground at height 5 gives 7; without terrain it stays 2.
        const float ground = Terrain::exists() ? Terrain::getSingleton().getHeight(p.x, p.z) : 0.0f;
        return Ogre::Vector3(p.x, p.y + ground, p.z);
    }

    /// A link on a squad's model, or null when the model id has none.
    template <class Link, class... Arguments>
    CutScene* onModel(int modelId, Arguments&&... arguments)
    {
        // The model id picks the branch and is forwarded again among the constructor arguments.
        return hasModel(modelId) ? new Link(std::forward<Arguments>(arguments)...) : nullptr;
    }
}

SceneCutSceneFactory::SceneCutSceneFactory() { setCurrent(this); }

SceneCutSceneFactory::~SceneCutSceneFactory()
{
    // A newer maker that has become current is left in place.
    if (getCurrent() == this)
        setCurrent(nullptr);
}

CutScene* SceneCutSceneFactory::makeAnimation(int modelId, int figures, const std::string& animation,
                                              const std::string& sound, const std::string& particleTemplate,
                                              bool loop, bool reset)
{
    return onModel<AnimationCutScene>(modelId, modelId, figures, animation, sound, particleTemplate, loop, reset);
}

CutScene* SceneCutSceneFactory::makeCombatPosition(int direction, int modelId, bool back)
{
    // The argument order follows the link's constructor, with the direction before the model id.
    return onModel<CombatPositionCutScene>(modelId, direction, modelId, back);
}

CutScene* SceneCutSceneFactory::makeDirection(int modelId, int direction)
{
    return onModel<DirectionCutScene>(modelId, modelId, direction);
}

CutScene* SceneCutSceneFactory::makeEffect(int modelId, int figures, const std::string& particleTemplate,
                                           const std::string& sound, unsigned int durationMs)
{
    return onModel<EffectCutScene>(modelId, modelId, figures, particleTemplate, sound, durationMs);
}

CutScene* SceneCutSceneFactory::makeFormation(int modelId, int formation)
{
    return onModel<FormationCutScene>(modelId, modelId, formation);
}

CutScene* SceneCutSceneFactory::makeMapParticle(const Point& position, float fadeSeconds,
                                                const std::string& particleTemplate, const std::string& sound)
{
    // There is no model check here: the particle stands on the map, lifted onto the ground at its
    // spot.
    return new MapPUCutScene(overGround(position), fadeSeconds, particleTemplate, sound);
}

CutScene* SceneCutSceneFactory::makeMove(int modelId, const std::vector<std::pair<float, float>>& path, int startX,
                                         int startY)
{
    return onModel<MoveCutScene>(modelId, modelId, path, startX, startY);
}

CutScene* SceneCutSceneFactory::makeRanged(const Point& from, const Point& to, const std::string& name, int mode)
{
    // Only the target is lifted onto the ground; the start point is taken as given.
    return new RangedCutScene(vector(from), overGround(to), name, mode);
}

CutScene* SceneCutSceneFactory::makeShowValue(int modelId, const std::string& text, float red, float green,
                                              float blue, float alpha)
{
    return onModel<ShowValueCutScene>(modelId, modelId, text, red, green, blue, alpha);
}

CutScene* SceneCutSceneFactory::makeSquadDead(int modelId, int count)
{
    return onModel<SquadDeadCutScene>(modelId, modelId, count);
}

CutScene* SceneCutSceneFactory::makeSquadState(Squad& squad, int kind, const std::string& particleName, int value)
{
    // Built with no model check; the link copes with a squad that has no model.
    return new SquadStateCutScene(squad, kind, particleName, value);
}

CutScene* SceneCutSceneFactory::makeWeapen(int modelId, int secondary)
{
    return onModel<WeapenCutScene>(modelId, modelId, secondary);
}

SubBattleState* SceneCutSceneFactory::makeDirector(CutScene* chain)
{
    auto* director = new CutSceneDirector();
    director->addChain(chain);
    return director;
}

void SceneCutSceneFactory::removeParticle(int modelId, const std::string& particleName)
{
    // Does nothing when the model is missing.
    if (hasModel(modelId))
        SquadModelManager::getSingleton().findModel(modelId)->removeParticle(particleName);
}

bool SceneCutSceneFactory::getFigurePositions(int modelId, bool& hasLeader, Point& leader, std::vector<Point>& soldiers)
{
    // The outputs are reset first, so a false return leaves no soldiers and no leader flag; leader
    // keeps its old value unless a leader exists.
    soldiers.clear();
    hasLeader = false;
    if (!hasModel(modelId))
        return false;
    SquadModel* model = SquadModelManager::getSingleton().findModel(modelId);
    if (model->leader != nullptr)
    {
        hasLeader = true;
        leader = point(model->leader->node->getPosition());
    }
    for (const Ogre::Vector3& at : model->getSoldierPositions())
        soldiers.push_back(point(at));
    return true;
}

CutSceneFactory::Point SceneCutSceneFactory::cellCentre(int x, int y)
{
    const int size = BattleMap::getSingleton().size;
    // The map's y becomes the world's z at height 0, using the same centre formula MoveCutScene
    // uses for its path.
    return {GridGeometry::cellCentre(x, size), 0.0f, GridGeometry::cellCentre(y, size)};
}
