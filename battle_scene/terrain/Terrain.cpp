/*
 * Builds and tears down a battle's terrain from the BattleMap: one ground mesh of flat square
 * tiles, each with its own height and four blended ground layers, slope pieces as separate
 * entities, a reflecting water surface, grid lines, a directional light and two render textures,
 * one of shadow depths and one of the reflection. build must run before buildGrid, addMapObject
 * and addMapParticle, which log and add nothing without a built terrain. Heights come from the
 * cell types read at build time, with slope cells measured by a downward ray through the
 * RayPicker, and corner heights are cached until the next build or teardown. destroyScene removes
 * everything from the scene manager, while forgetScene only drops the records once the engine has
 * gone. As listener of its render targets, the terrain hides the water and grid and mirrors the
 * main camera about the water while they update.
 */
#include "battle_scene/terrain/Terrain.h"

#include "battle/map/BattleMap.h"
#include "battle_scene/terrain/CameraController.h"
#include "battle_scene/terrain/GridGeometry.h"
#include "battle_scene/terrain/RayPicker.h"
#include "battle_scene/terrain/TerrainParticle.h"
#include "battle_scene/terrain/TerrainPiece.h"
#include "battle_scene/terrain/TileLayout.h"
#include "core/Core.h"
#include "core/GameLog.h"
#include "platform/ParticleSystem.h"

#include <Ogre.h>

#include <cmath>
#include <limits>


namespace
{
    // These names are given to objects made once per build; destroyScene frees them before a next
    // build reuses the names.
    const char* const kTerrainNode = "TerrainNode";
    const char* const kWaterNode = "WaterNode";
    const char* const kGridNode = "GridNode";
    const char* const kGroundMesh = "TerrianMesh";
    const char* const kWaterObject = "WaterObject";
    const char* const kGridObject = "GridObject";
    const char* const kLight = "TerrainLight";
    const char* const kShadowTexture = "shadowdepthmap";
    const char* const kReflectionTexture = "reflection";

    // Used both as the mirror and clip plane and as the water surface's height, so reflection and
    // drawn surface agree.
    const float kWaterHeight = -0.5f;
    // Every grid line is lifted 0.5 over the ground heights measured at its ends.
    const float kGridLift = 0.5f;
    /// Height of the ray that measures the ground on slope cells: above the highest ground.
    const float kProbeHeight = 20.0f;
    /// Only the solid scene draws into the shadow map; particle systems carry other flags.
    const Ogre::uint32 kShadowVisibilityMask = 1;

    Ogre::SceneManager& scene() { return *Core::getSingleton().sceneManager; }

    /// Detaches and destroys a piece's entity and node.
    void destroyPiece(Ogre::SceneManager& manager, TerrainPiece* piece)
    {
        // Either pointer may be null; the entity is detached and destroyed, then the node, then
        // the record itself.
        if (piece->entity != nullptr)
        {
            piece->entity->detachFromParent();
            manager.destroyEntity(piece->entity);
        }
        if (piece->node != nullptr)
            manager.destroySceneNode(piece->node);
        delete piece;
    }

    /// Removes a render texture made for one battle: its target's listeners and viewports, then the texture.
    void destroyRenderTexture(Ogre::RenderTarget*& target, const char* textureName)
    {
        // The reference clears the caller's member; destroyScene reads it beforehand to know
        // whether a target stood.
        if (target != nullptr)
        {
            target->removeAllListeners();
            target->removeAllViewports();
            target = nullptr;
        }
        Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
        // A name with no texture, never built or already removed, is passed over, so a second call
        // changes nothing.
        if (textures.resourceExists(textureName, Ogre::RGN_DEFAULT))
            textures.remove(textureName, Ogre::RGN_DEFAULT);
    }

    /// Texture unit `unit` of pass `pass` of a material's technique (by name, or the first when empty), or
    /// null (logged) when the material lacks it.
    Ogre::TextureUnitState* textureUnitOf(const std::string& material, const std::string& technique,
                                          unsigned short pass, unsigned short unit)
    {
        Ogre::MaterialPtr found = Ogre::MaterialManager::getSingleton().getByName(material, Ogre::RGN_DEFAULT);
        Ogre::Technique* t = nullptr;
        if (found)
        {
            found->load();
            // An empty technique name means the first technique; a material with none gives null
            // here and is logged below.
            t = technique.empty() ? (found->getNumTechniques() > 0 ? found->getTechnique(0) : nullptr)
                                  : found->getTechnique(technique);
        }
        // setShadowedTexture asks for technique "default", pass 1, unit 0: a technique with a
        // single pass has getNumPasses() 1, 1 <= 1 holds, and the call logs and returns null.
        if (t == nullptr || t->getNumPasses() <= pass || t->getPass(pass)->getNumTextureUnitStates() <= unit)
        {
            GameLog::critical("The material \"" + material + "\" lacks " +
                              (technique.empty() ? std::string("a technique") : "the technique \"" + technique + "\"") +
                              " with texture unit " + std::to_string(unit) + " in pass " + std::to_string(pass) + ".");
            return nullptr;
        }
        return t->getPass(pass)->getTextureUnitState(unit);
    }
}

