/*
 * Builds and drives one squad on the battle scene: a leader and up to MaxSoldiers soldiers read
 * from the squad's data record. Each figure is a UnitModel on its own root-level scene node,
 * grouped around a squad node that marks the centre of the cell. A figure's position is the squad
 * node's position plus its offset from the formation tables, turned to the squad's direction.
 * Movement goes through walkPath, stepAll and the squad node animation, which update advances and
 * applies before each figure's own update. The squad also owns a name billboard and a value
 * billboard in the billboard manager, and runs a casualty sequence that fades out one figure and
 * may move a soldier into its place.
 */
#include "battle_scene/figures/SquadModel.h"

#include "battle/map/BattleMap.h"
#include "battle/squads/SquadDataManager.h"
#include "battle_scene/figures/GUIBillBoardManager.h"
#include "battle_scene/figures/GUISquadBillBoard.h"
#include "battle_scene/figures/GUISquadValueBillBoard.h"
#include "battle_scene/figures/NodeAnimation.h"
#include "battle_scene/figures/UnitAnimator.h"
#include "battle_scene/figures/UnitModel.h"
#include "battle_scene/terrain/Terrain.h"
#include "core/Core.h"
#include "core/DataLib.h"
#include "core/SoundSystem.h"

#include <OgreAnimation.h>
#include <OgreAnimationState.h>
#include <OgreAnimationTrack.h>
#include <OgreKeyFrame.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <cstdlib>

namespace
{
    // Direction codes used by the squad; validDirection turns any other value into South.
    enum Direction
    {
        North = 0,
        South = 1,
        West = 2,
        East = 3
    };

    // World units per map cell; placeAtCell multiplies cell coordinates by it.
    constexpr float CellSize = 24.0f;
    // How far pushBack moves the figures along the push direction, in world units.
    constexpr float PushDistance = 5.0f;
    // Blend time given to each figure's animator when blendToBase returns it to its base
    // animation.
    constexpr float BackToBaseSeconds = 0.2f;

    // Written for a squad facing South: the leader, then the soldier places 0 to 3.
    const Ogre::Vector3 FormationTable[3][5] = {
        {{0, 0, 6}, {-6, 0, 6}, {6, 0, 6}, {3, 0, -3}, {-3, 0, -3}},  // line
        {{0, 0, 5}, {-5, 0, 1}, {5, 0, 2}, {4, 0, -4}, {-4, 0, -4}},  // circular
        {{0, 0, 0}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {-5, 0, -5}},  // loose
    };

    // Any value outside 0..3 becomes South, the direction the formation tables are written for.
    int validDirection(int direction) { return direction >= North && direction <= East ? direction : South; }

    // Rotates a South-facing formation offset about the vertical axis to the given direction. The
    // direction must already be valid (0..3), since it indexes the table directly.
    Ogre::Vector3 turned(const Ogre::Vector3& offset, int direction)
    {
        // (c, s) of the turn from South to the direction.
        static const float turns[4][2] = {{-1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}};
        const float c = turns[direction][0];
        const float s = turns[direction][1];
        // Example: the line formation's leader at (0, 0, 6) becomes (0, 0, -6) for North (c -1, s
        // 0) and (6, 0, 0) for East (c 0, s -1).
        return Ogre::Vector3(c * offset.x - s * offset.z, offset.y, s * offset.x + c * offset.z);
    }

    std::string readString(const std::string& path)
    {
        std::string value;
        DataLib::getSingleton().getString(path, value);
        return value;
    }

    // Like readString but starting from 0, so a value getInt does not fill reads as 0.
    int readInt(const std::string& path)
    {
        int value = 0;
        DataLib::getSingleton().getInt(path, value);
        return value;
    }

    // Terrain height at a world point; used to put figures and their target positions on the
    // ground.
    float groundHeight(float x, float z) { return Terrain::getSingleton().getHeight(x, z); }

    // A path of a single step, numbered 0, in the shape UnitModel::walkPath takes; used by
    // stepAll.
    std::map<int, Ogre::Vector3> onePoint(const Ogre::Vector3& point) { return {{0, point}}; }
}

