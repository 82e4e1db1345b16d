#pragma once

#include "battle/replay/CutScene.h"
#include "battle/replay/CutSceneFactory.h"
#include "battle/SubBattleState.h"

#include <string>
#include <vector>

/// A link that only says what it stands for ("Direction 3 1", "Animation 2 3 Attack attack.mp3 none 0 1") and
/// is done at once.
class RecordedCutScene : public CutScene
{
public:
    explicit RecordedCutScene(std::string what) : description(std::move(what)) {}
    bool isDone() override { return true; }

    const std::string description;
};

/// A director in the rules' tests: it keeps the chain it was given and pops itself at its first update, as a
/// director does once its chain has played.
class RecordedDirector : public SubBattleState
{
public:
    explicit RecordedDirector(CutScene* chain) : chain(chain) {}
    ~RecordedDirector() override { delete chain; }
    void update(int elapsedMs) override;

private:
    CutScene* chain;
};

/// The scene's cut-scene maker in the rules' tests: every maker returns a RecordedCutScene describing its kind
/// and arguments, in the maker's own argument order. Figures stand where `figurePositions` says; a model id in
/// `modelsWithout` has no model. Sets itself current for its lifetime.
class RecordingCutSceneFactory : public CutSceneFactory
{
public:
    RecordingCutSceneFactory();
    ~RecordingCutSceneFactory() override;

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
    /// A RecordedDirector; the chain's description joins `directed`.
    SubBattleState* makeDirector(CutScene* chain) override;
    void removeParticle(int modelId, const std::string& particleName) override;
    bool getFigurePositions(int modelId, bool& hasLeader, Point& leader, std::vector<Point>& soldiers) override;
    Point cellCentre(int x, int y) override;

    /// The descriptions of a chain's links in order; a combine shows as "Combine[" its child chains, each as
    /// its links joined by " > ", separated by " | " "]". Deletes nothing.
    static std::vector<std::string> describe(const CutScene* head);

    bool hasLeader = true;
    Point leader{1.0f, 2.0f, 3.0f};
    std::vector<Point> soldiers;
    std::vector<int> modelsWithout;
    /// The chains given to directors, in order, each as describe gives it.
    std::vector<std::vector<std::string>> directed;
    /// What removeParticle was asked ("<model> <name>").
    std::vector<std::string> removedParticles;

private:
    CutScene* made(int modelId, const std::string& what);
};
