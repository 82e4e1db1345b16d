/*
 * Runs the battle's orders against the squads held in `squads` and `reserveSquads`, changing squad
 * data at once and appending replay links to the chain kept in chainHead and chainTail. A walk
 * goes cell by cell through moveAlongPath, which charges AP into the squad's data record and calls
 * spot after each step to settle who now sees whom. Melee, ranged and magic attacks all hand their
 * rolls to resolveStrike, which applies the losses, queues the scenes that show them and fires the
 * dead trigger. useSkill returns the chain itself through takeChain, while the combat operations
 * leave it in place for their caller to take.
 */
#include "battle/orders/SquadManager.h"

#include "battle/map/BattleMap.h"
#include "battle/orders/MoveFlags.h"
#include "battle/orders/OrderGuard.h"
#include "battle/orders/OrderRules.h"
#include "battle/replay/CombineCutScene.h"
#include "battle/replay/CutScene.h"
#include "battle/replay/CutSceneFactory.h"
#include "battle/squads/IntRange.h"
#include "battle/squads/ModifierAttribute.h"
#include "battle/squads/ModifierType.h"
#include "battle/squads/ModifierValues.h"
#include "battle/squads/RelationSlot.h"
#include "battle/squads/Squad.h"
#include "battle/squads/SquadDataManager.h"
#include "battle/triggers/TriggerManager.h"
#include "core/DataLib.h"
#include "core/GameLog.h"
#include "core/ScriptSystem.h"
#include "core/StringTable.h"

#include <boost/format.hpp>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace
{
    // The colour of every combat text over a squad.
    constexpr float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};

    // Grid distance in straight steps, e.g. (2, 3) to (5, 1) is 3 + 2 = 5; a distance of 1 is what
    // makes two cells neighbours.
    int distance(int ax, int ay, int bx, int by) { return std::abs(ax - bx) + std::abs(ay - by); }

    // How far the watcher sees the hidden squad: its Detection less the other's Covert, each toward zero.
    long long sightRange(const Squad& watcher, const Squad& hidden, Direction facing)
    {
        // The subtraction is done in long long, so two extreme ints cannot overflow; a negative
        // range never reaches even distance 0, e.g. Detection 3, Covert 5 gives -2.
        return static_cast<long long>(IntRange::truncated(watcher.getAttribute(facing, ModifierAttribute::Detection))) -
               IntRange::truncated(hidden.getAttribute(facing, ModifierAttribute::Covert));
    }

    // The rolls of a list, one at a time in order.
    std::function<int()> inOrder(const std::vector<int>& rolls)
    {
        // The lambda holds a reference, so the list must outlive every call; each caller here
        // keeps it in a local that lives past resolveStrike and passes its size as the count.
        return [&rolls, next = std::size_t{0}]() mutable { return rolls[next++]; };
    }

    // A change in x decides first; only with equal x does y choose, and an unchanged cell yields
    // North, e.g. (3, 3) to (3, 4) gives South.
    Direction stepDirection(int fromX, int fromY, int toX, int toY)
    {
        if (toX < fromX)
            return Direction::West;
        if (toX > fromX)
            return Direction::East;
        return toY > fromY ? Direction::South : Direction::North;
    }

    // The losses over a squad: "BattleInfo" is a format of one number. A text that is no such format (a
    // missing key reads as the key itself) is logged and the number shown alone, so a slip in the string
    // table cannot break off a fight half-way.
    std::string lossText(int lost)
    {
        const std::string format = StringTable::getSingleton().getString("BattleInfo");
        try
        {
            // boost::format throws format_error (or a subclass) when the text has too many or too
            // few slots for one argument.
            return (boost::format(format) % lost).str();
        }
        catch (const boost::io::format_error& error)
        {
            GameLog::critical("The string \"BattleInfo\" (\"" + format + "\") is no format of one number: " +
                              error.what());
            return std::to_string(lost);
        }
    }

    // Melee's head start for the attacker, taken away again however the fight ends.
    class InitiativeBonus
    {
    public:
        // The modifier is Additive with only initiative set; addModifier receives entry by
        // reference, and the destructor uses it to remove the modifier again.
        explicit InitiativeBonus(const Squad& squad) : path(squad.getDataPath())
        {
            ModifierValues values;
            values.type = ModifierType::Additive;
            values.initiative = 2.0f;
            SquadDataManager::getSingleton().addModifier(path, &values, entry);
        }
        ~InitiativeBonus()
        {
            // Only a filled entry is removed, so a modifier that was never registered is not
            // looked up.
            if (!entry.empty())
                SquadDataManager::getSingleton().removeModifier(path, entry);
        }
        // Without a copy, the modifier can only be removed once, by the single owner's destructor.
        InitiativeBonus(const InitiativeBonus&) = delete;
        InitiativeBonus& operator=(const InitiativeBonus&) = delete;

    private:
        std::string path;
        std::string entry;
    };
}