// An out-of-range formation falls back to 0, and the direction goes through validDirection, before
// anything below uses them.
SquadModel::SquadModel(const std::string& squadId, const std::string& recordPath, float cellX, float cellY,
                       int direction, int formation, int modelId, int soldierCount)
    : modelId(modelId), sceneManager(Core::getSingleton().sceneManager), squadId(squadId),
      formation(formation >= 0 && formation <= 2 ? formation : 0), direction(validDirection(direction))
{
    // The squad's id and model id with a separator between them: "S1" with model 12 and "S11" with model 2
    // would both be "S112" without one.
    squadNode = sceneManager->getRootSceneNode()->createChildSceneNode(squadId + "_" + std::to_string(modelId));

    // Mesh, material and move-sound names come straight from the squad's record.
    leaderMesh = readString(recordPath + "/LeaderMesh");
    leaderMaterial = readString(recordPath + "/LeaderMat");
    soldierMesh = readString(recordPath + "/UnitMesh");
    soldierMaterial = readString(recordPath + "/UnitMat");
    moveSound = readString(recordPath + "/MoveSound");
    // Weapons must be read before any figure is made, because each figure is given the three
    // weapon meshes as it is built.
    readWeapons(recordPath);

    // The leader's node hangs from the scene root, not from the squad node, so figures are placed
    // in world coordinates: squad position plus offset.
    Ogre::SceneNode* leaderNode = sceneManager->getRootSceneNode()->createChildSceneNode(squadNode->getName() + "_Commander");
    leader = new UnitModel(leaderMesh, leaderMaterial, leaderNode);
    leader->setWeapon(primaryMesh, primaryMaterial, 1);
    leader->setWeapon(secondaryMesh, secondaryMaterial, 2);
    leader->setWeapon(shieldMesh, shieldMaterial, 3);
    // The requested count is clamped: a negative count makes no soldiers, and a count above
    // MaxSoldiers makes MaxSoldiers.
    for (int i = 0; i < std::min(std::max(soldierCount, 0), MaxSoldiers); ++i)
        addSoldier();

    // The billboards follow the leader's node, so the leader must exist first.
    makeBillboards(recordPath);
    // The squad node is placed on its cell, then setFormation and setDirection fill and turn the
    // offsets from the tables.
    placeAtCell(static_cast<int>(cellX), static_cast<int>(cellY));
    setFormation(this->formation, false);
    setDirection(this->direction);
    // A squad with a secondary weapon starts holding it; the others hold the primary.
    selectWeapon(secondaryMesh != "none");
    // Particles come last, once every figure exists to receive them.
    startRecordParticles(recordPath);
}

// Looks up each equipment id from the record. An id of "none" gives "none" meshes and materials,
// plus the default animation group "1H1" for a missing primary and "bow" for a missing secondary.
void SquadModel::readWeapons(const std::string& recordPath)
{
    const std::string primary = SquadDataManager::equipmentOf(recordPath, "PweaponId");
    if (primary != "none")
    {
        const std::string item = "StaticData/PweaponData/" + primary;
        primaryMesh = readString(item + "/Mesh");
        primaryMaterial = readString(item + "/Mat");
        primaryGroup = readString(item + "/AniGroup");
    }
    else
    {
        primaryMesh = "none";
        primaryMaterial = "none";
        primaryGroup = "1H1";
    }

    const std::string secondary = SquadDataManager::equipmentOf(recordPath, "SweaponId");
    if (secondary != "none")
    {
        const std::string item = "StaticData/SweaponData/" + secondary;
        // A secondary of Type 0 is held in the left hand; selectWeapon then attaches it to hand 0.
        secondaryLeftHand = readInt(item + "/Type") == 0;
        secondaryMesh = readString(item + "/Mesh");
        secondaryMaterial = readString(item + "/Mat");
        secondaryGroup = readString(item + "/AniGroup");
    }
    else
    {
        secondaryLeftHand = false;
        secondaryMesh = "none";
        secondaryMaterial = "none";
        secondaryGroup = "bow";
    }

    // A shield has only a mesh and a material; it has no animation group.
    const std::string shieldId = SquadDataManager::equipmentOf(recordPath, "ShieldId");
    if (shieldId != "none")
    {
        shieldMesh = readString("StaticData/ShieldData/" + shieldId + "/Mesh");
        shieldMaterial = readString("StaticData/ShieldData/" + shieldId + "/Mat");
    }
    else
    {
        shieldMesh = "none";
        shieldMaterial = "none";
    }
}

