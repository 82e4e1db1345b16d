#pragma once

#include <string>

/// What the map loader asks of the battle's scene, without the rules knowing the engine: draw the map now in
/// the data store, and place the map's decorative meshes and particle effects on cells. The battle terrain
/// answers it and makes itself the current scene; with none (the rules tested without an engine) the
/// loaders load the data alone.
class MapScene
{
public:
    virtual ~MapScene() = default;

    /// The scene the loaders hand the map to, or null.
    static MapScene* getCurrent() { return current; }
    static void setCurrent(MapScene* scene) { current = scene; }

    /// Draws the map whose cells are in the data store; false, logged, when it cannot.
    virtual bool build() = 0;
    /// Draws the grid lines over the map's cells, once its squads stand.
    virtual void buildGrid() = 0;
    /// Places a mesh on a cell; its id (counting on over the run), or 0 when it could not be placed.
    virtual int addMapObject(int cellX, int cellY, const std::string& meshName) = 0;
    /// Starts a particle effect on a cell; its id, or 0 when it could not be placed.
    virtual int addMapParticle(int cellX, int cellY, const std::string& templateName) = 0;
    /// Takes down what `build` and the two add operations made: the battle ends.
    virtual void destroy() = 0;

private:
    static inline MapScene* current = nullptr;
};