SquadManager::SquadManager() = default;

// Tears down the chain before the squads, for the same reason clear gives.
SquadManager::~SquadManager() { clear(); }

Squad* SquadManager::find(const std::string& id) const
{
    // Dead squads in `squads` are skipped, but reserve squads match whatever their state.
    for (const std::unique_ptr<Squad>& squad : squads)
        if (!squad->isDead() && squad->getId() == id)
            return squad.get();
    for (const std::unique_ptr<Squad>& squad : reserveSquads)
        if (squad->getId() == id)
            return squad.get();
    return nullptr;
}

Squad* SquadManager::squadAt(int x, int y, int team, bool visibleOnly) const
{
    for (const std::unique_ptr<Squad>& squad : squads)
    {
        if (squad->isDead() || squad->getGridX() != x || squad->getGridY() != y)
            continue;
        if (!visibleOnly || squad->isViewBy(teamRelationIndex(team)))
            return squad.get();
        // MoveRange asks with visibleOnly, so a hidden squad's cell counts as open there, while
        // moveAlongPath asks without it and is blocked by the same squad.
        return nullptr;
    }
    for (const std::unique_ptr<Squad>& squad : reserveSquads)
        if (squad->getGridX() == x && squad->getGridY() == y)
            return squad.get();
    return nullptr;
}

int SquadManager::getTeamSquadLeft(int team) const
{
    int left = 0;
    // Only the map's squads are counted, so a team whose squads all wait in reserve has 0 left.
    for (const std::unique_ptr<Squad>& squad : squads)
        if (!squad->isDead() && squad->getTeam() == team)
            ++left;
    return left;
}

bool SquadManager::allReservePlaced() const
{
    for (const std::unique_ptr<Squad>& squad : reserveSquads)
        if (squad->getGridX() < 0)
            return false;
    return true;
}

void SquadManager::commitReserve()
{
    while (!reserveSquads.empty())
    {
        // Ownership moves to `squads`; once the loop ends, the reserve is empty and find and
        // squadAt reach these squads only through `squads`.
        squads.push_back(std::move(reserveSquads.back()));
        reserveSquads.pop_back();
    }
}

void SquadManager::clear()
{
    // Links added by a trigger or a refused order would otherwise replay this battle's squads in the next;
    // they go while the squads and their models still exist.
    delete takeChain();
    while (!reserveSquads.empty())
        reserveSquads.pop_back();
    while (!squads.empty())
        squads.pop_back();
}

void SquadManager::appendCutScene(CutScene* scene)
{
    if (scene == nullptr)
        return;
    // An empty chain has both pointers null, so the first link becomes the head; after that, each
    // link is hung on the old tail.
    if (chainHead == nullptr)
        chainHead = scene;
    else
        chainTail->setNext(scene);
    // A whole chain may come (one taken earlier): the tail is its last link, not its head.
    chainTail = scene->last();
}

