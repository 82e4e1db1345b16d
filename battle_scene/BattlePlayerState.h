#pragma once

#include "battle/PlayerCommands.h"
#include "battle/QuestionAsker.h"
#include "battle/ranges/PlayerRanges.h"
#include "battle/SubBattleState.h"
#include "battle_scene/PlayerInputMode.h"
#include "gui/InputListener.h"

#include <string>
#include <vector>

class CameraController;
class CutScene;
class GUICommandWindows;
class GUIGameStateWindows;
class GUISquadWindows;
class Squad;
class SquadManager;

namespace Ogre
{
    class SceneNode;
}

/// The player's turn: from the turn rotation's hand-over until the turn panel's next-turn button, the mouse
/// and the keyboard select the player's squads, turn them, walk them, change their formation and aim their
/// skills. Every order changes the battle's data at once and is then replayed by a cut-scene director pushed
/// above this state; it resumes when the director is done. A walk that stopped because it brought a hidden
/// enemy into view waits for the player's answer whether to go on. Escape opens the system menu, with saving.
///
/// It takes the mouse and the keyboard for its lifetime, pans the camera at the window's edges, and marks the
/// selected squad and the hovered cell of a range with the selection plane.
class BattlePlayerState : public SubBattleState, public InputListener, public PlayerCommands, public QuestionAsker
{
public:
    static constexpr const char* TurnMessageKey = "PlayerTurn";
    /// The flat square that marks the selected squad and the hovered cell: made once in the program's run and
    /// taken again by every later turn, in this battle and the next.
    static constexpr const char* PlaneMesh = "Myplane";
    static constexpr const char* PlaneEntity = "SelectSquadPlane";
    static constexpr const char* PlaneNode = "SelectSquadPlaneNode";
    static constexpr const char* PlaneMaterial = "SelectSquadPlane";
    /// The plane's heights over the ground: under the selected squad, and on the hovered cell of a range
    /// (over the range's own cells).
    static constexpr float SquadPlaneLift = 0.5f;
    static constexpr float CellPlaneLift = 1.0f;

    /// Takes the input, binds itself to the command panel, enables the next-turn button and hides the squad
    /// panel and the selection plane.
    BattlePlayerState();
    /// Leaves the input, drops any range, unbinds and clears the panels, disables the next-turn button and
    /// hides the selection plane (which stays in the scene).
    ~BattlePlayerState() override;

    BattlePlayerState(const BattlePlayerState&) = delete;
    BattlePlayerState& operator=(const BattlePlayerState&) = delete;

    /// A new turn of the player's side: "PlayerTurn" over the battlefield, every squad of team 1 starts its
    /// turn (AP refilled, "TurnStart" triggers) in list order, and their name plates take their full colour.
    void startTurn();

    /// Edge scrolling with the last mouse position.
    void update(int elapsedMs) override;
    /// A replay or the question above this state has ended.
    void resume() override;
    bool isPlayerTurn() const override { return true; }
    /// While no order is replayed, no question waits and the battle is not decided.
    bool allowsSave() const override;