Terrain::Terrain(BattleMap& map) : battleMap(&map)
{
    // The picker is made with the terrain and lives as long as it; each build and teardown only
    // empties its cache.
    picker = std::make_unique<RayPicker>(Core::getSingleton().sceneManager);
    MapScene::setCurrent(this);
}

Terrain::~Terrain()
{
    // Stops being the current map scene only if no other scene has taken over since.
    if (MapScene::getCurrent() == this)
        MapScene::setCurrent(nullptr);
    // A scene still standing goes with its render-target listeners while the engine lives (the game frees its
    // managers before the engine); once the engine is gone it took every node, entity and texture with it,
    // and only the records are left to free.
    if (Core::exists() && Core::getSingleton().sceneManager != nullptr)
        destroyScene();
    else
        forgetScene();
}

// Frees the records and nulls the pointers without calling on the engine, whose objects went when
// its scene shut down; the picker's triangles go too, since the meshes they were read from are
// gone.
void Terrain::forgetScene()
{
    for (TerrainPiece* piece : pieces)
        delete piece;
    pieces.clear();
    for (auto& entry : mapObjects)
        delete entry.second;
    mapObjects.clear();
    for (auto& entry : mapParticles)
        delete entry.second;
    mapParticles.clear();
    terrainNode = nullptr;
    terrainEntity = nullptr;
    waterNode = nullptr;
    waterObject = nullptr;
    gridNode = nullptr;
    gridObject = nullptr;
    light = nullptr;
    reflectionTarget = nullptr;
    shadowTarget = nullptr;
    depthSchemeListening = false;
    cells.clear();
    cornerHeights.clear();
    picker->forgetMeshes();
}

const std::vector<std::string>& Terrain::shadowedMaterials()
{
    // Each of these samples the shadow map in unit 0 of pass 1 of its "default" technique (see
    // setShadowedTexture).
    static const std::vector<std::string> names = {"TerrainTile", "CliffMat1", "CliffMat2", "CliffMat3", "CliffMat4"};
    return names;
}

void Terrain::setShadowedTexture(const std::string& material, const std::string& texture)
{
    // An empty texture name blanks the unit; destroyScene does that to let go of the shadow
    // texture.
    if (Ogre::TextureUnitState* unit = textureUnitOf(material, "default", 1, 0))
    {
        if (texture.empty())
            unit->setBlank();
        else
            unit->setTextureName(texture, Ogre::TEX_TYPE_2D);
    }
}

void Terrain::setReflectionTexture(const std::string& texture)
{
    // The reflection is sampled in unit 1 of pass 0 of the first technique of ReflectionWater.
    if (Ogre::TextureUnitState* unit = textureUnitOf("ReflectionWater", "", 0, 1))
    {
        if (texture.empty())
            unit->setBlank();
        else
            unit->setTextureName(texture, Ogre::TEX_TYPE_2D);
    }
}