// Creates the name plate and the value billboard, both following the leader's node. The manager
// owns them; this model keeps plain pointers until the destructor hands them back.
void SquadModel::makeBillboards(const std::string& recordPath)
{
    GUIBillBoardManager& billboards = GUIBillBoardManager::getSingleton();
    nameBoard = billboards.add(std::make_unique<GUISquadBillBoard>(leader->node));
    displayName = readString(recordPath + "/Name");
    const int troopType = readInt(recordPath + "/SquadType");
    const std::string relation =
        readString("GameData/BattleData/Team/" + readString(recordPath + "/TeamId") + "/Relation");
    // Name colour by team relation: player blue, any of the three enemies red, alliance green,
    // each with a dim colour at half intensity. Any other relation writes the name in black and
    // leaves nameColour and dimNameColour untouched.
    MyGUI::Colour name = MyGUI::Colour::Black;
    if (relation == "player")
    {
        name = MyGUI::Colour::Blue;
        nameBoard->nameColour = name;
        nameBoard->dimNameColour = MyGUI::Colour(0.0f, 0.0f, 0.5f, 1.0f);
    }
    else if (relation == "enemy1" || relation == "enemy2" || relation == "enemy3")
    {
        name = MyGUI::Colour::Red;
        nameBoard->nameColour = name;
        nameBoard->dimNameColour = MyGUI::Colour(0.5f, 0.0f, 0.0f, 1.0f);
    }
    else if (relation == "alliance")
    {
        name = MyGUI::Colour::Green;
        nameBoard->nameColour = name;
        nameBoard->dimNameColour = MyGUI::Colour(0.0f, 0.5f, 0.0f, 1.0f);
    }
    nameBoard->setName(displayName, name);
    nameBoard->setTroopIcon(troopType);
    valueBoard = billboards.add(std::make_unique<GUISquadValueBillBoard>(leader->node));
}

// Each child of the record's "ParticleList" names one effect. Its UnitType selects the figures
// that get it (1 leader, 2 soldiers, 3 both), its Particle gives the template, and the effect is
// started at once.
void SquadModel::startRecordParticles(const std::string& recordPath)
{
    const std::string list = recordPath + "/ParticleList";
    for (const std::string& entry : DataLib::getSingleton().childNames(list))
    {
        const int figures = readInt(list + "/" + entry + "/UnitType");
        const std::string templateName = readString(list + "/" + entry + "/Particle");
        addParticle(entry, templateName, figures);
        startParticle(entry);
    }
}

// Deletes the figures, destroys any squad animation and its state, then the squad node. Last, both
// billboards go back to the manager, which deletes them; remove ignores a pointer it does not
// list.
SquadModel::~SquadModel()
{
    delete leader;
    for (UnitModel* soldier : soldiers)
        delete soldier;
    soldiers.clear();
    NodeAnimation::destroy(sceneManager, squadAnimationName());
    sceneManager->destroySceneNode(squadNode);
    GUIBillBoardManager& billboards = GUIBillBoardManager::getSingleton();
    billboards.remove(nameBoard);
    billboards.remove(valueBoard);
}

UnitModel* SquadModel::addSoldier()
{
    // soldiersMade only grows, so node names stay unique after casualties. With four soldiers made
    // and one dead, the next node is "_Soldier5".
    ++soldiersMade;
    Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode(
        squadNode->getName() + "_Soldier" + std::to_string(soldiersMade));
    auto* soldier = new UnitModel(soldierMesh, soldierMaterial, node);
    soldier->setWeapon(primaryMesh, primaryMaterial, 1);
    soldier->setWeapon(secondaryMesh, secondaryMaterial, 2);
    soldier->setWeapon(shieldMesh, shieldMaterial, 3);
    // Formation slots are assigned later by setFormation, by position in this list.
    soldiers.push_back(soldier);
    return soldier;
}

// Figure selector shared by several methods: 1 the leader while alive, 2 every soldier, 3 the
// leader then the soldiers; any other value selects none.
std::vector<UnitModel*> SquadModel::figuresOf(int figures) const
{
    std::vector<UnitModel*> chosen;
    if ((figures == 1 || figures == 3) && leader != nullptr)
        chosen.push_back(leader);
    if (figures == 2 || figures == 3)
        chosen.insert(chosen.end(), soldiers.begin(), soldiers.end());
    return chosen;
}

// Unique per squad because the squad node's name is. The squad animation and its state share this
// name, so only one squad animation can exist at a time.
std::string SquadModel::squadAnimationName() const { return squadNode->getName() + "_Ani"; }