CutScene* SquadManager::takeChain()
{
    CutScene* head = chainHead;
    // Both pointers are reset, so the next append starts a new chain instead of extending one the
    // caller now owns.
    chainHead = nullptr;
    chainTail = nullptr;
    return head;
}

void SquadManager::moveAlongPath(Squad* squad, std::vector<int> path, unsigned int& flags, unsigned int& steps)
{
    // steps counts from zero on every call, including an early return for a null squad.
    steps = 0;
    if (squad == nullptr)
        return;
    const BattleMap& map = BattleMap::getSingleton();
    DataLib& data = DataLib::getSingleton();
    const std::string& record = squad->getDataPath();
    // A step needs both its x and its y: a path of 5 ints gives two steps, and the odd trailing
    // value is never read.
    while ((steps + 1) * 2 <= path.size())
    {
        // The check comes before each step, so flags already set by the previous spot end the walk
        // on the cell just entered.
        if ((flags & (MoveFlags::SpottedEnemy | MoveFlags::Revealed)) != 0)
            return;
        const int x = path[steps * 2];
        const int y = path[steps * 2 + 1];
        const int fromX = squad->getGridX();
        const int fromY = squad->getGridY();
        // Each step is measured from the squad's current cell, not from the previous path entry.
        if (distance(fromX, fromY, x, y) != 1 || x < 0 || !map.isPassable(x, y) ||
            squadAt(x, y, squad->getTeam(), false) != nullptr)
        {
            flags |= MoveFlags::Blocked;
            return;
        }
        const float apLeft = squad->getActionPoint();
        const float cost = map.getStepCost(x, y, squad->isMounted());
        // Equal cost is allowed: with 3 AP left, a cost-3 step is taken and leaves 0.
        if (cost > apLeft)
        {
            flags |= MoveFlags::Blocked;
            return;
        }
        squad->setPosition(x, y);
        // AP is written to the data record, which getActionPoint reads on the next step.
        data.setFloat(record + "/ActionPoint", apLeft - cost, true);
        // Facing is set before spot because sight is measured along the mover's direction.
        squad->setDirection(stepDirection(fromX, fromY, x, y));
        spot(*squad, x, y, flags);
        ++steps;
    }
}

void SquadManager::spot(Squad& mover, int x, int y, unsigned int& flags)
{
    const RelationSlot side = teamRelationIndex(mover.getTeam());
    const Direction facing = mover.getDirection();
    CutSceneFactory* scenes = CutSceneFactory::getCurrent();
    for (const std::unique_ptr<Squad>& other : squads)
    {
        // A fallen squad is no news: spotting it would stop the walk and show a model that is gone.
        if (other->isDead() || teamRelationIndex(other->getTeam()) == side)
            continue;
        const int d = distance(x, y, other->getGridX(), other->getGridY());
        const RelationSlot otherSide = teamRelationIndex(other->getTeam());
        // This direction of sight covers the mover's side finding an enemy hidden from it.
        if (!other->isViewBy(side))
        {
            // Both ranges use the mover's facing, even for the other squad's sight.
            if (d <= sightRange(mover, *other, facing))
            {
                other->setViewBy(mover.getTeam());
                flags |= MoveFlags::SpottedEnemy;
                // Only the player's side gets a scene for a squad it spots; other sides reveal
                // silently.
                if (side == RelationSlot::Player && scenes != nullptr)
                    appendCutScene(scenes->makeSquadState(*other, 0, "none", 1));
            }
        }
        if (!mover.isViewBy(otherSide))
        {
            if (d <= sightRange(*other, mover, facing))
            {
                mover.setViewBy(other->getTeam());
                mover.setAmbushBy(other->getTeam());
                // A player squad is still marked seen and ambushed, but its walk goes on; only
                // other sides stop with Revealed.
                if (side != RelationSlot::Player)
                {
                    flags |= MoveFlags::Revealed;
                    if (scenes != nullptr)
                        appendCutScene(scenes->makeSquadState(mover, 0, "none", 1));
                }
            }
        }
    }
}

