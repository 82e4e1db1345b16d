/*
 * Records cut scenes as text instead of playing them, so the battle rules' tests can compare
 * chains as strings. Each maker turns its kind and arguments into a RecordedCutScene. Makers that
 * take a model id go through made, which returns no link for ids in modelsWithout; the
 * map-particle, ranged and squad-state makers always return one. makeDirector flattens the chain
 * with describe into directed before a RecordedDirector takes the chain. The factory makes itself
 * current when built, and on destruction clears that slot only if it still holds it.
 */
#include "RecordingCutSceneFactory.h"

#include "battle/BattleState.h"
#include "battle/replay/CombineCutScene.h"
#include "battle/squads/Squad.h"

#include <algorithm>
#include <sstream>

namespace
{
    // Writes a point as "(x,y,z)" with default stream formatting, so the point (48, 0, 72) prints
    // without decimals.
    std::string text(const CutSceneFactory::Point& p)
    {
        std::ostringstream out;
        out << "(" << p.x << "," << p.y << "," << p.z << ")";
        return out.str();
    }
}

RecordingCutSceneFactory::RecordingCutSceneFactory() { setCurrent(this); }

RecordingCutSceneFactory::~RecordingCutSceneFactory()
{
    // Another factory may have been made current since; clearing the slot unconditionally would
    // unset that newer one.
    if (getCurrent() == this)
        setCurrent(nullptr);
}

CutScene* RecordingCutSceneFactory::made(int modelId, const std::string& what)
{
    // A listed model id stands for a squad with no model, so the maker returns nullptr instead of
    // a link, and tests can check how callers cope with a missing link.
    if (std::find(modelsWithout.begin(), modelsWithout.end(), modelId) != modelsWithout.end())
        return nullptr;
    return new RecordedCutScene(what);
}

CutScene* RecordingCutSceneFactory::makeAnimation(int modelId, int figures, const std::string& animation,
                                                  const std::string& sound, const std::string& particleTemplate,
                                                  bool loop, bool reset)
{
    // std::to_string turns the bools into 0 or 1, so loop=false and reset=true end the text with
    // "0 1".
    return made(modelId, "Animation " + std::to_string(modelId) + " " + std::to_string(figures) + " " + animation +
                             " " + sound + " " + particleTemplate + " " + std::to_string(loop) + " " +
                             std::to_string(reset));
}

CutScene* RecordingCutSceneFactory::makeCombatPosition(int direction, int modelId, bool back)
{
    // Here the direction comes before the model id, following the parameter order; the flag reads
    // "back" or "forward".
    return made(modelId, "CombatPosition " + std::to_string(direction) + " " + std::to_string(modelId) + " " +
                             (back ? "back" : "forward"));
}

CutScene* RecordingCutSceneFactory::makeDirection(int modelId, int direction)
{
    return made(modelId, "Direction " + std::to_string(modelId) + " " + std::to_string(direction));
}

CutScene* RecordingCutSceneFactory::makeEffect(int modelId, int figures, const std::string& particleTemplate,
                                               const std::string& sound, unsigned int durationMs)
{
    // Figures and duration carry labels, giving for example "Effect 1 figures=3 Squad/Aura none
    // ms=1000".
    return made(modelId, "Effect " + std::to_string(modelId) + " figures=" + std::to_string(figures) + " " +
                             particleTemplate + " " + sound + " ms=" + std::to_string(durationMs));
}

CutScene* RecordingCutSceneFactory::makeFormation(int modelId, int formation)
{
    return made(modelId, "Formation " + std::to_string(modelId) + " " + std::to_string(formation));
}

CutScene* RecordingCutSceneFactory::makeMapParticle(const Point& position, float fadeSeconds,
                                                    const std::string& particleTemplate, const std::string& sound)
{
    std::ostringstream out;
    out << "MapPU " << text(position) << " " << fadeSeconds << " " << particleTemplate << " " << sound;
    return new RecordedCutScene(out.str());
}