bool Terrain::build()
{
    const int size = battleMap->size;
    // An unsupported size stops the build before anything is made or torn down, so a previous
    // scene stays as it was.
    if (!GridGeometry::isSupportedSize(size))
    {
        GameLog::critical("The battle map is " + std::to_string(size) + " cells wide; the terrain draws maps of 1 to " +
                          std::to_string(GridGeometry::MaxMapSize) + " cells: nothing is built.");
        return false;
    }
    // A second build without a teardown in between removes the old scene first, so names such as
    // TerrainNode are free again.
    if (isBuilt())
    {
        GameLog::normal("The terrain of the previous battle was still standing; it is removed first.");
        destroyScene();
    }
    const int tiles = GridGeometry::tileCount(size);
    // cells keeps each cell's terrain and ground type, so heights answer from the types the ground
    // was built from.
    cells.read(
        size, [this](int x, int y) { return battleMap->getTerrainType(x, y); },
        [this](int x, int y) { return battleMap->getGroundType(x, y); });
    // One slot per cell corner, (size + 1)² of them, NaN meaning not yet measured; a 16-cell map
    // has 289.
    cornerHeights.assign(static_cast<std::size_t>(size + 1) * (size + 1), std::numeric_limits<float>::quiet_NaN());

    Ogre::SceneManager& manager = scene();
    manager.setSkyBox(true, "SkyBox", 200, true, Ogre::Quaternion::IDENTITY, Ogre::RGN_DEFAULT);
    manager.setAmbientLight(Ogre::ColourValue(0.5f, 0.5f, 0.5f, 1.0f));

    light = manager.createLight(kLight);
    light->setType(Ogre::Light::LT_DIRECTIONAL);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // Position and direction are set on the light itself, which the compiler flags as deprecated;
    // the warning is silenced for these two calls only.
    light->setPosition(-500, 500, 500);
    light->setDirection(Ogre::Vector3(1, -1, -1).normalisedCopy());
#pragma GCC diagnostic pop
    light->setDiffuseColour(Ogre::ColourValue(1, 1, 1, 1));

    // The shadow texture is made first; the materials then receive its name.
    createShadowMap();
    for (const std::string& material : shadowedMaterials())
        setShadowedTexture(material, kShadowTexture);

    terrainNode = manager.getRootSceneNode()->createChildSceneNode(kTerrainNode);
    // createGround also builds every slope piece through buildTile, as a child of terrainNode, so
    // that node has to exist first.
    terrainEntity = manager.createEntity(createGround(tiles));
    // Flags the ground for the query that picking and heights rely on.
    terrainEntity->setQueryFlags(GroundQueryFlag);
    terrainNode->attachObject(terrainEntity);
    terrainNode->setPosition(0, 0, 0);

    // Makes the reflection texture and hands it to ReflectionWater before the water drawn with
    // that material is created.
    createReflection();
    waterPlane = Ogre::Plane(Ogre::Vector3::UNIT_Y, kWaterHeight);
    createWater();

    // Picking reads the boxes of the ground and its pieces, which the engine otherwise brings up to date
    // only when it draws the next frame.
    terrainNode->_update(true, false);

    CameraController::getSingleton().centreOnMap(size);
    return true;
}

void Terrain::createShadowMap()
{
    // A 1024-square target of single-channel 32-bit floats, drawn from the controller's shadow
    // camera with the depth scheme.
    Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
        kShadowTexture, Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, 1024, 1024, 0, Ogre::PF_FLOAT32_R, Ogre::TU_RENDERTARGET);
    shadowTarget = texture->getBuffer()->getRenderTarget();
    Ogre::Viewport* viewport = shadowTarget->addViewport(CameraController::getSingleton().shadowCamera);
    viewport->setClearEveryFrame(true);
    viewport->setSkiesEnabled(false);
    viewport->setOverlaysEnabled(false);
    viewport->setVisibilityMask(kShadowVisibilityMask);
    viewport->setMaterialScheme(DepthMapSchemeListener::SchemeName);
    viewport->setBackgroundColour(Ogre::ColourValue(1, 1, 1, 1));
    shadowTarget->setAutoUpdated(true);
    // The terrain listens so preRenderTargetUpdate can hand the shadow camera's view matrix to the
    // shaders before each shadow render.
    shadowTarget->addListener(this);
    // The material manager gets the listener only once across builds; destroyScene removes it and
    // clears the flag.
    if (!depthSchemeListening)
    {
        depthScheme.forget();
        Ogre::MaterialManager::getSingleton().addListener(&depthScheme, DepthMapSchemeListener::SchemeName);
        depthSchemeListening = true;
    }
}

