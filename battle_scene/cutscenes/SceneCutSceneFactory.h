#pragma once

#include "battle/replay/CutSceneFactory.h"

/// The battle scene's maker of cut scenes for the rules: made at start-up beside the squad models' manager,
/// it makes itself the current maker and stops being it when it goes. A maker asked for a model id without a
/// model gives null (the squad state's maker copes with one).
class SceneCutSceneFactory : public CutSceneFactory
{
public:
    SceneCutSceneFactory();
    ~SceneCutSceneFactory() override;

    SceneCutSceneFactory(const SceneCutSceneFactory&) = delete;
    SceneCutSceneFactory& operator=(const SceneCutSceneFactory&) = delete;

    CutScene* makeAnimation(int modelId, int figures, const std::string& animation, const std::string& sound,
                            const std::string& particleTemplate, bool loop, bool reset) override;
    CutScene* makeCombatPosition(int direction, int modelId, bool back) override;
    CutScene* makeDirection(int modelId, int direction) override;
    CutScene* makeEffect(int modelId, int figures, const std::string& particleTemplate, const std::string& sound,
                         unsigned int durationMs) override;
    CutScene* makeFormation(int modelId, int formation) override;
    CutScene* makeMapParticle(const Point& position, float fadeSeconds, const std::string& particleTemplate,
                              const std::string& sound) override;
    CutScene* makeMove(int modelId, const std::vector<std::pair<float, float>>& path, int startX,
                       int startY) override;
    CutScene* makeRanged(const Point& from, const Point& to, const std::string& name, int mode) override;
    CutScene* makeShowValue(int modelId, const std::string& text, float red, float green, float blue,
                            float alpha) override;
    CutScene* makeSquadDead(int modelId, int count) override;
    CutScene* makeSquadState(Squad& squad, int kind, const std::string& particleName, int value) override;
    CutScene* makeWeapen(int modelId, int secondary) override;
    /// A cut-scene director playing the chain.
    SubBattleState* makeDirector(CutScene* chain) override;
    void removeParticle(int modelId, const std::string& particleName) override;

    bool getFigurePositions(int modelId, bool& hasLeader, Point& leader, std::vector<Point>& soldiers) override;
    Point cellCentre(int x, int y) override;
};