CutScene* SquadManager::useSkill(Squad* caster, Squad* target, const std::string& skillId)
{
    if (caster == nullptr || target == nullptr)
        return nullptr;
    DataLib& data = DataLib::getSingleton();
    const std::string skill = OrderRules::skillPath(skillId);
    const std::string entry = caster->getDataPath() + "/SkillTable/" + skillId;
    OrderRules::SkillCost cost;
    if (!OrderRules::skillCost(*caster, skillId, cost))
        return nullptr;
    const int apType = cost.apType;
    const float apLeft = cost.apLeft;
    const float total = cost.total;
    int type = 0;
    data.getInt(skill + "/Type", type);
    // These skill types are refused before the range is even checked.
    if (type == 0 || type == 5 || type == 6)
        return nullptr;
    int maxRange = 0;
    int minRange = 0;
    if (!OrderRules::skillRange(*caster, skillId, type, minRange, maxRange))
        return nullptr;
    const int d = distance(caster->getGridX(), caster->getGridY(), target->getGridX(), target->getGridY());
    // The range is inclusive at both ends: with min 2 and max 4, distance 1 is refused and 4 is
    // allowed.
    if (d > maxRange || d < minRange)
        return nullptr;

    std::string script;
    data.getString(skill + "/Script", script);
    const std::string context = entry + "/ScriptContext";
    // skillcast is reset before the script runs, so a script that never sets it leaves the skill
    // uncharged.
    data.setInt(context + "/skillcast", 0, true);
    data.setString(context + "/skillcaster", caster->getId(), true);
    data.setString(context + "/skillcasterpath", caster->getDataPath(), true);
    data.setString(context + "/skilltarget", target->getId(), true);
    data.setString(context + "/skilltargetpath", target->getDataPath(), true);
    const OrderGuard guard;
    // On failure null is returned, but links the script appended stay in the chain until the next
    // take.
    if (!ScriptSystem::getSingleton().callScriptFunction(script, "useskill", context))
        return nullptr;
    int cast = 0;
    data.getInt(context + "/skillcast", cast);
    if (cast == 1)
    {
        // The AP comes from the cost read before the script ran, so this write replaces any AP
        // change the script made.
        data.setFloat(caster->getDataPath() + "/ActionPoint", apLeft - total, true);
        // AP type 0 raises the setup surcharge and any other type the battle one, each by 2 over
        // the current value.
        if (apType == 0)
            data.setFloat(caster->getDataPath() + "/APSetup", caster->getApSurcharge(0) + 2.0f, true);
        else
            data.setFloat(caster->getDataPath() + "/APBattle", caster->getApSurcharge(apType) + 2.0f, true);
        int skillCoolDown = 0;
        data.getInt(skill + "/CoolDown", skillCoolDown);
        data.setInt(entry + "/CoolDown", skillCoolDown, true);
    }
    // The chain holds whatever the script appended, whether or not it confirmed the cast.
    return takeChain();
}

void SquadManager::resolveStrike(Squad& defender, Direction direction, bool ranged, std::size_t count,
                                 const std::function<int()>& nextRoll)
{
    CutSceneFactory* scenes = CutSceneFactory::getCurrent();
    // Figures and soldiers are counted separately: figures drive the dead-model scene, soldiers
    // the number shown.
    const int figuresBefore = defender.figureCount();
    const int soldiersBefore = defender.getUnitNumber();
    defender.takeAttacks(direction, ranged, count, nextRoll);
    const int figuresAfter = defender.figureCount();
    const int soldiersAfter = defender.getUnitNumber();
    const int model = defender.getModelId();
    if (figuresAfter < figuresBefore && scenes != nullptr)
        appendCutScene(scenes->makeSquadDead(model, figuresBefore - figuresAfter));
    // The unit-dead trigger fires even when no scene factory exists.
    if (defender.isDead())
    {
        if (scenes != nullptr)
        {
            appendCutScene(scenes->makeSquadState(defender, 0, "none", 0));
            appendCutScene(scenes->makeShowValue(model, StringTable::getSingleton().getString("SquadDead"), red[0],
                                                 red[1], red[2], red[3]));
        }
        TriggerManager::getSingleton().fireUnitDead(defender);
    }
    else if (scenes != nullptr)
        appendCutScene(scenes->makeShowValue(model, lossText(soldiersBefore - soldiersAfter), red[0], red[1], red[2],
                                             red[3]));
}

