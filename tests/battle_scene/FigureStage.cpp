/*
 * Sets up lighting for looking at figures and undoes it again. The constructor first saves the
 * camera's position, orientation and clip distances and the scene's ambient light, then sets its
 * own values and adds a directional sun on a node of its own. figure() and prop() create entities
 * and record them in two lists. The destructor destroys everything in those lists, then the sun,
 * and puts back the saved values. A figure gets its own child node of the root and a starting
 * pose; a prop gets no node and is only hung on a figure's bone through arm().
 */
#include "battle_scene/FigureStage.h"

#include <Ogre.h>

// The game's camera hangs on no node and is placed by its own position and orientation, as the game does.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

FigureStage::FigureStage(Ogre::SceneManager& scene, Ogre::Camera& camera)
    : scene(scene), camera(camera), cameraPosition(camera.getPosition()), cameraOrientation(camera.getOrientation()),
      ambient(scene.getAmbientLight()), nearClip(camera.getNearClipDistance()), farClip(camera.getFarClipDistance())
{
    // The game's clip distances.
    camera.setNearClipDistance(5.0f);
    camera.setFarClipDistance(500.0f);
    scene.setAmbientLight(Ogre::ColourValue(0.45f, 0.45f, 0.5f));
    sun = scene.createLight();
    sun->setType(Ogre::Light::LT_DIRECTIONAL);
    sun->setDiffuseColour(Ogre::ColourValue(1.0f, 0.96f, 0.88f));
    sun->setSpecularColour(Ogre::ColourValue(0.6f, 0.6f, 0.6f));
    sunNode = scene.getRootSceneNode()->createChildSceneNode();
    sunNode->attachObject(sun);
    // The direction is given in world space, so the sun's light falls downward and toward -z
    // whatever the root's transform is.
    sunNode->setDirection(Ogre::Vector3(1.0f, -1.0f, -1.0f).normalisedCopy(), Ogre::Node::TS_WORLD);
}

FigureStage::~FigureStage()
{
    // Bone attachments, which are the props hung on by arm(), are taken off before the figure's
    // node is emptied and destroyed, and before the entity itself is destroyed. The props are
    // destroyed only in the loop that follows, after they have left their bones.
    for (Ogre::Entity* figure : figures)
    {
        figure->detachAllObjectsFromBone();
        Ogre::SceneNode* node = figure->getParentSceneNode();
        node->detachAllObjects();
        scene.destroySceneNode(node);
        scene.destroyEntity(figure);
    }
    for (Ogre::Entity* entity : props)
        scene.destroyEntity(entity);
    // The light is detached before its node is destroyed, and destroyed itself only after that.
    sunNode->detachAllObjects();
    scene.destroySceneNode(sunNode);
    scene.destroyLight(sun);
    // The saved ambient light, camera position, orientation and clip distances are written back,
    // so the next user of the shared camera sees them unchanged.
    scene.setAmbientLight(ambient);
    camera.setPosition(cameraPosition);
    camera.setOrientation(cameraOrientation);
    camera.setNearClipDistance(nearClip);
    camera.setFarClipDistance(farClip);
}

Ogre::Entity* FigureStage::figure(const std::string& mesh, const std::string& material)
{
    Ogre::Entity* entity = scene.createEntity(mesh);
    // setMaterialName on the entity sets the material of every sub-entity.
    entity->setMaterialName(material);
    scene.getRootSceneNode()->createChildSceneNode()->attachObject(entity);
    figures.push_back(entity);
    // Every new figure starts on frame 0 of "Ready1H", so any figure mesh given here needs an
    // animation by that name.
    pose(entity, "Ready1H", 0.0f);
    return entity;
}

Ogre::Entity* FigureStage::prop(const std::string& mesh)
{
    Ogre::Entity* entity = scene.createEntity(mesh);
    // The prop is attached to nothing; it is recorded only so that the destructor destroys it.
    props.push_back(entity);
    return entity;
}

void FigureStage::arm(Ogre::Entity* figure, const std::string& mesh, const std::string& bone)
{
    figure->attachObjectToBone(bone, prop(mesh));
}

void FigureStage::pose(Ogre::Entity* figure, const std::string& animation, float seconds)
{
    // Every state is disabled and given weight 0 first, so that only the chosen animation
    // contributes to the pose.
    for (const auto& entry : figure->getAllAnimationStates()->getAnimationStates())
    {
        entry.second->setEnabled(false);
        entry.second->setWeight(0.0f);
    }
    Ogre::AnimationState* state = figure->getAnimationState(animation);
    state->setEnabled(true);
    state->setWeight(1.0f);
    // With looping off, Ogre clamps a time position past the animation's length to its end instead
    // of wrapping it.
    state->setLoop(false);
    state->setTimePosition(seconds);
}

void FigureStage::place(Ogre::Entity* figure, const Ogre::Vector3& position, float yawDegrees)
{
    Ogre::SceneNode* node = figure->getParentSceneNode();
    node->setPosition(position);
    // The orientation is replaced, not added to: the yaw turns about world up from the node's
    // default facing.
    node->setOrientation(Ogre::Quaternion(Ogre::Degree(yawDegrees), Ogre::Vector3::UNIT_Y));
}

void FigureStage::lookFrom(const Ogre::Vector3& eye, const Ogre::Vector3& target)
{
    camera.setPosition(eye);
    // The camera hangs on no node, so lookAt turns the camera object itself.
    camera.lookAt(target);
}
