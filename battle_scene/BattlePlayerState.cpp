#include "battle_scene/BattlePlayerState.h"

#include "battle/BattleMessageBoxState.h"
#include "battle/BattleState.h"
#include "battle/map/BattleMap.h"
#include "battle/map/Direction.h"
#include "battle/orders/MoveFlags.h"
#include "battle/orders/OrderGuard.h"
#include "battle/orders/OrderRules.h"
#include "battle/orders/SquadManager.h"
#include "battle/replay/CutScene.h"
#include "battle/replay/CutSceneFactory.h"
#include "battle/squads/RelationSlot.h"
#include "battle/squads/Squad.h"
#include "battle_scene/cutscenes/CutSceneDirector.h"
#include "battle_scene/figures/GUISquadBillBoard.h"
#include "battle_scene/figures/SquadModel.h"
#include "battle_scene/figures/SquadModelManager.h"
#include "battle_scene/hud/BattleScreens.h"
#include "battle_scene/hud/GUIBattle.h"
#include "battle_scene/hud/GUICommandWindows.h"
#include "battle_scene/hud/GUIGameStateWindows.h"
#include "battle_scene/hud/GUIInfoWindow.h"
#include "battle_scene/hud/GUISquadWindows.h"
#include "battle_scene/hud/GUITargetWindows.h"
#include "battle_scene/terrain/CameraController.h"
#include "battle_scene/terrain/GridGeometry.h"
#include "battle_scene/terrain/Terrain.h"
#include "core/Core.h"
#include "core/DataLib.h"
#include "core/StringTable.h"
#include "gui/GUISystem.h"
#include "gui/InputControl.h"

#include <MyGUI_Button.h>
#include <MyGUI_TextBox.h>
#include <Ogre.h>

#include <utility>

namespace
{
    constexpr int playerTeam = 1;

    InputControl* inputControl() { return Core::exists() ? Core::getSingleton().inputControl : nullptr; }

    Ogre::SceneManager* sceneManager() { return Core::exists() ? Core::getSingleton().sceneManager : nullptr; }

    // The plane's node as the scene has it now: the scene may have been cleared since it was made.
    Ogre::SceneNode* planeNode()
    {
        Ogre::SceneManager* scene = sceneManager();
        if (scene == nullptr || !scene->hasSceneNode(BattlePlayerState::PlaneNode))
            return nullptr;
        return scene->getSceneNode(BattlePlayerState::PlaneNode);
    }

    SquadModel* modelOf(const Squad& squad)
    {
        return SquadModelManager::exists() ? SquadModelManager::getSingleton().findModel(squad.getModelId()) : nullptr;
    }

    bool pickCell(int mouseX, int mouseY, int& x, int& y)
    {
        return Terrain::exists() &&
               Terrain::getSingleton().pickCell(static_cast<float>(mouseX), static_cast<float>(mouseY), x, y);
    }

    bool aimsAtSquads(int skillType) { return skillType >= 2 && skillType <= 4; }
}

BattlePlayerState::BattlePlayerState()
    : camera(CameraController::exists() ? &CameraController::getSingleton() : nullptr),
      squadManager(SquadManager::getSingleton())
{
    if (InputControl* input = inputControl())
        input->pushListener(this);
    if (BattleScreens::hud() != nullptr)
        GUISystem::getSingleton().setActiveScene(GUIBattle::SceneType);
    if (GUISquadWindows* panel = squadPanel())
    {
        panel->setSquad(nullptr);
        panel->hide();
    }
    if (GUICommandWindows* panel = commandPanel())
        panel->setPlayerState(this);
    // Made now, shown by Escape.
    BattleScreens::systemMenu();
    enableNextTurn(true);
    selectionNode = selectionPlane();
}

