/*
 * Plays a particle system at a point of the map rather than on a squad: a named scene node and its
 * system are made with the link, the system starts and fades out when the link starts, and the
 * link is done once the system has stopped. Both are destroyed with the link.
 */
#include "battle_scene/cutscenes/MapPUCutScene.h"

#include "battle_scene/cutscenes/ModelCutScene.h"
#include "core/Core.h"
#include "platform/ParticleSystem.h"

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace
{
    unsigned int nodeCount = 0;
}

MapPUCutScene::MapPUCutScene(const Ogre::Vector3& position, float fadeSeconds, const std::string& particleTemplate,
                             const std::string& sound)
    : sound(sound), fadeTime(fadeSeconds)
{
    Core& core = Core::getSingleton();
    // The engine leaves unnamed nodes with an empty name, which would give every impact the same system name.
    node = core.sceneManager->getRootSceneNode()->createChildSceneNode("MapPU" + std::to_string(nodeCount++));
    // Named after its node, so each impact's system gets its own name.
    particleSystem = core.createParticleSystem(node->getName() + "_PU", particleTemplate);
    particleSystem->attachTo(node);
    node->setPosition(position);
    particleSystem->prepare();
}

MapPUCutScene::~MapPUCutScene()
{
    Core& core = Core::getSingleton();
    // The system goes before the node it is attached to, so it is never left on a destroyed node.
    core.destroyParticleSystem(particleSystem);
    core.sceneManager->destroySceneNode(node);
}

void MapPUCutScene::onStart()
{
    // Starts the emission and lets it fade out over fadeTime seconds.
    particleSystem->startAndStopFade(fadeTime);
    ModelCutScene::playSound(sound);
}

bool MapPUCutScene::isDone() { return particleSystem->isStopped(); }

// A forced end stops the system.
void MapPUCutScene::onEnd() { particleSystem->stop(); }
