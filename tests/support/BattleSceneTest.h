#pragma once

#include "battle/map/BattleMap.h"
#include "battle/squads/SquadDataManager.h"
#include "battle_scene/terrain/CameraController.h"
#include "battle_scene/terrain/Terrain.h"
#include "gui/InputControl.h"
#include "platform/ParticleSystemManager.h"
#include "support/GameShellTest.h"

#include <memory>
#include <string>
#include <vector>

/// GameShellTest with the battle scene's managers on the shared engine: Core is never started, so its
/// root, scene manager, camera "PlayerCam" (its lens as the game sets it), render window and input
/// routing are the environment's (new scene objects get the query flags 0, as in the game), and a particle
/// manager is made on the root; then the battle map, the
/// squad records, the terrain and the camera controller, as the start-up makes them. TearDown removes the terrain's scene and
/// hands the engine back before Core is destroyed (Core shuts down any root it holds).
///
/// The data store holds the passability tables the grid reads (ground types 0 to 3 and every terrain type
/// but water passable) and a story faction. Maps are written into the map folder "..\Media\Map\" of the
/// test's scratch folder and loaded through the game's map loader.
class BattleSceneTest : public GameShellTest
{
protected:
    explicit BattleSceneTest(std::string scratchName) : GameShellTest(std::move(scratchName)) {}

    void SetUp() override;
    void TearDown() override;

    /// A map file's text: rows of the map given as terrain letters and ground letters (one string each per
    /// row, both N long), and the inner XML of "MapObject" and "MapEffect".
    static std::string mapText(const std::vector<std::string>& terrainRows, const std::vector<std::string>& groundRows,
                               const std::string& objects = std::string(), const std::string& effects = std::string());
    /// Writes a map file into the map folder.
    void writeMap(const std::string& name, const std::string& text);

    /// The battlefield most tests stand on, 16 x 16 cells: a plateau (x 2 .. 6, y 1 .. 4) with a ramp of two
    /// cells (3, 5) and (4, 5) down its south side, a pond (x 10 .. 13, y 3 .. 6), a fir on (8, 9), a boulder
    /// on (12, 10) and a spark effect on (5, 10); grass, scree on the plateau, woodland round the pond and
    /// dirt paths. Written and loaded (map, then map objects) through the game's loader.
    bool loadBattlefield();
    static const std::vector<std::string>& battlefieldTerrain();
    static const std::vector<std::string>& battlefieldGround();

    /// The game's own sample map, with the game's tables merged into StaticData as the start-up does, loaded
    /// through the loader (map, then map objects).
    static constexpr const char* SampleMap = "BeaconHill.map";
    bool loadSampleMap();

    /// Renders frames of the whole scene (shadow map, reflection, window).
    void renderFrames(int count = 2);
    /// A picture of the window, written beside the test program as battle_<name>.png.
    std::string screenshot(const std::string& name);

    std::unique_ptr<InputControl> input;
    std::unique_ptr<platform::ParticleSystemManager> particles;
    std::unique_ptr<SquadDataManager> squadData;
    std::unique_ptr<BattleMap> battleMap;
    std::unique_ptr<Terrain> terrain;
    std::unique_ptr<CameraController> cameraController;
};