BattlePlayerState::~BattlePlayerState()
{
    if (InputControl* input = inputControl())
        input->popListener(this);
    ranges.leaveRangeMode(true);
    if (GUISquadWindows* panel = squadPanel())
    {
        panel->setSquad(nullptr);
        panel->hide();
    }
    if (GUICommandWindows* panel = commandPanel())
    {
        panel->setSquad(nullptr);
        if (panel->getPlayerState() == this)
            panel->setPlayerState(nullptr);
    }
    enableNextTurn(false);
    hideSelectionPlane();
}

GUISquadWindows* BattlePlayerState::squadPanel() { return BattleScreens::panel<GUISquadWindows>("SquadWindow"); }

GUICommandWindows* BattlePlayerState::commandPanel()
{
    return BattleScreens::panel<GUICommandWindows>("CommandWindow");
}

GUIGameStateWindows* BattlePlayerState::turnPanel() { return BattleScreens::panel<GUIGameStateWindows>("GameState"); }

void BattlePlayerState::enableNextTurn(bool enabled)
{
    if (GUIGameStateWindows* panel = turnPanel())
        panel->getNextTurnButton()->setEnabled(enabled);
}

Ogre::SceneNode* BattlePlayerState::selectionPlane()
{
    Ogre::SceneManager* scene = sceneManager();
    if (scene == nullptr)
        return nullptr;
    if (scene->hasEntity(PlaneEntity) && scene->hasSceneNode(PlaneNode))
        return scene->getSceneNode(PlaneNode);
    if (!Ogre::MeshManager::getSingleton().resourceExists(PlaneMesh, Ogre::RGN_DEFAULT))
        Ogre::MeshManager::getSingleton().createPlane(
            PlaneMesh, Ogre::RGN_DEFAULT, Ogre::Plane(Ogre::Vector3::UNIT_Y, 0.0f), GridGeometry::CellSize,
            GridGeometry::CellSize, 1, 1, true, 1, 1.0f, 1.0f, Ogre::Vector3::UNIT_Z,
            Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true, true);
    Ogre::Entity* entity =
        scene->hasEntity(PlaneEntity) ? scene->getEntity(PlaneEntity) : scene->createEntity(PlaneEntity, PlaneMesh);
    entity->setMaterialName(PlaneMaterial, Ogre::RGN_AUTODETECT);
    // Never in the way of the picking ray, which asks for the ground.
    entity->setQueryFlags(0);
    Ogre::SceneNode* node = scene->hasSceneNode(PlaneNode)
                                ? scene->getSceneNode(PlaneNode)
                                : scene->getRootSceneNode()->createChildSceneNode(PlaneNode);
    if (!entity->isAttached())
        node->attachObject(entity);
    node->setVisible(false);
    return node;
}

void BattlePlayerState::showSelectionPlane(int x, int y, float lift)
{
    Ogre::SceneNode* node = planeNode();
    if (node == nullptr || !Terrain::exists())
        return;
    const int size = BattleMap::getSingleton().size;
    const float worldX = GridGeometry::cellCentre(x, size);
    const float worldZ = GridGeometry::cellCentre(y, size);
    node->setPosition(worldX, Terrain::getSingleton().getHeight(worldX, worldZ) + lift, worldZ);
    node->setVisible(true);
}

void BattlePlayerState::showSelectionPlaneAtSquad(float lift)
{
    if (selectedSquad != nullptr)
        showSelectionPlane(selectedSquad->getGridX(), selectedSquad->getGridY(), lift);
}

void BattlePlayerState::hideSelectionPlane()
{
    if (Ogre::SceneNode* node = planeNode())
        node->setVisible(false);
}

void BattlePlayerState::colourNamePlate(const Squad& squad, bool dim)
{
    SquadModel* model = modelOf(squad);
    if (model == nullptr || model->nameBoard == nullptr || model->nameBoard->nameText == nullptr)
        return;
    model->nameBoard->nameText->setTextColour(dim ? model->nameBoard->dimNameColour : model->nameBoard->nameColour);
}