    /// Escape opens the system menu, or closes it. Save is offered only while the battle may be saved (the
    /// turn at rest, the battle not decided); Load and the rest always.
    bool keyPressed(const OIS::KeyEvent& event) override;
    bool keyReleased(const OIS::KeyEvent&) override { return false; }
    /// The HUD sees the pointer; in a range the hovered cell shows the plane and the path's arrows.
    bool mouseMoved(const OIS::MouseEvent& event) override;
    /// Selection and orders on the cell under the pointer.
    bool mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID id) override;
    bool mouseReleased(const OIS::MouseEvent&, OIS::MouseButtonID) override { return false; }

    /// The command panel's orders for the selected squad; each acts only while a live squad is selected and
    /// nothing else is under way.
    void onMoveCommand() override;
    void onFormationCommand(int formation) override;
    void onSkillCommand(const std::string& skillId) override;

    /// The answer to the continue question: 1 goes on.
    void setAnswer(int value) override { answer = value; }

    /// A left click on a cell: selects the player's live squad there, if any.
    void selectSquadAt(int x, int y);
    /// A right click on a cell: the selected squad turns toward it, free of AP.
    void turnSelectedSquad(int x, int y);
    /// Walks the selected squad to a cell of the move range.
    void issueMove(int x, int y);
    /// A left click on a cell while a skill is aimed.
    void onSkillTargetClick(int x, int y);
    /// Uses the aimed skill on the squad on the cell.
    void useSkillOn(int x, int y);
    /// Walks next to the target on (x, y), then uses the aimed skill on it.
    void approachAndUseSkill(int x, int y, Squad* target);

    /// The selection plane on a cell, lift over the ground there, shown.
    void showSelectionPlane(int x, int y, float lift);
    void showSelectionPlaneAtSquad(float lift);
    void hideSelectionPlane();

    PlayerInputMode getMode() const { return mode; }
    Squad* getSelectedSquad() const { return selectedSquad; }
    const PlayerRanges& getRanges() const { return ranges; }
    int getPendingX() const { return pendingX; }
    int getPendingY() const { return pendingY; }
    Squad* getPendingTarget() const { return pendingTarget; }
    const std::string& getSkillId() const { return skillId; }
    int getSkillType() const { return skillType; }
    bool isApproachRange() const { return approachRange; }
    int getMouseX() const { return mouseX; }
    int getMouseY() const { return mouseY; }
    Ogre::SceneNode* getSelectionNode() const { return selectionNode; }

    /// The selection plane's node, made (hidden) when the scene has none yet; null without a scene.
    static Ogre::SceneNode* selectionPlane();

private:
    /// The HUD's panels, found each time (BattleScreens).
    static GUISquadWindows* squadPanel();
    static GUICommandWindows* commandPanel();
    static GUIGameStateWindows* turnPanel();
    static void enableNextTurn(bool enabled);

    /// Whether an order may be given now: a live squad is selected and nothing else is under way.
    /// Whether the battle has been decided (or is leaving): no new order, question or replay then.
    bool battleEnding() const;
    bool canOrder() const;
    /// The command panel offers the selected squad's orders while it has AP left, none otherwise.
    void offerCommands();
    void showSquadPanel();
    /// The squad's name plate in its side's full or half colour.
    static void colourNamePlate(const Squad& squad, bool dim);
    /// Back to the selected squad from a range, as a right click does.
    void cancelRange();
    /// Forgets the order that was waiting for a continuation, and the aimed skill.
    void dropPendingOrder();

    /// Walks the selected squad along the path; true when every cell of it was entered. The walk's replay
    /// (its move, the links the walk added, the final turn) is left in the chain under construction; an
    /// interrupted walk keeps its target for the continue question.
    bool walk(std::vector<int> path, int x, int y);
    /// The aimed skill's use; a refused use still hands back what the chain under construction holds (a walk
    /// before it, what a failing script added), so that the scene catches up with the data.
    CutScene* useSkill(Squad* target, const std::string& id);
    /// Hands a chain to a new director above this state: the panel's orders and the next-turn button wait.
    void replay(CutScene* chain);
    /// After an order without a replay: the squad panel and the orders shown again.
    void finishOrder();
    /// The system menu offers Save as the battle allows it now.
    void offerSaving() const;

    CameraController* camera;
    SquadManager& squadManager;
    Ogre::SceneNode* selectionNode = nullptr;
    Squad* selectedSquad = nullptr;
    PlayerInputMode mode = PlayerInputMode::NoSelection;
    PlayerRanges ranges;
    int pendingX = -1;
    int pendingY = -1;
    std::string skillId = "none";
    Squad* pendingTarget = nullptr;
    int skillType = 0;
    bool approachRange = false;
    int answer = 0;
    int mouseX = 640;
    int mouseY = 360;
};