void SquadModel::playAnimation(const std::string& name, bool loop, bool returnToBase, int figures)
{
    for (UnitModel* figure : figuresOf(figures))
        figure->playAnimation(name, loop, returnToBase);
}

void SquadModel::blendToBase(int figures)
{
    for (UnitModel* figure : figuresOf(figures))
        figure->animator->blend(figure->animator->baseName, BackToBaseSeconds);
}

// Unlike figuresOf, any selector other than 1 or 2 asks about all figures. A dead leader and an
// empty soldier list both count as done.
bool SquadModel::isAnimationDone(int figures)
{
    const bool leaderDone = leader == nullptr || leader->animationDone;
    const bool soldiersDone =
        std::all_of(soldiers.begin(), soldiers.end(), [](const UnitModel* soldier) { return soldier->animationDone; });
    if (figures == 1)
        return leaderDone;
    if (figures == 2)
        return soldiersDone;
    return leaderDone && soldiersDone;
}

// Fills the offsets of all MaxSoldiers places, whether or not a soldier stands in them. Returns
// false only for a formation outside 0..2, in which case offsets is left untouched.
bool SquadModel::getFormationOffsets(int formation, int direction, FormationOffsets& offsets)
{
    if (formation < 0 || formation > 2)
        return false;
    const int d = validDirection(direction);
    offsets.leader = turned(FormationTable[formation][0], d);
    for (int i = 0; i < MaxSoldiers; ++i)
        offsets.soldiers[i] = turned(FormationTable[formation][i + 1], d);
    return true;
}

// Yaw about the vertical axis for each direction, indexed North, South, West, East; an invalid
// direction faces South (360 degrees).
Ogre::Quaternion SquadModel::facing(int direction)
{
    static const float yaw[4] = {180.0f, 360.0f, 270.0f, 90.0f};
    return Ogre::Quaternion(Ogre::Degree(yaw[validDirection(direction)]), Ogre::Vector3::UNIT_Y);
}

// Gives each figure its offset and turns it. Soldiers use their formation slot, clamped to
// 0..MaxSoldiers-1, rather than their list position.
void SquadModel::takeOffsets(const FormationOffsets& offsets, int facingDirection)
{
    const Ogre::Quaternion q = facing(facingDirection);
    if (leader != nullptr)
    {
        leader->setOffset(offsets.leader.x, offsets.leader.z);
        leader->node->setOrientation(q);
    }
    for (UnitModel* soldier : soldiers)
    {
        const Ogre::Vector3& offset = offsets.soldiers[std::min(std::max(soldier->formationSlot, 0), MaxSoldiers - 1)];
        soldier->setOffset(offset.x, offset.z);
        soldier->node->setOrientation(q);
    }
}

// Stores the direction and turns the figures; when the formation is in the tables, the offsets
// turn with it.
void SquadModel::setDirection(int d)
{
    direction = validDirection(d);
    FormationOffsets offsets;
    // A formation outside the tables keeps the figures where they stand; they still turn.
    if (getFormationOffsets(formation, direction, offsets))
    {
        takeOffsets(offsets, direction);
        return;
    }
    for (UnitModel* figure : allFigures())
        figure->node->setOrientation(facing(direction));
}

// Cells are centred on the world origin: on a map of size 10, cell 0 lands at (0 - 5 + 0.5) * 24 =
// -108 and cell 9 at 108. Each figure stands at its offset from the squad node, at the terrain's
// height there, while the squad node itself stays at height 0.
void SquadModel::placeAtCell(int x, int y)
{
    const float n = static_cast<float>(BattleMap::getSingleton().size);
    const float worldX = (x - n * 0.5f + 0.5f) * CellSize;
    const float worldZ = (y - n * 0.5f + 0.5f) * CellSize;
    squadNode->setPosition(worldX, 0.0f, worldZ);
    for (UnitModel* figure : allFigures())
    {
        const float fx = worldX + figure->offsetX;
        const float fz = worldZ + figure->offsetZ;
        figure->node->setPosition(fx, groundHeight(fx, fz), fz);
    }
}

// A squad animation still running is ended first, which also ends every figure's walk.
void SquadModel::beginSquadAnimation()
{
    // One squad animation at a time: they share the squad's name.
    if (squadAnimation != nullptr)
        endSquadAnimation();
    // The new animation is one second long.
    squadAnimation = NodeAnimation::create(sceneManager, squadAnimationName(), 1.0f);
}