void BattlePlayerState::startTurn()
{
    if (GUIInfoWindow* info = BattleScreens::panel<GUIInfoWindow>("InfoWindow"))
    {
        info->setText(StringTable::getSingleton().getString(TurnMessageKey), MyGUI::Colour::White);
        info->show("");
    }
    // By index: a squad's turn start runs trigger and effect scripts, which may change the list. Fallen squads
    // start their turn too: their "TurnStart" triggers still fire.
    for (std::size_t i = 0; i < squadManager.squads.size(); ++i)
    {
        Squad& squad = *squadManager.squads[i];
        if (squad.getTeam() != playerTeam)
            continue;
        squad.onTurnStart();
        colourNamePlate(squad, false);
    }
}

void BattlePlayerState::update(int elapsedMs)
{
    const ScrollStep step = edgeScrollStep(mouseX, mouseY, elapsedMs);
    if (camera != nullptr)
        camera->pan(step.dx, step.dy);
}

bool BattlePlayerState::battleEnding() const { return owner != nullptr && owner->isEnding(); }

bool BattlePlayerState::canOrder() const
{
    return mode == PlayerInputMode::SquadSelected && selectedSquad != nullptr && !selectedSquad->isDead() &&
           !battleEnding();
}

void BattlePlayerState::offerCommands()
{
    if (GUICommandWindows* panel = commandPanel())
        panel->setSquad(selectedSquad != nullptr && selectedSquad->getActionPoint() > 0.0f ? selectedSquad : nullptr);
}

void BattlePlayerState::showSquadPanel()
{
    GUISquadWindows* panel = squadPanel();
    if (panel == nullptr)
        return;
    panel->setSquad(selectedSquad);
    if (selectedSquad == nullptr)
        panel->hide();
    else
        panel->showAndRefresh();
}

void BattlePlayerState::dropPendingOrder()
{
    pendingX = -1;
    pendingY = -1;
    pendingTarget = nullptr;
    skillId = "none";
    skillType = 0;
}

void BattlePlayerState::cancelRange()
{
    ranges.leaveRangeMode(true);
    showSelectionPlaneAtSquad(SquadPlaneLift);
    offerCommands();
    mode = PlayerInputMode::SquadSelected;
}

bool BattlePlayerState::keyPressed(const OIS::KeyEvent& event)
{
    if (event.key != OIS::KC_ESCAPE)
        return false;
    // No order waits on the menu, whose Load must change the game state at once. The same menu may have been
    // shown with saving off (deployment, a question), so it is set each time.
    BattleScreens::toggleSystemMenu(owner != nullptr && owner->canSave());
    return true;
}

bool BattlePlayerState::allowsSave() const
{
    return mode != PlayerInputMode::Busy && mode != PlayerInputMode::AwaitAnswer && !battleEnding();
}

bool BattlePlayerState::mouseMoved(const OIS::MouseEvent& event)
{
    BattleScreens::passMouseMove(event, mouseX, mouseY);
    if (mode != PlayerInputMode::ChooseMoveTarget && mode != PlayerInputMode::ChooseSkillTarget)
        return false;
    int x = 0;
    int y = 0;
    const bool hasCell = pickCell(mouseX, mouseY, x, y);
    if (mode == PlayerInputMode::ChooseMoveTarget || (approachRange && aimsAtSquads(skillType)))
        ranges.showPathArrows(hasCell, x, y);
    if (hasCell && ranges.contains(x, y))
        showSelectionPlane(x, y, CellPlaneLift);
    else
        hideSelectionPlane();
    return false;
}

