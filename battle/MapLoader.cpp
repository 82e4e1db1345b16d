/*
 * Moves a battle map and its squads into the DataLib store, and from there into the scene and the
 * squad manager. LoadBattleMap clears the battle's records, then writes the map's texts, cells,
 * objects, particles, areas, teams and map squads, asking the current MapScene to draw the terrain
 * once the cells and objects are written. RebuildBattleMap takes the size from a saved store
 * instead. LoadMapObjects reads the object and particle records back and hands them to the scene,
 * LoadBattleSquads builds a Squad and a model for each squad record, and StartBattleScript sets
 * the turn counters and runs the map script. Each step reads what the earlier ones wrote, so they
 * run in the order MapLoader.h gives.
 */
#include "battle/MapLoader.h"

#include "battle/map/BattleMap.h"
#include "battle/map/MapFile.h"
#include "battle/MapScene.h"
#include "battle/orders/SquadManager.h"
#include "battle/squads/Squad.h"
#include "battle/squads/SquadDataManager.h"
#include "battle/SquadScene.h"
#include "core/DataLib.h"
#include "core/GameLog.h"
#include "core/ScriptSystem.h"
#include "core/SoundSystem.h"
#include "core/StringTable.h"

#include <memory>
#include <vector>

namespace
{
    // The roots of every path the loader writes or reads. objectInfo and particleInfo hold one
    // child record per map object or particle, and placementsOf later lists those children back.
    const std::string battleData = "GameData/BattleData";
    const std::string mapData = battleData + "/MapData/";
    const std::string objectInfo = mapData + "MapObjModleInfo";
    const std::string particleInfo = mapData + "MapParticleInfo";
    // The team number is appended to this path, so team 2's record is ".../Team/Team2".
    const std::string teamPath = "GameData/BattleData/Team/Team";
    const std::string battleList = SquadDataManager::BattleList;

    // The cell (x and y) where the player's squads of a new battle wait to be deployed.
    constexpr int ReserveCell = -10;

    // Squads other than the line infantry (type 0) enter a battle spread out.
    constexpr int lineFormation = 0;
    constexpr int looseFormation = 2;

    // Reads Type from the squad's record in the store, so the record must already exist. Type 0
    // gives formation 0; any other Type, 3 for example, gives 2.
    int entryFormation(DataLib& data, const std::string& record)
    {
        int type = 0;
        data.getInt(record + "/Type", type);
        return type != 0 ? looseFormation : lineFormation;
    }

    // The dead flag is not saved, and a story squad may come without soldiers: a squad that has none when it is
    // loaded is dead from the start, in a continued battle and a new one alike, so that no side counts it.
    void markDeadWhenEmpty(Squad& squad)
    {
        if (squad.getUnitNumber() <= 0)
            squad.markDead();
    }

    // A map object or map particle as its record holds it: what to place (a mesh, a particle template) and where.
    struct Placement
    {
        // The full path of the child record; LoadMapObjects appends "/Index" to it.
        std::string record;
        std::string what;
        int gridX = 0;
        int gridY = 0;
    };

    // Returns one Placement per child of list, in the order childNames gives them. whatKey names
    // the field that holds what to place: "Mesh" for objects, "Script" for particles.
    std::vector<Placement> placementsOf(const std::string& list, const char* whatKey)
    {
        DataLib& data = DataLib::getSingleton();
        std::vector<Placement> placements;
        for (const std::string& name : data.childNames(list))
        {
            Placement placement;
            placement.record = list + "/" + name;
            data.getString(placement.record + "/" + whatKey, placement.what);
            data.getInt(placement.record + "/GridX", placement.gridX);
            data.getInt(placement.record + "/GridY", placement.gridY);
            placements.push_back(std::move(placement));
        }
        return placements;
    }

