/*
 * Lends the shared environment's engine to the core and builds the battle scene's objects on it,
 * then hands everything back in reverse. SetUp runs the base setup first, then wires input and
 * particles, fills passability entries and creates the battle map before the terrain that is built
 * on it. Maps are made as text by mapText, written under the scratch folder by writeMap and loaded
 * through the game's loader, map first and objects after.
 */
#include "support/BattleSceneTest.h"

#include "battle/MapLoader.h"
#include "battle_scene/terrain/CameraGeometry.h"
#include "support/TestPaths.h"

#include <Ogre.h>

#include <filesystem>
#include <fstream>

void BattleSceneTest::SetUp()
{
    GameShellTest::SetUp();
    GuiTestEnvironment& e = env();
    core->root = e.root;
    core->sceneManager = e.sceneManager;
    core->camera = e.camera;
    core->renderWindow = e.window;
    // The camera takes its field of view and clip distances from CameraGeometry's constants rather
    // than the environment's own settings.
    e.camera->setFOVy(Ogre::Degree(CameraGeometry::FieldOfViewYDegrees));
    e.camera->setNearClipDistance(CameraGeometry::NearClip);
    e.camera->setFarClipDistance(CameraGeometry::FarClip);
    // As the start-up does: only what asks for it is hit by scene queries.
    Ogre::MovableObject::setDefaultQueryFlags(0);
    input = std::make_unique<InputControl>();
    input->setGUISystem(&gui());
    // Core gets a plain pointer while input owns the object, so TearDown clears core->inputControl
    // before input is reset.
    core->inputControl = input.get();
    particles = std::make_unique<platform::ParticleSystemManager>(*e.root);

    for (int ground = 0; ground < 4; ++ground)
        data->setInt("StaticData/GroundData/Ground" + std::to_string(ground) + "/GroundModifier/Passable", 1, true);
    for (int terrainType = 0; terrainType < 5; ++terrainType)
        data->setInt("StaticData/TerrainData/Terrain" + std::to_string(terrainType) + "/GroundModifier/Passable",
                     terrainType == 0 ? 0 : 1, true);
    data->setString("GameData/StoryData/Faction", std::string("Kestrel"), true);

    squadData = std::make_unique<SquadDataManager>();
    battleMap = std::make_unique<BattleMap>();
    // The terrain is made on battleMap, so TearDown resets battleMap only after the terrain.
    terrain = std::make_unique<Terrain>(*battleMap);
    cameraController = std::make_unique<CameraController>();
}

void BattleSceneTest::TearDown()
{
    // The terrain's scene is removed while the scene manager is still at hand; terrain is null
    // when SetUp did not get that far.
    if (terrain)
        terrain->destroyScene();
    cameraController.reset();
    terrain.reset();
    battleMap.reset();
    squadData.reset();
    particles.reset();
    // The scene manager is shared, so the sky box is turned off to keep the next test from
    // starting with it.
    env().sceneManager->setSkyBox(false, "");
    core->root = nullptr;
    core->sceneManager = nullptr;
    core->camera = nullptr;
    core->renderWindow = nullptr;
    core->inputControl = nullptr;
    input.reset();
    GameShellTest::TearDown();
}

std::string BattleSceneTest::mapText(const std::vector<std::string>& terrainRows,
                                     const std::vector<std::string>& groundRows, const std::string& objects,
                                     const std::string& effects)
{
    // Each cell adds its terrain letter, then its ground letter, row by row: rows "lh" and "gs"
    // give "lghs". groundRows must have at least the rows and lengths of terrainRows, since it is
    // indexed without checks.
    std::string cells;
    for (std::size_t y = 0; y < terrainRows.size(); ++y)
        for (std::size_t x = 0; x < terrainRows[y].size(); ++x)
        {
            cells += terrainRows[y][x];
            cells += groundRows[y][x];
        }
    // MapSize is the number of rows, so the rows are taken as a square. Every map gets the same
    // two-cell deploy area, (1, 12) and (2, 12), three teams without a faction, and no squads.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
           "<MapName>map_test</MapName>\n<MapScript>test_map.lua</MapScript>\n<MapInfo>map_test_info</MapInfo>\n"
           "<MapLoadBG>load_test.jpg</MapLoadBG>\n<MapSize>" +
           std::to_string(terrainRows.size()) + "</MapSize>\n<MapData>" + cells + "</MapData>\n<MapObject>" + objects +
           "</MapObject>\n<MapEffect>" + effects +
           "</MapEffect>\n<MapArea><DeployArea><c0 X=\"1\" Y=\"12\" /><c1 X=\"2\" Y=\"12\" /></DeployArea></MapArea>\n"
           "<MapTeam><Team2 TeamFaction=\"none\" /><Team3 TeamFaction=\"none\" /><Team4 TeamFaction=\"none\" />"
           "</MapTeam>\n<MapSquad />\n";
}