bool BattlePlayerState::mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID id)
{
    // The order given here may run a skill script that asks "StateLib" for another game state. The battle,
    // and this state with it, stays until the whole order has been given and its replay handed over; the
    // change follows when this guard goes, and nothing of this state is touched after that.
    const OrderGuard guard;
    mouseX = event.state.X.abs;
    mouseY = event.state.Y.abs;
    // Once the battle is decided nothing more is ordered; the result takes the battle away soon.
    if (mode == PlayerInputMode::Busy || battleEnding())
        return false;
    int x = 0;
    int y = 0;
    if (id == OIS::MB_Left)
    {
        if (!pickCell(mouseX, mouseY, x, y))
            return false;
        switch (mode)
        {
        case PlayerInputMode::NoSelection:
        case PlayerInputMode::SquadSelected: selectSquadAt(x, y); break;
        case PlayerInputMode::ChooseMoveTarget:
            if (!ranges.contains(x, y))
                break;
            if (selectedSquad->getGridX() == x && selectedSquad->getGridY() == y)
                cancelRange();
            else
                issueMove(x, y);
            break;
        case PlayerInputMode::ChooseSkillTarget: onSkillTargetClick(x, y); break;
        default: break;
        }
    }
    else if (id == OIS::MB_Right)
    {
        switch (mode)
        {
        case PlayerInputMode::SquadSelected:
            if (pickCell(mouseX, mouseY, x, y))
                turnSelectedSquad(x, y);
            break;
        case PlayerInputMode::ChooseMoveTarget: cancelRange(); break;
        case PlayerInputMode::ChooseSkillTarget:
            cancelRange();
            skillId = "none";
            skillType = 0;
            break;
        default: break;
        }
    }
    return false;
}

void BattlePlayerState::selectSquadAt(int x, int y)
{
    if (mode != PlayerInputMode::NoSelection && mode != PlayerInputMode::SquadSelected)
        return;
    // The last in list order wins. A fallen squad is never chosen: a live one may stand on its cell now, and
    // with its AP refilled at every turn start it could otherwise still be given orders.
    Squad* found = nullptr;
    for (const auto& squad : squadManager.squads)
        if (squad->getTeam() == playerTeam && !squad->isDead() && squad->getGridX() == x && squad->getGridY() == y)
            found = squad.get();
    if (found == nullptr)
        return;
    selectedSquad = found;
    showSelectionPlaneAtSquad(SquadPlaneLift);
    showSquadPanel();
    offerCommands();
    mode = PlayerInputMode::SquadSelected;
}

void BattlePlayerState::turnSelectedSquad(int x, int y)
{
    if (!canOrder() || !OrderRules::canTurnToward(*selectedSquad, x, y))
        return;
    const Direction direction = directionToward(selectedSquad->getGridX(), selectedSquad->getGridY(), x, y);
    selectedSquad->setDirection(direction);
    if (SquadModel* model = modelOf(*selectedSquad))
        model->setDirection(static_cast<int>(direction));
    showSquadPanel();
}

void BattlePlayerState::onMoveCommand()
{
    const OrderGuard guard;
    if (!canOrder())
        return;
    ranges.computeMoveRange(*selectedSquad);
    if (GUICommandWindows* panel = commandPanel())
        panel->setSquad(nullptr);
    mode = PlayerInputMode::ChooseMoveTarget;
}

void BattlePlayerState::onFormationCommand(int formation)
{
    const OrderGuard guard;
    if (!canOrder() || !OrderRules::changeFormation(*selectedSquad, formation))
        return;
    CutSceneFactory* scenes = CutSceneFactory::getCurrent();
    replay(scenes == nullptr ? nullptr : scenes->makeFormation(selectedSquad->getModelId(), formation));
}

void BattlePlayerState::onSkillCommand(const std::string& id)
{
    const OrderGuard guard;
    if (!canOrder())
        return;
    OrderRules::SkillCost cost;
    if (!OrderRules::skillCost(*selectedSquad, id, cost))
        return;
    int type = 0;
    DataLib::getSingleton().getInt(OrderRules::skillPath(id) + "/Type", type);
    if (type == 1)
    {
        CutScene* chain = useSkill(selectedSquad, id);
        if (chain != nullptr)
        {
            replay(chain);
            return;
        }
        showSquadPanel();
        offerCommands();
        return;
    }
    int minRange = 0;
    int maxRange = 0;
    if (type < 2 || type > 7 || !OrderRules::skillRange(*selectedSquad, id, type, minRange, maxRange))
        return;
    switch (OrderRules::skillAim(type, minRange, maxRange))
    {
    case OrderRules::SkillAim::Approach:
        ranges.computeApproachRange(*selectedSquad, type, cost.total);
        approachRange = true;
        break;
    case OrderRules::SkillAim::Cells:
        ranges.computeTargetCells(*selectedSquad, type, minRange, maxRange);
        approachRange = false;
        break;
    default: return;
    }
    if (GUICommandWindows* panel = commandPanel())
        panel->setSquad(nullptr);
    skillType = type;
    skillId = id;
    mode = PlayerInputMode::ChooseSkillTarget;
}