// Formations outside 0..2 are rejected with no change. Without animation, only the offsets change.
// With it, every figure runs from where it stands to its new place over one second.
void SquadModel::setFormation(int f, bool animate)
{
    FormationOffsets offsets;
    if (!getFormationOffsets(f, direction, offsets))
        return;
    formation = f;
    if (!animate)
    {
        if (leader != nullptr)
            leader->setOffset(offsets.leader.x, offsets.leader.z);
        for (std::size_t i = 0; i < soldiers.size(); ++i)
        {
            soldiers[i]->setOffset(offsets.soldiers[i].x, offsets.soldiers[i].z);
            // Slots are renumbered by list order, so after casualties the surviving soldiers fill
            // places from 0 upward.
            soldiers[i]->formationSlot = static_cast<int>(i);
        }
        return;
    }

    beginSquadAnimation();
    // End points are taken around the squad node's current position and put on the ground at each
    // spot.
    const Ogre::Vector3 centre = squadNode->getPosition();
    // One track per figure: its current transform at time 0 and its new spot at time 1, with
    // orientation and scale unchanged, so only the position is animated. The offsets are stored
    // while the track is built, so later placement already uses the new formation.
    auto addTrack = [&](unsigned short handle, UnitModel* figure, const Ogre::Vector3& offset) {
        Ogre::NodeAnimationTrack* track = squadAnimation->createNodeTrack(handle, figure->node);
        Ogre::TransformKeyFrame* start = track->createNodeKeyFrame(0.0f);
        start->setTranslate(figure->node->getPosition());
        start->setRotation(figure->node->getOrientation());
        start->setScale(figure->node->getScale());
        figure->offsetX = offset.x;
        figure->offsetZ = offset.z;
        Ogre::TransformKeyFrame* end = track->createNodeKeyFrame(1.0f);
        const float x = centre.x + offset.x;
        const float z = centre.z + offset.z;
        end->setTranslate(Ogre::Vector3(x, groundHeight(x, z), z));
        end->setRotation(figure->node->getOrientation());
        end->setScale(figure->node->getScale());
    };
    // Handle 0 is the leader and soldier i gets i + 1, so handles never collide, even when the
    // leader is dead.
    if (leader != nullptr)
        addTrack(0, leader, offsets.leader);
    for (std::size_t i = 0; i < soldiers.size(); ++i)
    {
        addTrack(static_cast<unsigned short>(i + 1), soldiers[i], offsets.soldiers[i]);
        soldiers[i]->formationSlot = static_cast<int>(i);
    }
    // Created only after every track exists, under the same name as the animation.
    squadAnimationState = sceneManager->createAnimationState(squadAnimationName());
    setWalking(true);
    squadAnimationState->setLoop(false);
    squadAnimationState->setEnabled(false); // applied by update, before the figures keep to the ground
    // Figures run in a loop while they move; because formationMoving is set, finishSquadAnimation
    // blends them back to their base animation.
    for (UnitModel* figure : allFigures())
        figure->playAnimation(figure->runAnimation, true, false);
    formationMoving = true;
}

void SquadModel::setWalking(bool walking)
{
    for (UnitModel* figure : allFigures())
        figure->walking = walking;
}

// Hides or shows the figures and the name plate. The plate is reached through its visible flag,
// which its show reads each frame; the value billboard is not affected. Returns its argument.
bool SquadModel::setVisible(bool show)
{
    for (UnitModel* figure : allFigures())
        figure->setVisible(show);
    nameBoard->visible = show;
    visible = show;
    return show;
}

// Soldiers' node positions in list order, without the leader.
std::vector<Ogre::Vector3> SquadModel::getSoldierPositions() const
{
    std::vector<Ogre::Vector3> positions;
    for (const UnitModel* soldier : soldiers)
        positions.push_back(soldier->node->getPosition());
    return positions;
}

// Returns the showing number from the value billboard; the caller can pass it back to take down
// that value and no later one.
unsigned int SquadModel::showValue(const std::string& text, float red, float green, float blue)
{
    return valueBoard->showValue(text, MyGUI::Colour(red, green, blue, 1.0f));
}

