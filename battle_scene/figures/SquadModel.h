#pragma once

#include <OgrePrerequisites.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <array>
#include <map>
#include <string>
#include <vector>

class GUISquadBillBoard;
class GUISquadValueBillBoard;
class UnitModel;

/// The 3-D model of one battle squad: a leader and up to four soldiers standing in formation around the
/// squad's cell, facing one of four directions, with the squad's weapons, its particle effects, and a name
/// plate and a rising value over it. It walks the squad along paths, steps it toward an enemy and back,
/// switches its weapons and takes its casualties one figure at a time.
///
/// A "figures" argument selects 1 the leader, 2 the soldiers, 3 both. Every operation keeps working after
/// the leader has died as the squad's last figure: it acts on the figures that are left.
class SquadModel
{
public:
    /// The formation tables hold four soldier places.
    static constexpr int MaxSoldiers = 4;

    /// The offsets (x, 0, z) of the leader and of the four soldier places, for a squad facing South.
    struct FormationOffsets
    {
        Ogre::Vector3 leader;
        std::array<Ogre::Vector3, MaxSoldiers> soldiers;
    };

    /// Builds the squad's figures from its record (R) and the weapon tables, places them on the cell in
    /// formation, arms them and starts the record's particles. More than four soldiers are made four.
    SquadModel(const std::string& squadId, const std::string& recordPath, float cellX, float cellY, int direction,
               int formation, int modelId, int soldierCount);
    /// Destroys the figures, the squad's animation and node, and hands both billboards back to their manager.
    ~SquadModel();

    SquadModel(const SquadModel&) = delete;
    SquadModel& operator=(const SquadModel&) = delete;

    UnitModel* addSoldier();

    void playAnimation(const std::string& name, bool loop, bool returnToBase, int figures);
    void blendToBase(int figures);
    bool isAnimationDone(int figures);

    /// The offsets of a formation (0 line, 1 circular, 2 loose) turned to a direction (0 North, 1 South,
    /// 2 West, 3 East; any other direction counts as South). False, and nothing written, for a formation
    /// outside 0 .. 2.
    static bool getFormationOffsets(int formation, int direction, FormationOffsets& offsets);
    /// The figures' turn about the vertical for a direction (South, the way the meshes face, unturned).
    static Ogre::Quaternion facing(int direction);

    /// A formation outside 0 .. 2 changes nothing; animated, the figures run to their new places in 1 s.
    void setFormation(int formation, bool animate);
    void placeAtCell(int x, int y);
    /// A direction outside 0 .. 3 is taken as South.
    void setDirection(int direction);
    void setWalking(bool walking);
    bool setVisible(bool visible);
    std::vector<Ogre::Vector3> getSoldierPositions() const;
    /// The value board's number of this showing (GUISquadValueBillBoard::showValue).
    unsigned int showValue(const std::string& text, float red, float green, float blue);

    /// The squad walks a path of cell centres (keyed by step), 1.5 s a step, while its node already stands
    /// on the last. False for an empty path; otherwise whether the walking sound started ("none" starts
    /// nothing and counts as started).
    bool walkPath(const std::map<int, Ogre::Vector3>& positions, const std::map<int, Ogre::Quaternion>& orientations,
                  const std::map<int, int>& directions);
    /// Ends the squad's animation and every figure's walk at once.
    void endSquadAnimation();
    /// Takes a running squad animation to its end at once: the figures stand where it leads, then it ends, and
    /// after a formation change the figures fade back to their base animation. Nothing when none runs.
    void finishSquadAnimation();
    /// A step of 5 units toward a direction, facing it (0.75 s).
    void pushBack(int direction);
    /// Back into formation on the squad's cell, facing its direction.
    void returnToCell();
    /// The secondary or the primary weapon in hand on every figure, with its animation group.
    void selectWeapon(bool secondary);

    /// Starts the death of one figure (drawn with the battle's random generator); nothing while one is
    /// dying or when no figure is left.
    void startCasualty();
    void stepCasualty();

    void update(unsigned int elapsedMs);

    bool addParticle(const std::string& name, const std::string& templateName, int figures);
    void startParticle(const std::string& name);
    void stopParticle(const std::string& name);
    void removeParticle(const std::string& name);

    std::string displayName;
    int modelId;
    Ogre::SceneNode* squadNode = nullptr;
    Ogre::SceneManager* sceneManager;
    GUISquadBillBoard* nameBoard = nullptr;
    GUISquadValueBillBoard* valueBoard = nullptr;
    std::string squadId;
    std::string leaderMesh;
    std::string leaderMaterial;
    UnitModel* leader = nullptr;
    std::string soldierMesh;
    std::string soldierMaterial;
    std::string primaryMesh;
    std::string primaryMaterial;
    std::string primaryGroup;
    std::string secondaryMesh;
    std::string secondaryMaterial;
    std::string secondaryGroup;
    bool secondaryLeftHand = false;
    std::string shieldMesh;
    std::string shieldMaterial;
    std::vector<UnitModel*> soldiers;
    int soldiersMade = 0;
    int formation;
    int direction;
    std::string moveSound;
    UnitModel* victim = nullptr;
    UnitModel* replacement = nullptr;
    std::string savedAnimation;
    bool savedLoop = false;
    int casualtyState = 0;
    Ogre::Animation* squadAnimation = nullptr;
    Ogre::AnimationState* squadAnimationState = nullptr;
    bool formationMoving = false;
    bool visible = true;

private:
    /// The leader (when asked for and still there) and the soldiers, as a figures argument selects them.
    std::vector<UnitModel*> figuresOf(int figures) const;
    std::vector<UnitModel*> allFigures() const { return figuresOf(3); }
    std::string squadAnimationName() const;
    /// A new squad animation of a second, ending the one under way first.
    void beginSquadAnimation();
    /// Every figure takes its offset for the formation and direction, turned that way.
    void takeOffsets(const FormationOffsets& offsets, int facingDirection);
    /// Each figure walks one step to the squad's node plus its offset and `push`, facing `toward`.
    void stepAll(int toward, const Ogre::Vector3& push);
    void readWeapons(const std::string& recordPath);
    void makeBillboards(const std::string& recordPath);
    void startRecordParticles(const std::string& recordPath);
    /// The billboards follow the squad's node once no leader is left to follow.
    void followSquadNode();
};