bool BattlePlayerState::walk(std::vector<int> path, int x, int y)
{
    Squad& squad = *selectedSquad;
    const int startX = squad.getGridX();
    const int startY = squad.getGridY();
    unsigned int flags = 0;
    unsigned int steps = 0;
    squadManager.moveAlongPath(&squad, path, flags, steps);
    const bool completed = steps * 2 >= path.size();
    if (completed || (flags & MoveFlags::Blocked) != 0)
    {
        pendingX = -1;
        pendingY = -1;
        ranges.leaveRangeMode(true);
    }
    else
    {
        // Spotted an enemy on the way: the range stays for the walk's continuation.
        pendingX = x;
        pendingY = y;
        ranges.leaveRangeMode(false);
    }
    // The replay: the walk, what the walk showed on the way (squads that came into view), the final turn.
    // Without a scene the makers give nothing, which the chain ignores.
    CutScene* walkLinks = squadManager.takeChain();
    CutSceneFactory* scenes = CutSceneFactory::getCurrent();
    if (scenes != nullptr)
    {
        std::vector<std::pair<float, float>> cells;
        for (unsigned int k = 0; k < steps; ++k)
            cells.emplace_back(static_cast<float>(path[k * 2]), static_cast<float>(path[k * 2 + 1]));
        squadManager.appendCutScene(scenes->makeMove(squad.getModelId(), cells, startX, startY));
    }
    squadManager.appendCutScene(walkLinks);
    if (scenes != nullptr)
        squadManager.appendCutScene(scenes->makeDirection(squad.getModelId(), static_cast<int>(squad.getDirection())));
    return completed;
}

CutScene* BattlePlayerState::useSkill(Squad* target, const std::string& id)
{
    CutScene* chain = squadManager.useSkill(selectedSquad, target, id);
    return chain != nullptr ? chain : squadManager.takeChain();
}

void BattlePlayerState::issueMove(int x, int y)
{
    if (selectedSquad == nullptr || selectedSquad->isDead())
        return;
    hideSelectionPlane();
    walk(ranges.buildPath(x, y), x, y);
    replay(squadManager.takeChain());
}

void BattlePlayerState::onSkillTargetClick(int x, int y)
{
    if (!ranges.contains(x, y) || selectedSquad == nullptr)
        return;
    if (aimsAtSquads(skillType))
    {
        Squad* target = squadManager.squadAt(x, y, playerTeam, true);
        if (target == nullptr || !OrderRules::acceptsTarget(skillType, teamRelationIndex(target->getTeam())))
            return;
        // The squad's own cell has no way to it: the skill is used where it stands, if its reach allows.
        const bool ownCell = selectedSquad->getGridX() == x && selectedSquad->getGridY() == y;
        if (approachRange && !ownCell)
        {
            approachAndUseSkill(x, y, target);
            return;
        }
    }
    useSkillOn(x, y);
}

void BattlePlayerState::useSkillOn(int x, int y)
{
    if (selectedSquad == nullptr || selectedSquad->isDead())
        return;
    if (skillType == 5 || skillType == 6)
    {
        // Skills aimed at cells are shown but not used.
        dropPendingOrder();
        ranges.leaveRangeMode(true);
        finishOrder();
        return;
    }
    Squad* target = squadManager.squadAt(x, y, playerTeam, true);
    if (target == nullptr)
        return;
    CutScene* chain = useSkill(target, skillId);
    skillId = "none";
    skillType = 0;
    ranges.leaveRangeMode(true);
    if (chain != nullptr)
    {
        replay(chain);
        return;
    }
    finishOrder();
}