Ogre::MeshPtr Terrain::createGround(int tiles)
{
    using Ogre::HardwareBuffer;
    // Each tile has its own four vertices and two triangles: 32 tiles a side give 4096 vertices
    // and 6144 indices.
    const std::size_t vertexCount = 4u * tiles * tiles;
    const std::size_t indexCount = 6u * tiles * tiles;

    Ogre::MeshPtr terrainMesh = Ogre::MeshManager::getSingleton().createManual(kGroundMesh, Ogre::RGN_DEFAULT);
    Ogre::SubMesh* sub = terrainMesh->createSubMesh();
    sub->useSharedVertices = false;
    sub->vertexData = OGRE_NEW Ogre::VertexData();
    sub->vertexData->vertexStart = 0;
    sub->vertexData->vertexCount = vertexCount;

    Ogre::VertexDeclaration* declaration = sub->vertexData->vertexDeclaration;
    // Positions, normals and UVs each go to their own buffer (sources 0, 1 and 2); the four UV
    // sets share source 2 at offsets 0, 8, 16 and 24, a 32-byte vertex there.
    declaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    declaration->addElement(1, 0, Ogre::VET_FLOAT3, Ogre::VES_NORMAL);
    for (unsigned short set = 0; set < 4; ++set)
        declaration->addElement(2, set * 8, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, set);

    // The buffers keep copies in memory: picking and ground heights read the triangles back.
    Ogre::HardwareBufferManager& buffers = Ogre::HardwareBufferManager::getSingleton();
    // 12 bytes per vertex for three floats in the position and normal buffers, 32 for four float
    // pairs in the UV buffer.
    Ogre::HardwareVertexBufferSharedPtr positionBuffer =
        buffers.createVertexBuffer(12, vertexCount, HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY, true);
    Ogre::HardwareVertexBufferSharedPtr normalBuffer =
        buffers.createVertexBuffer(12, vertexCount, HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY, true);
    Ogre::HardwareVertexBufferSharedPtr uvBuffer =
        buffers.createVertexBuffer(32, vertexCount, HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY, true);
    Ogre::VertexBufferBinding* binding = sub->vertexData->vertexBufferBinding;
    binding->setBinding(0, positionBuffer);
    binding->setBinding(1, normalBuffer);
    binding->setBinding(2, uvBuffer);
    {
        // All three buffers stay locked while every tile writes its slice; the locks are released
        // at the closing brace, before the index buffer is filled and the mesh is loaded.
        Ogre::HardwareBufferLockGuard positions(positionBuffer, HardwareBuffer::HBL_DISCARD);
        Ogre::HardwareBufferLockGuard normals(normalBuffer, HardwareBuffer::HBL_DISCARD);
        Ogre::HardwareBufferLockGuard uvs(uvBuffer, HardwareBuffer::HBL_DISCARD);
        for (int ty = 0; ty < tiles; ++ty)
            for (int tx = 0; tx < tiles; ++tx)
                buildTile(tx, ty, tiles, static_cast<float*>(positions.pData), static_cast<float*>(normals.pData),
                          static_cast<float*>(uvs.pData));
    }

    Ogre::HardwareIndexBufferSharedPtr indexBuffer = buffers.createIndexBuffer(
        Ogre::HardwareIndexBuffer::IT_16BIT, indexCount, HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
    {
        Ogre::HardwareBufferLockGuard lock(indexBuffer, HardwareBuffer::HBL_DISCARD);
        auto* index = static_cast<Ogre::uint16*>(lock.pData);
        for (int i = 0; i < tiles * tiles; ++i)
        {
            // The base is cast to 16 bits, so it only holds up to 128 tiles a side (4 × 128² = 65
            // 536 vertices).
            const auto b = static_cast<Ogre::uint16>(4 * i);
            // With corners in buildTile's order, (low x, low z), (high x, low z), (low x, high z),
            // (high x, high z), triangles (2, 3, 0) and (3, 1, 0) both face +y, the side a
            // downward ray meets as front.
            const Ogre::uint16 tile[6] = {static_cast<Ogre::uint16>(b + 2), static_cast<Ogre::uint16>(b + 3), b,
                                          static_cast<Ogre::uint16>(b + 3), static_cast<Ogre::uint16>(b + 1), b};
            std::copy(tile, tile + 6, index + 6 * i);
        }
    }
    sub->indexData->indexBuffer = indexBuffer;
    sub->indexData->indexStart = 0;
    sub->indexData->indexCount = indexCount;
    sub->setMaterialName("TerrainTile", Ogre::RGN_DEFAULT);

    // The box holds every tile, from the water's bottom to the plateaus, so picking and culling see them all.
    const float half = tiles * GridGeometry::CellSize * 0.5f;
    terrainMesh->_setBounds(
        Ogre::AxisAlignedBox(-half, TileLayout::SunkenHeight, -half, half, TileLayout::HighHeight, half), true);
    // The half-diagonal of the square plus a margin: half = 100 gives sqrt(20 100), about 141.8.
    terrainMesh->_setBoundingSphereRadius(Ogre::Math::Sqrt(2.0f * half * half + 100.0f));
    terrainMesh->load();
    return terrainMesh;
}

void Terrain::buildTile(int tx, int ty, int tiles, float* positions, float* normals, float* uvs)
{
    const float x = GridGeometry::tileLow(tx, tiles);
    const float z = GridGeometry::tileLow(ty, tiles);
    // Corners (X, Z), (X + 24, Z), (X, Z + 24), (X + 24, Z + 24) on the centres of these cells.
    const int cornerX[4] = {tx - 7, tx - 6, tx - 7, tx - 6};
    const int cornerY[4] = {ty - 7, ty - 7, ty - 6, ty - 6};
    TileLayout::CornerTypes terrain{};
    TileLayout::CornerTypes ground{};
    for (int c = 0; c < 4; ++c)
    {
        terrain[c] = cells.terrain(cornerX[c], cornerY[c]);
        ground[c] = cells.ground(cornerX[c], cornerY[c]);
    }

    // One height for the whole tile, from its four corner types; each of the four ground layers
    // picks an atlas cell from a bit mask of the corner grounds.
    const float height = TileLayout::height(terrain);
    const std::array<int, 4> masks = TileLayout::layerMasks(ground);
    std::array<TileLayout::CornerUVs, 4> layerUVs;
    for (int layer = 0; layer < 4; ++layer)
        layerUVs[layer] = TileLayout::atlasCell(masks[layer]);

    // Each tile owns four consecutive vertices from 4 × (ty × tiles + tx): tile (2, 1) of 10 a
    // side starts at vertex 48.
    const std::size_t first = 4u * (static_cast<std::size_t>(ty) * tiles + tx);
    for (int c = 0; c < 4; ++c)
    {
        const std::size_t v = first + c;
        // Bit 0 of c steps x by one cell and bit 1 steps z, giving the corner order the index
        // pattern in createGround expects.
        positions[3 * v] = x + (c & 1 ? GridGeometry::CellSize : 0.0f);
        positions[3 * v + 1] = height;
        positions[3 * v + 2] = z + (c & 2 ? GridGeometry::CellSize : 0.0f);
        normals[3 * v] = 0.0f;
        normals[3 * v + 1] = 1.0f;
        normals[3 * v + 2] = 0.0f;
        for (int layer = 0; layer < 4; ++layer)
        {
            // Vertex v's four UV pairs lie at floats 8v to 8v + 7, layer by layer.
            uvs[8 * v + 2 * layer] = layerUVs[layer][c][0];
            uvs[8 * v + 2 * layer + 1] = layerUVs[layer][c][1];
        }
    }

    TileLayout::Piece choice;
    // Only tiles for which choosePiece gives a piece go on to load one.
    if (!TileLayout::choosePiece(terrain, cells.ground(tx - 4, ty - 4), tx, ty, choice))
        return;
    Ogre::SceneManager& manager = scene();
    Ogre::Entity* entity = nullptr;
    // A piece that fails to load is logged and left out; the tile's flat quad still stands.
    try
    {
        // Loaded with copies of its buffers in memory, for picking and heights.
        Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().load(
            choice.mesh, Ogre::RGN_AUTODETECT, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY,
            Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true, true);
        entity = manager.createEntity(mesh);
    }
    catch (const Ogre::Exception& e)
    {
        GameLog::critical("The terrain piece \"" + choice.mesh + "\" cannot be loaded: " + e.getDescription());
        return;
    }
    entity->setMaterialName(choice.material, Ogre::RGN_AUTODETECT);
    entity->setQueryFlags(GroundQueryFlag);
    // The piece's flat top and foot show the ground the tile would have shown, blended the same way.
    const Ogre::Vector4 layers(static_cast<float>(masks[0]), static_cast<float>(masks[1]), static_cast<float>(masks[2]),
                               static_cast<float>(masks[3]));
    // Every subentity gets the four masks as its GroundLayersParameter custom parameter.
    for (unsigned i = 0; i < entity->getNumSubEntities(); ++i)
        entity->getSubEntity(i)->setCustomParameter(GroundLayersParameter, layers);
    auto* piece = new TerrainPiece;
    piece->entity = entity;
    // Placed 12 in from the tile's low corner on both axes, at y 0 under terrainNode, then turned
    // about y by the chosen yaw.
    piece->node = terrainNode->createChildSceneNode(Ogre::Vector3(x + 12.0f, 0.0f, z + 12.0f));
    piece->node->yaw(Ogre::Degree(choice.yawDegrees));
    piece->node->attachObject(entity);
    // Kept in pieces so destroyScene can free entity, node and record together.
    pieces.push_back(piece);
}

void Terrain::createReflection()
{
    Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
        kReflectionTexture, Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, 512, 512, 0, Ogre::PF_R8G8B8, Ogre::TU_RENDERTARGET);
    // A 512-square RGB target drawn from the main camera, which preRenderTargetUpdate mirrors
    // about waterPlane while it draws here.
    reflectionTarget = texture->getBuffer()->getRenderTarget();
    Ogre::Viewport* viewport = reflectionTarget->addViewport(Core::getSingleton().camera);
    viewport->setOverlaysEnabled(false);
    reflectionTarget->setAutoUpdated(true);
    reflectionTarget->addListener(this);
    setReflectionTexture(kReflectionTexture);
}