bool SquadManager::meleeCombat(Squad* attacker, Squad* target)
{
    const OrderGuard guard;
    CutSceneFactory* scenes = CutSceneFactory::getCurrent();
    const int attackerModel = attacker->getModelId();
    const int targetModel = target->getModelId();
    // Two squads on the same cell keep the attacker's facing, since no direction points between
    // them.
    const Direction dir = attacker->getGridX() == target->getGridX() && attacker->getGridY() == target->getGridY()
                              ? attacker->getDirection()
                              : directionToward(attacker->getGridX(), attacker->getGridY(), target->getGridX(),
                                                target->getGridY());
    // back is the direction the target turns to face the attacker.
    const Direction back = oppositeDirection(dir);
    if (dir != attacker->getDirection())
    {
        attacker->setDirection(dir);
        if (scenes != nullptr)
            appendCutScene(scenes->makeDirection(attackerModel, static_cast<int>(dir)));
    }
    {
        // The bonus lives until the end of the block, so it covers both strikes and is removed
        // even if a strike throws.
        const InitiativeBonus bonus(*attacker);
        if (scenes != nullptr)
        {
            appendCutScene(scenes->makeWeapen(attackerModel, 0));
            appendCutScene(scenes->makeWeapen(targetModel, 0));
            appendCutScene(scenes->makeCombatPosition(static_cast<int>(dir), attackerModel, false));
        }
        // The target's own facing is saved so it can be restored after the replayed turn.
        const Direction targetFacing = target->getDirection();
        if (scenes != nullptr)
            appendCutScene(scenes->makeDirection(targetModel, static_cast<int>(back)));

        const float attackerInitiative = attacker->getAttribute(attacker->getDirection(), ModifierAttribute::Initiative);
        const float targetInitiative = target->getAttribute(target->getDirection(), ModifierAttribute::Initiative);
        // The bonus is already applied when these are read, and a tie goes to the attacker:
        // attacker 5 + 2 = 7 against target 7 strikes first.
        const bool targetFirst = targetInitiative > attackerInitiative;
        Squad* order[2] = {attacker, target};
        if (targetFirst)
            std::swap(order[0], order[1]);
        for (Squad* striker : order)
        {
            Squad* defender = striker == attacker ? target : attacker;
            const bool strikerIsTarget = striker == target;
            if (scenes != nullptr)
                appendCutScene(scenes->makeAnimation(striker->getModelId(), striker->getType() == 0 ? 3 : 2, "Attack",
                                                     "attack.mp3", "none", false, true));
            const std::vector<int> rolls = striker->rollAttacks(false, strikerIsTarget, strikerIsTarget ? back : dir);
            if (rolls.empty())
                continue;
            // A target that strikes back hits the attacker from dir; the attacker's strike lands
            // on the target from back.
            resolveStrike(*defender, strikerIsTarget ? dir : back, false, rolls.size(), inOrder(rolls));
        }
        if (scenes != nullptr)
        {
            // A squad that died keeps its last pose; only survivors are returned to position.
            if (!attacker->isDead())
                appendCutScene(scenes->makeCombatPosition(static_cast<int>(dir), attackerModel, true));
            if (!target->isDead())
                appendCutScene(scenes->makeDirection(targetModel, static_cast<int>(targetFacing)));
        }
    }
    return true;
}