void BattlePlayerState::approachAndUseSkill(int x, int y, Squad* target)
{
    if (selectedSquad == nullptr || selectedSquad->isDead())
        return;
    hideSelectionPlane();
    // The last cell is the target's: the squad walks to the cell next to it.
    std::vector<int> path = ranges.buildPath(x, y);
    if (path.size() >= 2)
        path.resize(path.size() - 2);
    const bool completed = walk(std::move(path), x, y);
    CutScene* chain = nullptr;
    if (completed && !battleEnding())
    {
        // The skill's replay follows the walk's in the chain under construction, and comes back with it.
        chain = useSkill(target, skillId);
        dropPendingOrder();
    }
    else
    {
        chain = squadManager.takeChain();
        if (pendingX == -1)
            dropPendingOrder(); // blocked: no skill is used
        else
            pendingTarget = target;
    }
    replay(chain);
}

void BattlePlayerState::finishOrder()
{
    showSquadPanel();
    showSelectionPlaneAtSquad(SquadPlaneLift);
    offerCommands();
    mode = PlayerInputMode::SquadSelected;
}

void BattlePlayerState::replay(CutScene* chain)
{
    auto* director = new CutSceneDirector();
    director->addChain(chain);
    mode = PlayerInputMode::Busy;
    // Nothing more is ordered while the order plays.
    if (GUICommandWindows* panel = commandPanel())
        panel->setSquad(nullptr);
    enableNextTurn(false);
    if (owner != nullptr)
        owner->pushSubState(director);
    else
        delete director;
    offerSaving();
}

void BattlePlayerState::offerSaving() const { BattleScreens::offerSaving(owner != nullptr && owner->canSave()); }

void BattlePlayerState::resume()
{
    // The answer to the question may go on with the walk, and with a skill script at its end.
    const OrderGuard guard;
    if (selectedSquad == nullptr || selectedSquad->isDead())
    {
        // The squad fell in its own order (struck down by the defender's blow): nothing is selected any more,
        // and the turn goes on, so that another squad can act and the turn can end.
        selectedSquad = nullptr;
        showSquadPanel();
        if (GUICommandWindows* panel = commandPanel())
            panel->setSquad(nullptr);
        hideSelectionPlane();
        ranges.leaveRangeMode(true);
        dropPendingOrder();
        mode = PlayerInputMode::NoSelection;
        enableNextTurn(true);
    }
    else if (mode == PlayerInputMode::AwaitAnswer)
    {
        showSquadPanel();
        offerCommands();
        mode = PlayerInputMode::SquadSelected;
        if (answer != 1)
        {
            ranges.leaveRangeMode(true);
            dropPendingOrder();
        }
        else if (pendingX != -1 && !battleEnding())
        {
            if (GUICommandWindows* panel = commandPanel())
                panel->setSquad(nullptr);
            if (pendingTarget != nullptr)
                approachAndUseSkill(pendingX, pendingY, pendingTarget);
            else
                issueMove(pendingX, pendingY);
        }
    }
    else
    {
        showSquadPanel();
        showSelectionPlaneAtSquad(SquadPlaneLift);
        if (selectedSquad->getActionPoint() > 0.0f)
            offerCommands();
        else
            colourNamePlate(*selectedSquad, true);
        mode = PlayerInputMode::SquadSelected;
        enableNextTurn(true);
        if (pendingX != -1 && owner != nullptr && !battleEnding())
        {
            answer = 0;
            mode = PlayerInputMode::AwaitAnswer;
            owner->pushSubState(new BattleMessageBoxState(*this));
        }
    }
    if (GUITargetWindows* panel = BattleScreens::panel<GUITargetWindows>("TargetWindow"))
        panel->refresh();
    // A menu opened under the question saves again once the turn is at rest, and not while what followed the
    // answer plays.
    offerSaving();
}
