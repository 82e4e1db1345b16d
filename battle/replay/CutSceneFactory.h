#pragma once

#include <string>
#include <utility>
#include <vector>

class CutScene;
class Squad;
class SubBattleState;

/// Makes the cut scenes that move the 3-D models, for rules that do not know the engine. The scene side
/// answers it and makes itself the current one; with none (the rules tested without an engine) every maker
/// gives null, which `SquadManager::appendCutScene` ignores. Model ids are the squads' (`Squad::getModelId`);
/// a "figures" value selects 1 the leader, 2 the soldiers, 3 all. World positions are (x, y, z) with y up.
class CutSceneFactory
{
public:
    struct Point
    {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
    };

    virtual ~CutSceneFactory() = default;

    static CutSceneFactory* getCurrent() { return current; }
    static void setCurrent(CutSceneFactory* factory) { current = factory; }

    /// Every maker returns a new link the caller owns, or null when the model id has no model (except
    /// `makeSquadState`, which copes with a squad without one).
    virtual CutScene* makeAnimation(int modelId, int figures, const std::string& animation, const std::string& sound,
                                    const std::string& particleTemplate, bool loop, bool reset) = 0;
    virtual CutScene* makeCombatPosition(int direction, int modelId, bool back) = 0;
    virtual CutScene* makeDirection(int modelId, int direction) = 0;
    virtual CutScene* makeEffect(int modelId, int figures, const std::string& particleTemplate,
                                 const std::string& sound, unsigned int durationMs) = 0;
    virtual CutScene* makeFormation(int modelId, int formation) = 0;
    /// The position's height counts from the ground there: 0 plays the effect on the ground, a hill's included.
    virtual CutScene* makeMapParticle(const Point& position, float fadeSeconds, const std::string& particleTemplate,
                                      const std::string& sound) = 0;
    /// path: cells (x, y), each one step from the one before, the first one step from the start cell.
    virtual CutScene* makeMove(int modelId, const std::vector<std::pair<float, float>>& path, int startX,
                               int startY) = 0;
    /// from: a world position (a figure's, which stands on the ground already); to: its height counts from the
    /// ground there, so 0 lands on the ground, a hill's included. name: a mesh (mode 0, with a trail; "NoMesh"
    /// for the trail alone) or a particle template (mode 1); "none" flies nothing visible.
    virtual CutScene* makeRanged(const Point& from, const Point& to, const std::string& name, int mode) = 0;
    virtual CutScene* makeShowValue(int modelId, const std::string& text, float red, float green, float blue,
                                    float alpha) = 0;
    virtual CutScene* makeSquadDead(int modelId, int count) = 0;
    /// kind 0: visibility (value not 0 shows); kind 1: the squad's particle entry particleName (value 1 adds
    /// it, 2 starts it, 4 both).
    virtual CutScene* makeSquadState(Squad& squad, int kind, const std::string& particleName, int value) = 0;
    virtual CutScene* makeWeapen(int modelId, int secondary) = 0;

    /// The battle layer that plays an order's chain and pops itself once the chain has played; the one who
    /// gave the order pushes it and resumes after it. It takes the chain in every case: a null result (no layer
    /// could be made) has brought the chain to its end and deleted it.
    virtual SubBattleState* makeDirector(CutScene* chain) = 0;

    /// Takes a particle entry off the model's figures at once, not through a chain ("RemoveParticle"): a
    /// replay of its "ApplyParticle" still waiting in a chain then finds the entry gone and does nothing. An
    /// unknown model or name changes nothing.
    virtual void removeParticle(int modelId, const std::string& particleName) = 0;

    /// Where a squad's figures stand, for projectiles that leave from them: the leader's node position (none
    /// once the leader died) and the soldiers'. False when the model id has no model.
    virtual bool getFigurePositions(int modelId, bool& hasLeader, Point& leader, std::vector<Point>& soldiers) = 0;
    /// The world centre of a cell at height 0.
    virtual Point cellCentre(int x, int y) = 0;

private:
    static inline CutSceneFactory* current = nullptr;
};