// Positions, orientations and directions are keyed by step number. Returns false for an empty
// path, true for a squad whose sound is "none", and otherwise whether the move sound started.
bool SquadModel::walkPath(const std::map<int, Ogre::Vector3>& positions,
                          const std::map<int, Ogre::Quaternion>& orientations, const std::map<int, int>& directions)
{
    if (positions.empty())
        return false;

    // Face the first step: along z, then along x (a path of orthogonal steps needs only one).
    const auto first = positions.find(0);
    // Step 0 when present, otherwise the lowest-numbered step.
    const Ogre::Vector3 p0 = first != positions.end() ? first->second : positions.begin()->second;
    const Ogre::Vector3 s = squadNode->getPosition();
    if (p0.z != s.z)
        setDirection(p0.z >= s.z ? South : North);
    // When the first step changes both x and z, the x check runs second and decides the facing.
    if (p0.x != s.x)
        setDirection(p0.x < s.x ? West : East);

    // The squad node jumps to the last step at once; only the figures walk there.
    squadNode->setPosition(positions.rbegin()->second);
    // The squad's direction becomes the last step's direction; with no directions, it keeps the
    // one set above.
    if (!directions.empty())
        direction = validDirection(directions.rbegin()->second);

    FormationOffsets finalOffsets;
    // known is false only for a formation outside 0..2; the figures then keep their offsets after
    // the walk.
    const bool known = getFormationOffsets(formation, direction, finalOffsets);
    const std::vector<UnitModel*> figures = allFigures();
    for (UnitModel* figure : figures)
    {
        const bool isLeader = figure == leader;
        // The leader takes the leader's place, and a soldier the place of its clamped slot.
        auto offsetOf = [&](const FormationOffsets& offsets) {
            return isLeader ? offsets.leader
                            : offsets.soldiers[std::min(std::max(figure->formationSlot, 0), MaxSoldiers - 1)];
        };
        std::map<int, Ogre::Vector3> path;
        for (const auto& step : positions)
        {
            // A step with no direction is left out of this figure's path.
            const auto way = directions.find(step.first);
            if (way == directions.end())
                continue;
            FormationOffsets offsets;
            Ogre::Vector3 point = step.second;
            // Each point is the step plus this figure's offset turned to that step's direction, so
            // the formation turns at corners. Example: in the line formation, the soldier at place
            // 0, (-6, 0, 6) facing South, walks at (6, 0, -6) from a step facing North.
            if (getFormationOffsets(formation, way->second, offsets))
                point += Ogre::Vector3(offsetOf(offsets).x, 0.0f, offsetOf(offsets).z);
            else
                point += Ogre::Vector3(figure->offsetX, 0.0f, figure->offsetZ);
            path[step.first] = point;
        }
        figure->walkPath(path, orientations, 1.0f);
        if (known)
        {
            figure->offsetX = offsetOf(finalOffsets).x;
            figure->offsetZ = offsetOf(finalOffsets).z;
        }
    }

    // "none": a squad that moves without a sound; nothing is opened, so nothing is to be stopped later.
    if (moveSound == "none")
        return true;
    // The sound is requested looping, and each figure's walkSound records whether it started.
    const bool started = SoundSystem::getSingleton().playSound(moveSound, true);
    for (UnitModel* figure : figures)
        figure->walkSound = started;
    return started;
}

// Destroys the squad animation if there is one, and ends every figure's walk even when none was
// running; the leader's walk ends after the soldiers'.
void SquadModel::endSquadAnimation()
{
    if (squadAnimation != nullptr)
    {
        NodeAnimation::destroy(sceneManager, squadAnimationName());
        squadAnimation = nullptr;
        squadAnimationState = nullptr;
    }
    for (UnitModel* soldier : soldiers)
        soldier->endWalk();
    if (leader != nullptr)
        leader->endWalk();
    setWalking(false);
}

// Jumps to the end and applies it, so each figure stands exactly on its last key frame however far
// update overshot, then tears the animation down. Only a formation change blends back to base; the
// casualty move clears formationMoving and leaves the replacement's animation to stepCasualty.
void SquadModel::finishSquadAnimation()
{
    if (squadAnimationState == nullptr)
        return;
    squadAnimationState->setTimePosition(squadAnimationState->getLength());
    NodeAnimation::apply(squadAnimation, squadAnimationState);
    endSquadAnimation();
    if (formationMoving)
    {
        blendToBase(3);
        formationMoving = false;
    }
}

