#pragma once

#include <OgrePrerequisites.h>

#include <string>
#include <vector>

/// A set of cells drawn as coloured quads lying on the ground, 0.5 above it at each corner (so a quad on
/// a slope follows it): the deployment area and the move and skill ranges. It also answers whether a
/// cell belongs to the set. Made and deleted by whoever shows it.
class AreaMarker
{
public:
    /// The cells listed under a data-store path, one child per cell with "X" and "Y", in document order.
    AreaMarker(const std::string& listPath, const std::string& material);
    /// The cells as flat pairs x0, y0, x1, y1, ..., kept as given (a repeated cell stays repeated).
    AreaMarker(const std::string& material, const std::vector<int>& cells);
    ~AreaMarker();

    AreaMarker(const AreaMarker&) = delete;
    AreaMarker& operator=(const AreaMarker&) = delete;

    /// Whether (x, y) is one of the cells.
    bool contains(int x, int y) const;

    const std::vector<int>& getCells() const { return cells; }
    Ogre::ManualObject* getObject() const { return object; }
    Ogre::SceneNode* getNode() const { return node; }

private:
    void build(const std::string& material);

    std::vector<int> cells;
    Ogre::SceneNode* node = nullptr;
    Ogre::ManualObject* object = nullptr;
};