void Terrain::createWater()
{
    Ogre::SceneManager& manager = scene();
    waterNode = manager.getRootSceneNode()->createChildSceneNode(kWaterNode);
    waterObject = manager.createManualObject(kWaterObject);
    waterObject->begin("ReflectionWater", Ogre::RenderOperation::OT_TRIANGLE_LIST, Ogre::RGN_DEFAULT);
    const int size = cells.getSize();
    // One quad per water cell, at y 0 under the water node that is then lowered to the water
    // height; each corner carries the UVs cellQuad gives it.
    for (const GridGeometry::Cell& cell : GridGeometry::waterCells(cells))
        for (const GridGeometry::QuadCorner& c : GridGeometry::cellQuad(cell.x, cell.y, size))
        {
            waterObject->position(c.x, 0.0f, c.z);
            waterObject->colour(Ogre::ColourValue(1, 1, 1, 1));
            waterObject->normal(0, 1, 0);
            waterObject->textureCoord(c.u, c.v);
        }
    waterObject->end();
    waterNode->attachObject(waterObject);
    waterNode->setPosition(0, kWaterHeight, 0);
}

void Terrain::buildGrid()
{
    if (!isBuilt())
    {
        GameLog::critical("The grid lines need a built terrain; none is standing.");
        return;
    }
    Ogre::SceneManager& manager = scene();
    // A second call replaces the lines: the old object and node are destroyed first so the names
    // GridNode and GridObject can be made again.
    if (gridNode != nullptr)
    {
        gridNode->detachAllObjects();
        manager.destroyManualObject(gridObject);
        manager.destroySceneNode(gridNode);
        gridObject = nullptr;
        gridNode = nullptr;
    }
    const int size = battleMap->size;
    // Lines come from the map's passable cells; each end takes the ground height at its point, and
    // the node then lifts them all by kGridLift.
    const std::vector<GridGeometry::Line> lines =
        GridGeometry::gridLines(size, [this](int x, int y) { return battleMap->isPassable(x, y); });

    gridNode = manager.getRootSceneNode()->createChildSceneNode(kGridNode);
    gridObject = manager.createManualObject(kGridObject);
    gridObject->begin("GridMat", Ogre::RenderOperation::OT_LINE_LIST, Ogre::RGN_DEFAULT);
    for (const GridGeometry::Line& line : lines)
    {
        gridObject->position(line.x0, getHeight(line.x0, line.z0), line.z0);
        gridObject->colour(Ogre::ColourValue(1, 1, 1, 1));
        gridObject->position(line.x1, getHeight(line.x1, line.z1), line.z1);
        gridObject->colour(Ogre::ColourValue(1, 1, 1, 1));
    }
    gridObject->end();
    gridObject->setQueryFlags(GridQueryFlag);
    gridNode->attachObject(gridObject);
    gridNode->setPosition(0, kGridLift, 0);
}