bool SquadManager::rangedAttack(Squad* attacker, Squad* target)
{
    const OrderGuard guard;
    // Weapon 1 is shown for the volley, where melee shows weapon 0.
    if (CutSceneFactory* scenes = CutSceneFactory::getCurrent())
        appendCutScene(scenes->makeWeapen(attacker->getModelId(), 1));
    missile(attacker, target->getGridX(), target->getGridY(), 3, "none", "Attack", "Ranged.mp3", 0, "NoMesh", "none",
            "none");
    const std::vector<int> rolls = attacker->rollAttacks(true, false, attacker->getDirection());
    if (rolls.empty())
        return false;
    // The hit is taken on the target's own facing, not on the direction the missile came from.
    resolveStrike(*target, target->getDirection(), true, rolls.size(), inOrder(rolls));
    return true;
}

bool SquadManager::magicAttack(int count, Squad* target, float power)
{
    if (count < 1)
        return false;
    const OrderGuard guard;
    // Each die is cast as the target takes it, so a spell stops casting once the target is wiped out.
    const auto cast = [power] { return IntRange::truncated(static_cast<float>(Squad::rollDie()) + power); };
    // The count is capped before conversion, and resolveStrike draws the dice one by one through
    // cast.
    resolveStrike(*target, target->getDirection(), true, static_cast<std::size_t>(std::min(count, Squad::MaxRolls)),
                  cast);
    return true;
}

void SquadManager::missile(Squad* shooter, int x, int y, int figures, const std::string& particle,
                           const std::string& animation, const std::string& sound, int mode,
                           const std::string& projectile, const std::string& impact, const std::string& impactSound)
{
    CutSceneFactory* scenes = CutSceneFactory::getCurrent();
    const int model = shooter->getModelId();
    // The shooter turns only when it aims at another cell; a shot at its own cell keeps its
    // facing.
    if (x != shooter->getGridX() || y != shooter->getGridY())
    {
        const Direction dir = directionToward(shooter->getGridX(), shooter->getGridY(), x, y);
        if (dir != shooter->getDirection())
        {
            shooter->setDirection(dir);
            if (scenes != nullptr)
                appendCutScene(scenes->makeDirection(model, static_cast<int>(dir)));
        }
    }
    // Without a scene there is nothing to replay, and no figure to shoot from.
    if (scenes == nullptr)
        return;
    appendCutScene(scenes->makeAnimation(model, figures, animation, sound, particle, false, true));
    // The volley is appended even when no figure shoots, and the chain owns it from then on.
    auto* volley = new CombineCutScene();
    const CutSceneFactory::Point centre = scenes->cellCentre(x, y);
    bool hasLeader = false;
    CutSceneFactory::Point leader;
    std::vector<CutSceneFactory::Point> soldiers;
    const auto shoot = [&](CutSceneFactory::Point from) {
        // Each shot starts 4 units above the figure.
        from.y += 4.0f;
        // Each offset is 0 to 23, so a shot lands between 12 units before and 11 units past the
        // cell centre on each axis.
        const int r1 = std::rand() % 24;
        const int r2 = std::rand() % 24;
        CutSceneFactory::Point to;
        to.x = centre.x - 12.0f + static_cast<float>(r2);
        to.z = centre.z - 12.0f + static_cast<float>(r1);
        CutScene* flight = scenes->makeRanged(from, to, projectile, mode);
        CutScene* landing = impact == "none" ? nullptr : scenes->makeMapParticle(to, 1.0f, impact, impactSound);
        // When there is no flight, the impact alone takes the flight's place in the volley.
        if (flight == nullptr)
            flight = landing;
        else if (landing != nullptr)
            flight->setNext(landing);
        volley->addChild(flight);
    };
    // Figure positions come from the model; if none are returned, the volley stays empty.
    if (scenes->getFigurePositions(model, hasLeader, leader, soldiers))
    {
        // A squad whose leader fell shoots from its soldiers alone.
        if ((figures & 1) != 0 && hasLeader)
            shoot(leader);
        if ((figures & 2) != 0)
            for (const CutSceneFactory::Point& soldier : soldiers)
                shoot(soldier);
    }
    appendCutScene(volley);
}