void BattleSceneTest::writeMap(const std::string& name, const std::string& text)
{
    // The folder is made when missing, and an existing file of that name is overwritten.
    const std::filesystem::path path = std::filesystem::path(scratch) / "media" / "Map" / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

const std::vector<std::string>& BattleSceneTest::battlefieldTerrain()
{
    // The row index is y and the character index is x; each of the 16 rows holds 16 letters.
    static const std::vector<std::string> rows = {
        "llllllllllllllll", //  0
        "llhhhhhlllllllll", //  1
        "llhhhhhlllllllll", //  2
        "llhhhhhllllwwlll", //  3
        "llhhhhhlllwwwwll", //  4
        "lllrrlllllwwwwll", //  5
        "llllllllllwwwlll", //  6
        "llllllllllllllll", //  7
        "llllllllllllllll", //  8
        "llllllllllllllll", //  9
        "llllllllllllllll", // 10
        "llllllllllllllll", // 11
        "llllllllllllllll", // 12
        "llllllllllllllll", // 13
        "llllllllllllllll", // 14
        "llllllllllllllll", // 15
    };
    return rows;
}

const std::vector<std::string>& BattleSceneTest::battlefieldGround()
{
    static const std::vector<std::string> rows = {
        "gggggggggggggggg", //  0
        "ggsssssggggggggg", //  1
        "ggsssssggggwwggg", //  2
        "ggsssssgggwwwwwg", //  3
        "ggsssssgggwwwwwg", //  4
        "gggddggggwwwwwwg", //  5
        "gggddggggwwwwwwg", //  6
        "ggggddgggwwwwwgg", //  7
        "gggggdddgggggggg", //  8
        "ggggggddddgggggg", //  9
        "gggggggggddddggg", // 10
        "gggggggggggdddgg", // 11
        "gggggggggggggddd", // 12
        "gggggggggggggggg", // 13
        "gggggggggggggggg", // 14
        "gggggggggggggggg", // 15
    };
    return rows;
}

bool BattleSceneTest::loadBattlefield()
{
    writeMap("battlefield.map",
             mapText(battlefieldTerrain(), battlefieldGround(),
                     R"(<Fir1 GridX="8" GridY="9" Mesh="Fir.mesh" Type="Tree" />)"
                     R"(<Stone1 GridX="12" GridY="10" Mesh="Boulder.mesh" Type="Rock" />)",
                     R"(<Sparks GridX="5" GridY="10" Type="Effect/Flare" />)"));
    // A map that fails to load leaves the map objects unloaded.
    if (!LoadBattleMap("battlefield.map"))
        return false;
    LoadMapObjects();
    return true;
}

bool BattleSceneTest::loadSampleMap()
{
    const std::string media = testpaths::gameDir() + "/media/";
    // The two tables are loaded in this order, and the first one that fails ends the call before
    // any map is copied.
    for (const char* file : {"data/datafile.xml", "lang/chinese/datafile.xml"})
        if (!data->load(DataLib::StaticData, media + file, true))
            return false;
    const std::filesystem::path folder = std::filesystem::path(scratch) / "media" / "Map";
    std::filesystem::create_directories(folder);
    // Overwriting lets the copy succeed when the scratch folder already holds the map.
    std::filesystem::copy_file(media + "Map/" + SampleMap, folder / SampleMap,
                               std::filesystem::copy_options::overwrite_existing);
    if (!LoadBattleMap(SampleMap))
        return false;
    LoadMapObjects();
    return true;
}

void BattleSceneTest::renderFrames(int count)
{
    for (int i = 0; i < count; ++i)
        env().root->renderOneFrame(1.0f / 60.0f);
}

std::string BattleSceneTest::screenshot(const std::string& name)
{
    const std::string path = testpaths::testBinaryDir() + "/battle_" + name + ".png";
    renderFrames(2);
    env().window->writeContentsToFile(path);
    return path;
}