float Terrain::getHeight(float x, float z)
{
    // The types the ground was built from: the same answers as the map's, without a walk of the data store.
    const int size = cells.getSize();
    const int type = cells.terrain(GridGeometry::cellAt(x, size), GridGeometry::cellAt(z, size));
    // Flat cell types answer with a fixed height; only the two slope types measure the built
    // geometry.
    switch (type)
    {
    case TileLayout::High:
        return TileLayout::HighHeight;
    case TileLayout::Water:
    case TileLayout::Low:
        return TileLayout::LowHeight;
    case TileLayout::LowBesideHigh:
    case TileLayout::Ramp:
    {
        Ogre::Vector3 hit;
        Ogre::Entity* entity = nullptr;
        float distance = 0.0f;
        // The ray starts at kProbeHeight and points straight down with unit length, so distance is
        // in world units and the ground lies at kProbeHeight − distance: a hit 14.5 below gives
        // 5.5.
        if (picker->raycastFromPoint(Ogre::Vector3(x, kProbeHeight, z), Ogre::Vector3::NEGATIVE_UNIT_Y, hit, entity,
                                     distance))
            return kProbeHeight - distance;
        // A slope cell whose ray meets nothing reads as 0, the same as an unknown type.
        return 0.0f;
    }
    default:
        return 0.0f;
    }
}

float Terrain::getCornerHeight(int cornerX, int cornerY)
{
    const int size = cells.getSize();
    const float x = GridGeometry::cellLow(cornerX, size);
    const float z = GridGeometry::cellLow(cornerY, size);
    // Corners outside 0 to size on either axis, or asked for before build, are measured each time
    // and not stored.
    if (cornerX < 0 || cornerY < 0 || cornerX > size || cornerY > size || cornerHeights.empty())
        return getHeight(x, z);
    // Row by row: corner (3, 2) of a 16-cell map is slot 2 × 17 + 3 = 37.
    float& height = cornerHeights[static_cast<std::size_t>(cornerY) * (size + 1) + cornerX];
    // The first call for a corner measures and stores it; later calls return the stored value
    // until the next build or destroyScene.
    if (std::isnan(height))
        height = getHeight(x, z);
    return height;
}

