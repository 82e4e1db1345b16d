#pragma once

#include <OgreColourValue.h>
#include <OgrePrerequisites.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <string>
#include <vector>

/// A lit corner of the shared test scene for looking at figures: a sun from the same side as the
/// battlefield's, soft ambient light, and figures and props that it makes and destroys. The camera's place
/// and the scene's ambient light are put back when the stage goes.
class FigureStage
{
public:
    FigureStage(Ogre::SceneManager& scene, Ogre::Camera& camera);
    ~FigureStage();

    FigureStage(const FigureStage&) = delete;
    FigureStage& operator=(const FigureStage&) = delete;

    /// A figure entity on a node of its own at the origin.
    Ogre::Entity* figure(const std::string& mesh, const std::string& material);
    /// A weapon or shield entity, not attached.
    Ogre::Entity* prop(const std::string& mesh);
    /// A weapon or shield hung on the figure's bone.
    void arm(Ogre::Entity* figure, const std::string& mesh, const std::string& bone);
    /// The figure shown in the animation at `seconds`, all other animations off.
    void pose(Ogre::Entity* figure, const std::string& animation, float seconds);
    /// Moves the figure's node and turns it by yaw degrees.
    void place(Ogre::Entity* figure, const Ogre::Vector3& position, float yawDegrees);
    void lookFrom(const Ogre::Vector3& eye, const Ogre::Vector3& target);

private:
    Ogre::SceneManager& scene;
    Ogre::Camera& camera;
    Ogre::Vector3 cameraPosition;
    Ogre::Quaternion cameraOrientation;
    Ogre::ColourValue ambient;
    float nearClip;
    float farClip;
    Ogre::Light* sun = nullptr;
    Ogre::SceneNode* sunNode = nullptr;
    std::vector<Ogre::Entity*> props;
    std::vector<Ogre::Entity*> figures;
};
