/*
 * Flies one projectile along a three-point spline. The constructor builds a hidden node at the
 * start with the chosen visuals. onStart shows the node and starts any particles, and each update
 * moves it by the share of flight time that has passed. isDone reports arrival once the node is
 * within 0.1 units of the target and then clears the scene. onEnd and the destructor clear it too;
 * cleanUp does nothing after its first run because it nulls the node.
 */
#include "battle_scene/cutscenes/RangedCutScene.h"

#include "core/Core.h"
#include "core/GameLog.h"
#include "platform/ParticleSystem.h"

#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreRibbonTrail.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace
{
    // Shared by every ranged link, so each particle system gets a name of its own.
    unsigned int particleCount = 0;
}

RangedCutScene::RangedCutScene(const Ogre::Vector3& from, const Ogre::Vector3& to, const std::string& name, int mode)
    : from(from), to(to), lastPosition(from), sceneManager(Core::getSingleton().sceneManager)
{
    node = sceneManager->getRootSceneNode()->createChildSceneNode();
    node->setPosition(from);

    const float distance = from.distance(to);
    // Example: a 10-unit flight lasts 300 ms and its middle point sits 2.5 units above the
    // midpoint; under 1/30 of a unit the duration truncates to 0.
    duration = static_cast<unsigned int>(distance * MsPerUnit);
    spline.setAutoCalculate(true);
    spline.addPoint(from);
    spline.addPoint((from + to) * 0.5f + Ogre::Vector3(0.0f, distance * 0.25f, 0.0f));
    spline.addPoint(to);
    // Ready to leave: the nose up the arc's first stretch.
    pointNose(spline.interpolate(StartStretch) - from);

    if (name == "none")
        return;
    if (mode == 0)
    {
        Ogre::NameValuePairList parameters;
        parameters["numberOfChains"] = "1";
        parameters["maxElements"] = "80";
        // One chain of up to 80 elements; addNode below makes the trail follow the projectile's
        // node.
        trail = static_cast<Ogre::RibbonTrail*>(sceneManager->createMovableObject("RibbonTrail", &parameters));
        trailNode = sceneManager->getRootSceneNode()->createChildSceneNode();
        trailNode->attachObject(trail);
        trail->setMaterialName(TrailMaterial);
        trail->setTrailLength(50.0f);
        trail->setInitialColour(0, 1.0f, 1.0f, 1.0f, 0.3f);
        trail->setColourChange(0, 0.5f, 0.5f, 0.5f, 0.5f);
        trail->setInitialWidth(0, 1.0f);
        trail->setWidthChange(0, 0.5f);
        trail->addNode(node);
        if (name != "NoMesh")
        {
            try
            {
                meshEntity = sceneManager->createEntity(name);
                node->attachObject(meshEntity);
            }
            catch (const Ogre::Exception& e)
            {
                // A misspelt projectile in a skill script costs the picture of the missile, not the battle.
                GameLog::critical("RangedCutScene: no projectile mesh \"" + name + "\": " + e.getDescription());
                meshEntity = nullptr;
            }
        }
    }
    else if (mode == 1)
    {
        particleName = "Ranged_PU" + std::to_string(particleCount++);
        particleSystem = Core::getSingleton().createParticleSystem(particleName, name);
        particleSystem->prepare();
        particleSystem->attachTo(node);
    }
    // Hidden with what it carries until the flight begins.
    node->setVisible(false, true);
}

RangedCutScene::~RangedCutScene() { cleanUp(); }

void RangedCutScene::onStart()
{
    if (node == nullptr)
        return;
    node->setVisible(true, true);
    if (particleSystem != nullptr)
        particleSystem->start();
}

bool RangedCutScene::isDone()
{
    if (node == nullptr)
        return true;
    // Arrival is judged from the position the last update set, so the link ends only after an
    // update has brought the node to the target.
    if (node->getPosition().distance(to) > 0.1f)
        return false;
    cleanUp();
    return true;
}

void RangedCutScene::update(unsigned int elapsedMs)
{
    (void)elapsedMs;
    if (node == nullptr)
        return;
    // A flight shorter than a frame's worth of distance has no time to divide: it has arrived.
    const Ogre::Vector3 p = duration == 0 ? to : spline.interpolate(static_cast<float>(getElapsed()) / duration);
    node->setPosition(p);
    // The facing follows this frame's move; a frame with no move keeps the last facing.
    pointNose(p - lastPosition);
    lastPosition = p;
}

void RangedCutScene::pointNose(const Ogre::Vector3& along)
{
    // In the world's terms: a turn relative to the node's own axes would add up frame after frame.
    if (along != Ogre::Vector3::ZERO)
        node->setDirection(along, Ogre::Node::TS_WORLD, Ogre::Vector3::NEGATIVE_UNIT_Z);
}

void RangedCutScene::cleanUp()
{
    if (node == nullptr)
        return;
    // Objects come off the node before they are destroyed and before the node itself goes.
    node->detachAllObjects();
    if (trail != nullptr)
    {
        trailNode->detachAllObjects();
        sceneManager->destroySceneNode(trailNode);
        sceneManager->destroyMovableObject(trail);
        trail = nullptr;
        trailNode = nullptr;
    }
    if (particleSystem != nullptr)
    {
        Core::getSingleton().destroyParticleSystem(particleSystem);
        particleSystem = nullptr;
    }
    if (meshEntity != nullptr)
    {
        sceneManager->destroyEntity(meshEntity);
        meshEntity = nullptr;
    }
    sceneManager->destroySceneNode(node);
    node = nullptr;
}