// Re-forms the squad facing toward, around the squad node moved by push. Each figure's offset is
// set for that direction, and the figure walks a one-step path there, turned to face it. The
// squad's own direction field does not change, and a formation outside the tables does nothing.
void SquadModel::stepAll(int toward, const Ogre::Vector3& push)
{
    const int d = validDirection(toward);
    FormationOffsets offsets;
    if (!getFormationOffsets(formation, d, offsets))
        return;
    const std::map<int, Ogre::Quaternion> turn = {{0, facing(d)}};
    const Ogre::Vector3 centre = squadNode->getPosition();
    if (leader != nullptr)
    {
        leader->offsetX = offsets.leader.x;
        leader->offsetZ = offsets.leader.z;
        leader->walkPath(onePoint(centre + offsets.leader + push), turn, 0.5f);
    }
    for (UnitModel* soldier : soldiers)
    {
        const Ogre::Vector3& offset = offsets.soldiers[std::min(std::max(soldier->formationSlot, 0), MaxSoldiers - 1)];
        soldier->offsetX = offset.x;
        soldier->offsetZ = offset.z;
        soldier->walkPath(onePoint(centre + offset + push), turn, 0.5f);
    }
}

void SquadModel::pushBack(int d)
{
    // Push vectors in Direction order: North -z, South +z, West -x, East +x, each PushDistance
    // long. Example: pushBack(2) sends every figure to its West-facing place, shifted 5 units
    // toward -x.
    static const Ogre::Vector3 pushes[4] = {{0.0f, 0.0f, -PushDistance},
                                            {0.0f, 0.0f, PushDistance},
                                            {-PushDistance, 0.0f, 0.0f},
                                            {PushDistance, 0.0f, 0.0f}};
    const int toward = validDirection(d);
    stepAll(toward, pushes[toward]);
}

// Walks the figures back to their places around the squad node for the squad's direction, with no
// push, undoing a pushBack.
void SquadModel::returnToCell() { stepAll(direction, Ogre::Vector3::ZERO); }

// Slot 1 holds the primary, 2 the secondary and 3 the shield. The primary goes to hand 1, and the
// secondary to hand 0 when it is left-handed, otherwise to hand 1. Hand 0 is emptied first and the
// shield, when the figure has one, is attached to it before the weapon.
void SquadModel::selectWeapon(bool secondary)
{
    const int slot = secondary ? 2 : 1;
    const int hand = secondary ? (secondaryLeftHand ? 0 : 1) : 1;
    const std::string& group = secondary ? secondaryGroup : primaryGroup;
    for (UnitModel* figure : allFigures())
    {
        figure->emptyHand(0);
        if (figure->shield != nullptr)
            figure->attachWeapon(3, 0);
        figure->attachWeapon(slot, hand);
        figure->setAnimationGroup(group);
    }
}

// Starts removing one figure, and is ignored while another casualty is in progress. The leader
// dies only once no soldier is left; with neither, nothing happens.
void SquadModel::startCasualty()
{
    if (victim != nullptr)
        return;
    replacement = nullptr;
    if (soldiers.empty())
    {
        if (leader == nullptr)
            return;
        victim = leader;
    }
    else
    {
        const int n = static_cast<int>(soldiers.size());
        // The battle's one random generator, seeded when the battle began; the last soldier of the list
        // is kept while others are left.
        const int chosen = n == 1 ? 0 : std::rand() % (n - 1);
        victim = soldiers[chosen];
        // A soldier at place 0 or 1 is refilled. Searching from the end of the list, the first
        // soldier at place 3 (if the victim was at list index 0) or at place 2 (otherwise) takes
        // over the victim's place and offset. Example: with four soldiers and index 1 chosen at
        // place 1, the soldier at place 2 moves to place 1.
        if (victim->formationSlot < 2)
        {
            const int wanted = chosen == 0 ? 3 : 2;
            for (auto it = soldiers.rbegin(); it != soldiers.rend(); ++it)
            {
                if ((*it)->formationSlot == wanted)
                {
                    replacement = *it;
                    break;
                }
            }
            // When no soldier holds the wanted place, the gap stays.
            if (replacement != nullptr)
            {
                replacement->formationSlot = victim->formationSlot;
                replacement->offsetX = victim->offsetX;
                replacement->offsetZ = victim->offsetZ;
            }
        }
    }
    // The death animation plays once; state 0 of stepCasualty waits for it.
    victim->playAnimation(victim->deathAnimation, false, false);
    casualtyState = 0;
}