    void writeCells(DataLib& data, const MapFile& map)
    {
        // One path buffer for every cell: a large map has thousands, and the store's writes are the only cost
        // that should count.
        const std::string prefix = BattleMap::cellPath(0);
        // cellPath(0) ends in the digit 0, so dropping that last character leaves the prefix that
        // every cell index is appended to. Cell (x, y) is index y * size + x: on a map of size 64,
        // cell (3, 2) is 131.
        const size_t prefixLength = prefix.size() - 1;
        std::string path = prefix;
        for (int y = 0; y < map.size; ++y)
            for (int x = 0; x < map.size; ++x)
            {
                // Cuts the path back to the bare prefix for each cell, because the previous pass
                // left its cell number and a field name on it.
                path.resize(prefixLength);
                path += std::to_string(y * map.size + x);
                const size_t cellLength = path.size();
                const int terrain = map.terrainType(x, y);
                // A negative terrain or ground type is not written, so that cell has no field of
                // that name.
                if (terrain >= 0)
                    data.setInt(path.append("/TerrainType"), terrain, true);
                const int ground = map.groundType(x, y);
                if (ground >= 0)
                {
                    // Removes the "/TerrainType" suffix, if it was added. cellLength is the length
                    // of the path up to the cell number.
                    path.resize(cellLength);
                    data.setInt(path.append("/GroundType"), ground, true);
                }
            }
    }

    // Each object gets a record under objectInfo named by its module id. Its cell gets two fields
    // that link the cell to that record, so two objects with the same module id write to the same
    // record. Particle effects are keyed by their name instead.
    void writeObjects(DataLib& data, const MapFile& map)
    {
        for (const MapFile::ObjectEntry& object : map.objects)
        {
            const std::string record = objectInfo + "/" + object.moduleId;
            data.setInt(record + "/GridX", object.gridX, true);
            data.setInt(record + "/GridY", object.gridY, true);
            data.setString(record + "/Mesh", object.mesh, true);
            const std::string cell = BattleMap::cellPath(object.gridY * map.size + object.gridX);
            data.setString(cell + "/MapObjType", object.type, true);
            data.setString(cell + "/MapObjType/MapObjModuleId", object.moduleId, true);
        }
        for (const MapFile::EffectEntry& effect : map.effects)
        {
            const std::string record = particleInfo + "/" + effect.name;
            data.setInt(record + "/GridX", effect.gridX, true);
            data.setInt(record + "/GridY", effect.gridY, true);
            data.setString(record + "/Script", effect.particle, true);
        }
    }

    // map.teams holds teams 2 to 4 in order, so team 2 reads entry 0 and team 4 reads entry 2. A
    // team whose faction is "none" gets only a FactionId. Team 1 is the player: its faction comes
    // from the story data, not from the map.
    void writeTeams(DataLib& data, const MapFile& map)
    {
        for (int team = 2; team <= 4; ++team)
        {
            const MapFile::TeamEntry& entry = map.teams[team - 2];
            const std::string record = teamPath + std::to_string(team);
            data.setString(record + "/FactionId", entry.faction, true);
            if (entry.faction != "none")
                data.setString(record + "/Relation", entry.relation, true);
        }
        std::string faction;
        data.getString("GameData/StoryData/Faction", faction);
        data.setString(teamPath + "1/FactionId", faction, true);
        data.setString(teamPath + "1/Relation", std::string("player"), true);
    }

    // The record fields are written only after addSquad succeeds. entryFormation reads Type from
    // that record, so it must run after addSquad. A squad that addSquad refuses is logged and
    // skipped, and the rest still load. CreateType 1 marks a map squad; LoadBattleSquads writes 0
    // for the player's squads.
    void writeSquads(DataLib& data, const MapFile& map, const std::string& file)
    {
        SquadDataManager& squads = SquadDataManager::getSingleton();
        for (const MapFile::SquadEntry& squad : map.squads)
        {
            if (!squads.addSquad(squad.id, squad.templateId, battleList))
            {
                GameLog::critical("Map " + file + ": the squad " + squad.id + " of " + squad.team +
                                  " cannot be made; left out");
                continue;
            }
            const std::string record = battleList + "/" + squad.id;
            const int formation = entryFormation(data, record);
            data.setInt(record + "/GridX", squad.gridX, true);
            data.setInt(record + "/GridY", squad.gridY, true);
            data.setInt(record + "/UnitNumber", squad.unitNumber, true);
            data.setInt(record + "/WoundNum", 0, true);
            data.setInt(record + "/Direction", squad.direction, true);
            data.setInt(record + "/Formation", formation, true);
            data.setString(record + "/TeamId", squad.team, true);
            data.setInt(record + "/CreateType", 1, true);
            data.setFloat(record + "/ActionPoint", 0.0f, true);
        }
    }
}

