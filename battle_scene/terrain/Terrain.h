#pragma once

#include "battle/MapScene.h"
#include "battle_scene/terrain/CellTypeGrid.h"
#include "battle_scene/terrain/DepthMapSchemeListener.h"
#include "core/VxSingleton.h"

#include <OgreMesh.h>
#include <OgrePlane.h>
#include <OgreRenderTargetListener.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class BattleMap;
class RayPicker;
struct TerrainParticle;
struct TerrainPiece;

/// The battlefield of the current battle map, and the two questions asked of it: how high the ground is at
/// a world point, and which cell lies under a window position.
///
/// One scene per battle: a sky box and the light; the ground, one mesh "TerrianMesh" of (N + 13)^2 tiles
/// that reaches 6.5 cells beyond the map on every side and blends four ground layers per tile; the cliff,
/// bank and ramp pieces over tiles where high ground or water meets other ground; water with a reflection
/// drawn every frame; a shadow map drawn every frame from the camera controller's shadow camera; the grid
/// lines over the passable cells; and the map's decorative meshes and particle effects.
///
/// Made once at start-up, when it becomes the map loader's scene; `build` makes the scene when a battle loads, `destroyScene` removes it when the
/// battle ends (and whatever part of it exists, so a battle that never got its terrain ends cleanly).
/// The ids of map objects and map particles count on over the whole run.
class Terrain : public Ogre::RenderTargetListener, public MapScene, public velkai::VxSingleton<Terrain>
{
public:
    /// The ground and its pieces are hit by picking (query flag 1); the grid lines carry flag 4.
    static const Ogre::uint32 GroundQueryFlag = 1;
    static const Ogre::uint32 GridQueryFlag = 4;
    /// The custom shader parameter of a piece that carries its tile's four ground-layer masks.
    static const std::size_t GroundLayersParameter = 0;

    explicit Terrain(BattleMap& battleMap);
    /// Takes the scene down while the engine still runs (the game's managers go before it); made without an
    /// engine, or outliving it, it only forgets the scene.
    ~Terrain() override;

    /// Builds the scene for the map now in the data store and centres the camera on it. A previous
    /// battle's scene still standing is removed first. False, with nothing built and the reason logged,
    /// when the map's size is outside 1 .. 115 (the ground's indices are 16 bits).
    bool build() override;

    /// The grid lines along the borders of the passable cells, 0.5 above the ground.
    void buildGrid() override;

    /// The ground height at world (x, z): 10 on high ground, 0 on low ground and water, and on the slopes
    /// (cells beside high ground and ramps) the height of the ground or piece straight below (0 when none).
    /// Read from the cell types the ground was built from: 0 everywhere while no terrain stands.
    float getHeight(float x, float z);
    /// getHeight at a corner of the cells (the low corner of cell (x, y) is corner (x, y)), cast once per
    /// battle for the corners of the map and its edges: the markers and the grid ask for each corner of
    /// thousands of cells, and the slopes need a ray each time.
    float getCornerHeight(int cornerX, int cornerY);

    /// The cell of the map under a window position (pixels); false outside the window, when nothing of the
    /// ground lies under it, or when the ground there lies off the map (the cells are left as they were).
    bool pickCell(float screenX, float screenY, int& cellX, int& cellY);

    /// The cell of a world point, truncated toward zero and not clamped.
    void worldToCell(float x, float z, int& cellX, int& cellY);

    /// Places a mesh on a cell centre at ground height; its id (1 for the first of the run). 0, logged, when
    /// there is no terrain or the mesh cannot be loaded: a bad mesh name in a map costs the object, not the
    /// game.
    int addMapObject(int cellX, int cellY, const std::string& meshName) override;

    /// Starts a particle effect on a cell centre at ground height; its id, counted like the map objects' in
    /// a sequence of its own. 0, logged, when there is no terrain.
    int addMapParticle(int cellX, int cellY, const std::string& templateName) override;

    /// Removes everything build, buildGrid and the two add operations made, skipping what does not exist;
    /// the sky and the ambient light stay, the ids count on. After the engine has shut down (a battle still
    /// open when the game ends) it only forgets the scene.
    void destroyScene();
    void destroy() override { destroyScene(); }

    void preRenderTargetUpdate(const Ogre::RenderTargetEvent& event) override;
    void postRenderTargetUpdate(const Ogre::RenderTargetEvent& event) override;

    bool isBuilt() const { return terrainNode != nullptr; }
    const std::vector<TerrainPiece*>& getPieces() const { return pieces; }
    const std::map<int, TerrainPiece*>& getMapObjects() const { return mapObjects; }
    const std::map<int, TerrainParticle*>& getMapParticles() const { return mapParticles; }
    Ogre::SceneNode* getGridNode() const { return gridNode; }
    Ogre::SceneNode* getWaterNode() const { return waterNode; }
    Ogre::ManualObject* getWaterObject() const { return waterObject; }
    Ogre::Entity* getGroundEntity() const { return terrainEntity; }
    Ogre::RenderTarget* getReflectionTarget() const { return reflectionTarget; }
    Ogre::RenderTarget* getShadowTarget() const { return shadowTarget; }

    /// The material the ground is drawn with, and the piece materials; each has a technique "default" whose
    /// pass 1 takes the shadow map in texture unit 0.
    static const std::vector<std::string>& shadowedMaterials();

private:
    /// Drops every pointer into the scene and frees the records, touching nothing of the engine.
    void forgetScene();
    void createShadowMap();
    /// The ground mesh "TerrianMesh". The terrain keeps no reference of its own: the engine's mesh manager
    /// and the ground entity hold it, so nothing of it outlives the engine.
    Ogre::MeshPtr createGround(int tiles);
    void buildTile(int tx, int ty, int tiles, float* positions, float* normals, float* uvs);
    void createReflection();
    void createWater();
    static void setShadowedTexture(const std::string& material, const std::string& texture);
    static void setReflectionTexture(const std::string& texture);

    std::unique_ptr<RayPicker> picker;
    Ogre::SceneNode* terrainNode = nullptr;
    Ogre::Entity* terrainEntity = nullptr;
    Ogre::SceneNode* waterNode = nullptr;
    Ogre::ManualObject* waterObject = nullptr;
    Ogre::SceneNode* gridNode = nullptr;
    Ogre::ManualObject* gridObject = nullptr;
    Ogre::Light* light = nullptr;
    std::vector<TerrainPiece*> pieces;
    std::map<int, TerrainPiece*> mapObjects;
    int lastMapObjectId = 0;
    std::map<int, TerrainParticle*> mapParticles;
    int lastMapParticleId = 0;
    BattleMap* battleMap = nullptr;
    Ogre::Plane waterPlane;
    Ogre::RenderTarget* reflectionTarget = nullptr;
    Ogre::RenderTarget* shadowTarget = nullptr;

    /// The map's cell types, read once per build.
    CellTypeGrid cells;
    /// getHeight at corner (x, y) of the map, at [y * (N + 1) + x]; NaN until asked.
    std::vector<float> cornerHeights;
    DepthMapSchemeListener depthScheme;
    bool depthSchemeListening = false;
};