bool Terrain::pickCell(float screenX, float screenY, int& cellX, int& cellY)
{
    Core& core = Core::getSingleton();
    if (core.renderWindow == nullptr || core.camera == nullptr)
        return false;
    const float width = static_cast<float>(core.renderWindow->getWidth());
    const float height = static_cast<float>(core.renderWindow->getHeight());
    // Points outside the window are rejected before the camera turns them into a ray from viewport
    // fractions.
    if (screenX < 0.0f || screenX > width || screenY < 0.0f || screenY > height)
        return false;
    // The centre of an 800 × 600 window, (400, 300), becomes (0.5, 0.5).
    const Ogre::Ray ray = core.camera->getCameraToViewportRay(screenX / width, screenY / height);
    Ogre::Vector3 hit;
    Ogre::Entity* entity = nullptr;
    float distance = 0.0f;
    if (!picker->raycast(ray, hit, entity, distance))
        return false;
    // The ground goes on beyond the map, but what lies there is no cell: not even the strip a cell wide west
    // and north of the map, which truncation toward zero would read as column or row 0.
    const int size = battleMap->size;
    if (!GridGeometry::onMap(hit.x, size) || !GridGeometry::onMap(hit.z, size))
        return false;
    int x = 0;
    int y = 0;
    worldToCell(hit.x, hit.z, x, y);
    // A point a rounding short of the far edge may still divide out to N.
    if (x < 0 || y < 0 || x >= size || y >= size)
        return false;
    cellX = x;
    cellY = y;
    return true;
}

void Terrain::worldToCell(float x, float z, int& cellX, int& cellY)
{
    const int size = battleMap->size;
    cellX = GridGeometry::cellAt(x, size);
    cellY = GridGeometry::cellAt(z, size);
}

int Terrain::addMapObject(int cellX, int cellY, const std::string& meshName)
{
    const std::string where = " on cell (" + std::to_string(cellX) + ", " + std::to_string(cellY) + ")";
    if (!isBuilt())
    {
        GameLog::critical("The map object \"" + meshName + "\"" + where + " needs a built terrain; none is standing.");
        // 0 stands for failure; ids handed out start above it.
        return 0;
    }
    Ogre::SceneManager& manager = scene();
    Ogre::Entity* entity = nullptr;
    try
    {
        entity = manager.createEntity(meshName);
    }
    catch (const Ogre::Exception& e)
    {
        GameLog::critical("The map object \"" + meshName + "\"" + where + " cannot be loaded: " + e.getDescription());
        return 0;
    }
    const int size = battleMap->size;
    const float x = GridGeometry::cellCentre(cellX, size);
    const float z = GridGeometry::cellCentre(cellY, size);
    auto* object = new TerrainPiece;
    object->entity = entity;
    object->node = terrainNode->createChildSceneNode();
    object->node->attachObject(entity);
    object->node->setPosition(x, getHeight(x, z), z);
    // An id is handed out once: the counter only ever grows, and neither destroyScene nor
    // forgetScene resets it.
    mapObjects[++lastMapObjectId] = object;
    return lastMapObjectId;
}

int Terrain::addMapParticle(int cellX, int cellY, const std::string& templateName)
{
    if (!isBuilt())
    {
        GameLog::critical("The map effect \"" + templateName + "\" on cell (" + std::to_string(cellX) + ", " +
                          std::to_string(cellY) + ") needs a built terrain; none is standing.");
        return 0;
    }
    // The id is reserved here, but lastMapParticleId moves only after the system is made and
    // placed, so a throw from createParticleSystem leaves the counter as it was.
    const int id = lastMapParticleId + 1;
    // Named after the run-long id: unnamed nodes all share the empty name, and particle system names must
    // be unique.
    const std::string name = "MapParticle" + std::to_string(id) + "_PU";
    auto* particle = new TerrainParticle;
    particle->node = terrainNode->createChildSceneNode();
    particle->system = Core::getSingleton().createParticleSystem(name, templateName);
    // The system is attached, prepared and started on its node; the node then carries it to the
    // cell's centre at ground height.
    particle->system->attachTo(particle->node);
    particle->system->prepare();
    particle->system->start();
    const int size = battleMap->size;
    const float x = GridGeometry::cellCentre(cellX, size);
    const float z = GridGeometry::cellCentre(cellY, size);
    particle->node->setPosition(x, getHeight(x, z), z);
    lastMapParticleId = id;
    mapParticles[id] = particle;
    return id;
}