// Returns false when the file cannot be read, before anything is removed. It also returns false
// when the scene cannot draw the map, by which time the old records are gone and the map part has
// been written.
bool LoadBattleMap(const std::string& fileName)
{
    MapFile map;
    if (!map.read(fileName))
        return false;

    DataLib& data = DataLib::getSingleton();
    // A new battle starts from nothing. Only the story clears the battle's records on its way in, and a script
    // may start the next battle from inside this one: its squads, triggers, cells and counters must not carry
    // over, nor its squad ids keep the player's squads out.
    data.remove(battleData);
    // MapName stores the translated text of nameKey, while MapInfo stores the key itself.
    data.setString(mapData + "MapName", StringTable::getSingleton().getString(map.nameKey), true);
    data.setString(mapData + "MapScript", map.script, true);
    data.setString(mapData + "MapInfo", map.infoKey, true);
    data.setString(mapData + "MapLoadBG", map.loadBackground, true);
    // The size goes to BattleMap before writeCells runs. It also goes to the store, so that
    // RebuildBattleMap can read it back from a save.
    BattleMap::getSingleton().size = map.size;
    data.setInt(mapData + "MapSize", map.size, true);
    writeCells(data, map);
    writeObjects(data, map);

    // The terrain is drawn from the cells now, before the rest of the file is read; a map it cannot draw
    // cannot be fought on.
    if (MapScene* scene = MapScene::getCurrent())
        if (!scene->build())
            return false;

    for (const MapFile::AreaEntry& cell : map.areaCells)
    {
        // Each area cell becomes a record under Area/<area>/CoordList/<name>.
        const std::string record = mapData + "Area/" + cell.area + "/CoordList/" + cell.name;
        data.setInt(record + "/X", cell.x, true);
        data.setInt(record + "/Y", cell.y, true);
    }
    writeTeams(data, map);
    writeSquads(data, map, fileName);
    return true;
}

// Writes nothing: the saved store already holds the cells, objects and squads, so only BattleMap's
// size and the scene are set up again. A missing MapSize returns false with no log here, while a
// saved size of 0 is logged and refused.
bool RebuildBattleMap()
{
    DataLib& data = DataLib::getSingleton();
    int size = 0;
    if (!data.getInt(mapData + "MapSize", size))
        return false;
    if (size < 1 || size > BattleMap::MaxSize)
    {
        GameLog::critical("Cannot rebuild the saved battle map: its size " + std::to_string(size) + " lies outside 1 ... " +
                          std::to_string(BattleMap::MaxSize));
        return false;
    }
    BattleMap::getSingleton().size = size;

    if (MapScene* scene = MapScene::getCurrent())
        if (!scene->build())
            return false;

    std::string music;
    if (data.getString("GameData/StoryData/MusicName", music))
        SoundSystem::getSingleton().playMusic(music, true, 2000);
    return true;
}

void LoadMapObjects()
{
    // Without a scene this returns at once, and no Index is written.
    MapScene* scene = MapScene::getCurrent();
    if (scene == nullptr)
        return;
    DataLib& data = DataLib::getSingleton();
    for (const Placement& object : placementsOf(objectInfo, "Mesh"))
        data.setInt(object.record + "/Index", scene->addMapObject(object.gridX, object.gridY, object.what), true);
    for (const Placement& particle : placementsOf(particleInfo, "Script"))
        data.setInt(particle.record + "/Index", scene->addMapParticle(particle.gridX, particle.gridY, particle.what),
                    true);
}