// Advanced once per update while a victim exists. State 0 waits for the death animation and starts
// the fade, 1 decides whether a replacement must move, 2 builds that move, and 3 waits for the
// move and the fade before deleting the victim.
void SquadModel::stepCasualty()
{
    if (victim == nullptr)
        return;
    switch (casualtyState)
    {
    case 0:
        if (victim->animator->complete)
        {
            victim->beginFadeOut();
            casualtyState = 1;
        }
        break;
    case 1:
        casualtyState = replacement != nullptr ? 2 : 3;
        break;
    case 2:
    {
        // The replacement's current animation and loop flag are saved so state 3 can restore them
        // after it has run into place.
        savedAnimation = replacement->animator->source != nullptr ? replacement->animator->source->getAnimationName()
                                                                   : replacement->readyAnimation;
        savedLoop = replacement->animator->loop;
        // beginSquadAnimation ends any running squad animation first, so a formation change still
        // in progress is cut off here.
        beginSquadAnimation();
        // One track, handle 1, from the replacement's position at time 0 to the victim's node
        // position at time 1, keeping the replacement's orientation and scale.
        Ogre::NodeAnimationTrack* track = squadAnimation->createNodeTrack(1, replacement->node);
        Ogre::TransformKeyFrame* start = track->createNodeKeyFrame(0.0f);
        start->setTranslate(replacement->node->getPosition());
        start->setRotation(replacement->node->getOrientation());
        start->setScale(replacement->node->getScale());
        Ogre::TransformKeyFrame* end = track->createNodeKeyFrame(1.0f);
        end->setTranslate(victim->node->getPosition());
        end->setRotation(replacement->node->getOrientation());
        end->setScale(replacement->node->getScale());
        squadAnimationState = sceneManager->createAnimationState(squadAnimationName());
        squadAnimationState->setLoop(false);
        squadAnimationState->setEnabled(false); // applied by update
        // Cleared so that finishing this move does not blend every figure to base.
        formationMoving = false;
        replacement->playAnimation(replacement->runAnimation, true, false);
        casualtyState = 3;
        break;
    }
    default:
        // Waits while the replacement is still moving; when the move ends, update's call to
        // finishSquadAnimation clears squadAnimation.
        if (squadAnimation != nullptr)
            break;
        if (replacement != nullptr)
        {
            replacement->playAnimation(savedAnimation, savedLoop, false);
            replacement = nullptr;
        }
        // The victim stays in the soldier list, and keeps being updated, until its fade is over.
        if (victim->isFading())
            break;
        soldiers.erase(std::remove(soldiers.begin(), soldiers.end(), victim), soldiers.end());
        // A dead leader's billboards are moved to the squad node before the leader is deleted.
        if (victim == leader)
        {
            leader = nullptr;
            followSquadNode();
        }
        delete victim;
        victim = nullptr;
        break;
    }
}

void SquadModel::followSquadNode()
{
    nameBoard->followedNode = squadNode;
    valueBoard->followedNode = squadNode;
}

// Each frame runs the casualty step, then the squad animation, then each figure's update, so the
// animation moves the figures before their own update runs. The animation is finished on the first
// update after its time reaches its length.
void SquadModel::update(unsigned int elapsedMs)
{
    if (victim != nullptr)
        stepCasualty();
    if (squadAnimationState != nullptr)
    {
        if (squadAnimationState->getTimePosition() >= squadAnimationState->getLength())
            finishSquadAnimation();
        else
        {
            // elapsedMs is in milliseconds: 16 ms adds 0.016 seconds to the one-second animation.
            squadAnimationState->addTime(elapsedMs / 1000.0f);
            NodeAnimation::apply(squadAnimation, squadAnimationState);
        }
    }
    for (UnitModel* figure : allFigures())
        figure->update(elapsedMs);
}

bool SquadModel::addParticle(const std::string& name, const std::string& templateName, int figures)
{
    bool added = false;
    // The figure's call comes before "|| added", so every selected figure gets the effect even
    // after one has succeeded; the result is true if any did.
    for (UnitModel* figure : figuresOf(figures))
        added = figure->addParticle(name, templateName) || added;
    return added;
}

// Start, stop and remove go to every figure, whatever selector the effect was added with.
void SquadModel::startParticle(const std::string& name)
{
    for (UnitModel* figure : allFigures())
        figure->startParticle(name);
}

void SquadModel::stopParticle(const std::string& name)
{
    for (UnitModel* figure : allFigures())
        figure->stopParticle(name);
}

void SquadModel::removeParticle(const std::string& name)
{
    for (UnitModel* figure : allFigures())
        figure->removeParticle(name);
}