void Terrain::destroyScene()
{
    Core& core = Core::getSingleton();
    if (core.sceneManager == nullptr)
    {
        // The engine has shut down and took the whole scene with it: only the records are left to forget.
        forgetScene();
        return;
    }
    Ogre::SceneManager& manager = scene();

    // Order: light, grid, effects, map objects, water, slope pieces, ground entity, then
    // terrainNode, the parent of the pieces, map objects and effect nodes, which therefore go
    // before it.
    if (light != nullptr)
    {
        manager.destroyLight(light);
        light = nullptr;
    }
    if (gridNode != nullptr || gridObject != nullptr)
    {
        if (gridObject != nullptr)
        {
            gridObject->detachFromParent();
            manager.destroyManualObject(gridObject);
        }
        if (gridNode != nullptr)
            manager.destroySceneNode(gridNode);
        gridObject = nullptr;
        gridNode = nullptr;
    }
    for (auto& entry : mapParticles)
    {
        TerrainParticle* particle = entry.second;
        // Effect systems are destroyed through Core, which made them, before their nodes go.
        if (particle->system != nullptr)
            core.destroyParticleSystem(particle->system);
        if (particle->node != nullptr)
            manager.destroySceneNode(particle->node);
        delete particle;
    }
    mapParticles.clear();
    for (auto& entry : mapObjects)
        destroyPiece(manager, entry.second);
    mapObjects.clear();
    if (waterObject != nullptr)
    {
        waterObject->detachFromParent();
        manager.destroyManualObject(waterObject);
        waterObject = nullptr;
    }
    if (waterNode != nullptr)
    {
        manager.destroySceneNode(waterNode);
        waterNode = nullptr;
    }
    for (TerrainPiece* piece : pieces)
        destroyPiece(manager, piece);
    pieces.clear();
    if (terrainEntity != nullptr)
    {
        terrainEntity->detachFromParent();
        manager.destroyEntity(terrainEntity);
        terrainEntity = nullptr;
    }
    if (terrainNode != nullptr)
    {
        manager.destroySceneNode(terrainNode);
        terrainNode = nullptr;
    }
    // The cell types and corner cache are emptied with the scene; getCornerHeight then measures
    // every time.
    cells.clear();
    cornerHeights.clear();
    // The picker's triangles go with the ground mesh they were read from.
    picker->forgetMeshes();
    Ogre::MeshManager& meshes = Ogre::MeshManager::getSingleton();
    // Removing the manual ground mesh lets the next build create a mesh of that name again.
    if (meshes.resourceExists(kGroundMesh, Ogre::RGN_DEFAULT))
        meshes.remove(kGroundMesh, Ogre::RGN_DEFAULT);

    // The materials let go of the render textures, so the textures (and their targets) are freed with them.
    const bool hadReflection = reflectionTarget != nullptr;
    destroyRenderTexture(reflectionTarget, kReflectionTexture);
    if (hadReflection)
        setReflectionTexture("");
    const bool hadShadow = shadowTarget != nullptr;
    destroyRenderTexture(shadowTarget, kShadowTexture);
    if (hadShadow)
        for (const std::string& material : shadowedMaterials())
            setShadowedTexture(material, "");
    // The depth scheme listener leaves the material manager last, matching the single registration
    // createShadowMap keeps.
    if (depthSchemeListening)
    {
        Ogre::MaterialManager::getSingleton().removeListener(&depthScheme, DepthMapSchemeListener::SchemeName);
        depthSchemeListening = false;
    }
}

void Terrain::preRenderTargetUpdate(const Ogre::RenderTargetEvent& event)
{
    // Neither the water nor the grid shows in its own reflection or in the shadow map.
    if (waterNode != nullptr)
        waterNode->setVisible(false);
    // The main camera is mirrored about waterPlane and clipped to it for the update;
    // postRenderTargetUpdate undoes both.
    Ogre::Camera* camera = Core::getSingleton().camera;
    camera->enableReflection(waterPlane);
    // What lies under the water must not show above it in the mirror.
    camera->enableCustomNearClipPlane(waterPlane);
    if (gridNode != nullptr)
        gridNode->setVisible(false);
    // Only an update of the shadow target passes the shadow camera's view matrix to the shared
    // shader parameters, as texView.
    if (event.source == shadowTarget && shadowTarget != nullptr)
    {
        if (Ogre::GpuSharedParametersPtr shared = CameraController::shadowParameters())
            shared->setNamedConstant("texView", CameraController::getSingleton().shadowCamera->getViewMatrix());
    }
}

void Terrain::postRenderTargetUpdate(const Ogre::RenderTargetEvent&)
{
    // Restores what preRenderTargetUpdate changed: water and grid shown again, the camera neither
    // mirrored nor clipped.
    if (waterNode != nullptr)
        waterNode->setVisible(true);
    Ogre::Camera* camera = Core::getSingleton().camera;
    camera->disableReflection();
    camera->disableCustomNearClipPlane();
    if (gridNode != nullptr)
        gridNode->setVisible(true);
}