// Each child of listPath becomes a Squad at its recorded cell and is pushed onto the manager's
// squads. Its model id comes from nextModelId: starting at 7, three records get 7, 8 and 9 and
// leave the counter at 10. The model id is also written to the record's Grapid.
void LoadSquadList(const std::string& listPath)
{
    DataLib& data = DataLib::getSingleton();
    for (const std::string& id : data.childNames(listPath))
    {
        const std::string record = listPath + "/" + id;
        int gridX = 0;
        int gridY = 0;
        int direction = 0;
        int formation = 0;
        data.getInt(record + "/GridX", gridX);
        data.getInt(record + "/GridY", gridY);
        data.getInt(record + "/Direction", direction);
        data.getInt(record + "/Formation", formation);
        SquadManager& manager = SquadManager::getSingleton();
        const int modelId = manager.nextModelId;
        manager.squads.push_back(std::make_unique<Squad>(id, modelId, gridX, gridY));
        Squad& squad = *manager.squads.back();
        // Death is settled before the model is made, so the visibility test below already sees it.
        markDeadWhenEmpty(squad);
        if (SquadScene* scene = SquadScene::getCurrent())
        {
            scene->addSquadModel(id, record, modelId, gridX, gridY, direction, formation, squad.figureCount());
            // The model is hidden when the squad is dead or not seen by team 1's side.
            if (squad.isDead() || !squad.isViewBy(teamRelationIndex(1)))
                scene->showSquadModel(modelId, false);
            scene->arrangeSquadModel(modelId, formation, direction);
        }
        data.setInt(record + "/Grapid", modelId, true);
        manager.nextModelId += 1;
    }
}

// The battle list is loaded before the player's records are copied into it. In the other order,
// LoadSquadList would also build the player's squads at their copied positions, and they would
// then be added a second time below.
void LoadBattleSquads(bool isNew)
{
    LoadSquadList(battleList);
    if (!isNew)
        return;

    DataLib& data = DataLib::getSingleton();
    const std::string enabled = SquadDataManager::EnabledList;
    for (const std::string& id : data.childNames(enabled))
    {
        const std::string record = battleList + "/" + id;
        // The map's squads are already in the battle list, so a player squad with the same id is
        // refused rather than allowed to overwrite the map's record.
        if (data.getElement(record, false) != nullptr)
        {
            GameLog::critical("The player's squad " + id + " has the id of a squad of the map; it stays out of the battle");
            continue;
        }
        // The story record is copied whole, and then the battle fields are overwritten: team 1,
        // the model id, CreateType 0, direction 0, the entry formation from its Type, and zero
        // action points and wounds.
        data.copy(enabled + "/" + id, record, true);
        const int formation = entryFormation(data, record);
        data.setString(record + "/TeamId", std::string("Team1"), true);
        SquadManager& manager = SquadManager::getSingleton();
        const int modelId = manager.nextModelId;
        data.setInt(record + "/Grapid", modelId, true);
        data.setInt(record + "/CreateType", 0, true);
        data.setInt(record + "/Direction", 0, true);
        data.setInt(record + "/Formation", formation, true);
        data.setFloat(record + "/ActionPoint", 0.0f, true);
        data.setInt(record + "/WoundNum", 0, true);
        // Off the map until deployment places it. A dead squad has nobody to deploy: it stays off the map among
        // the battle's squads.
        auto reserve = std::make_unique<Squad>(id, modelId, ReserveCell, ReserveCell);
        Squad& squad = *reserve;
        markDeadWhenEmpty(squad);
        (squad.isDead() ? manager.squads : manager.reserveSquads).push_back(std::move(reserve));
        if (SquadScene* scene = SquadScene::getCurrent())
        {
            scene->addSquadModel(id, record, modelId, ReserveCell, ReserveCell, 0, 0, squad.figureCount());
            if (squad.isDead())
                scene->showSquadModel(modelId, false);
            scene->arrangeSquadModel(modelId, formation, 0);
        }
        manager.nextModelId += 1;
    }
}

// Sets the turn counter to 0 and the current team to 4 in the store. It then calls the map
// script's initmap with the context path under MapScript; a map with no MapScript record runs no
// script.
void StartBattleScript()
{
    DataLib& data = DataLib::getSingleton();
    data.setInt("GameData/BattleData/BattleState/Ture", 0, true);
    data.setInt("GameData/BattleData/BattleState/CurTeam", 4, true);
    std::string script;
    if (data.getString(mapData + "MapScript", script))
        ScriptSystem::getSingleton().callScriptFunction(script, "initmap", mapData + "MapScript/ScriptContext");
}