CutScene* RecordingCutSceneFactory::makeMove(int modelId, const std::vector<std::pair<float, float>>& path,
                                             int startX, int startY)
{
    std::ostringstream out;
    // The path cells follow the start as x,y pairs with stream formatting: model 3 starting at
    // (0,0) with path {(1,0)} gives "Move 3 from 0,0 1,0".
    out << "Move " << modelId << " from " << startX << "," << startY;
    for (const auto& cell : path)
        out << " " << cell.first << "," << cell.second;
    return made(modelId, out.str());
}

CutScene* RecordingCutSceneFactory::makeRanged(const Point& from, const Point& to, const std::string& name, int mode)
{
    return new RecordedCutScene("Ranged " + text(from) + " " + text(to) + " " + name + " " + std::to_string(mode));
}

CutScene* RecordingCutSceneFactory::makeShowValue(int modelId, const std::string& value, float red, float green,
                                                  float blue, float alpha)
{
    std::ostringstream out;
    out << "ShowValue " << modelId << " " << value << " " << red << "," << green << "," << blue << "," << alpha;
    return made(modelId, out.str());
}

CutScene* RecordingCutSceneFactory::makeSquadDead(int modelId, int count)
{
    return made(modelId, "SquadDead " + std::to_string(modelId) + " " + std::to_string(count));
}

CutScene* RecordingCutSceneFactory::makeSquadState(Squad& squad, int kind, const std::string& particleName, int value)
{
    // The squad is named by its id, not by a model id, and the link never goes through made.
    return new RecordedCutScene("SquadState " + squad.getId() + " " + std::to_string(kind) + " " + particleName + " " +
                                std::to_string(value));
}

CutScene* RecordingCutSceneFactory::makeWeapen(int modelId, int secondary)
{
    return made(modelId, "Weapen " + std::to_string(modelId) + " " + std::to_string(secondary));
}

void RecordedDirector::update(int)
{
    // Popping at the first update stands in for the chain having finished; a director with no
    // owner does nothing.
    if (owner != nullptr)
        owner->popSubState();
}

SubBattleState* RecordingCutSceneFactory::makeDirector(CutScene* chain)
{
    // The chain is described before the director takes it, because the director deletes it when
    // destroyed.
    directed.push_back(describe(chain));
    return new RecordedDirector(chain);
}

void RecordingCutSceneFactory::removeParticle(int modelId, const std::string& particleName)
{
    // Only recorded, as "<model> <name>", for example "1 p0".
    removedParticles.push_back(std::to_string(modelId) + " " + particleName);
}

bool RecordingCutSceneFactory::getFigurePositions(int modelId, bool& leaderThere, Point& leaderAt,
                                                  std::vector<Point>& soldiersAt)
{
    // The same absence rule as made: the output arguments are left untouched and false is
    // returned.
    if (std::find(modelsWithout.begin(), modelsWithout.end(), modelId) != modelsWithout.end())
        return false;
    leaderThere = hasLeader;
    leaderAt = leader;
    soldiersAt = soldiers;
    return true;
}

CutSceneFactory::Point RecordingCutSceneFactory::cellCentre(int x, int y)
{
    // Cells are 24 units apart on the ground plane at height 0, so cell (2,3) gives (48,0,72).
    return Point{static_cast<float>(x) * 24.0f, 0.0f, static_cast<float>(y) * 24.0f};
}

std::vector<std::string> RecordingCutSceneFactory::describe(const CutScene* head)
{
    std::vector<std::string> links;
    // Follows getNext until it reaches null and sorts each link by its dynamic type; any other
    // link type shows as "?", so its position in the chain is still visible.
    for (const CutScene* link = head; link != nullptr; link = link->getNext())
    {
        if (const auto* recorded = dynamic_cast<const RecordedCutScene*>(link))
            links.push_back(recorded->description);
        else if (const auto* combine = dynamic_cast<const CombineCutScene*>(link))
        {
            // Child chains are described recursively, so nested combines nest in the text:
            // children [A, B] and [C] give "Combine[A > B | C]".
            std::string text = "Combine[";
            bool first = true;
            for (const CutScene* child : combine->getChildren())
            {
                std::string chain;
                for (const std::string& part : describe(child))
                    chain += (chain.empty() ? "" : " > ") + part;
                text += (first ? "" : " | ") + chain;
                first = false;
            }
            links.push_back(text + "]");
        }
        else
            links.push_back("?");
    }
    return links;
}
