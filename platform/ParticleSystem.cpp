#include "platform/ParticleSystem.h"

#include <OgreParticleSystem.h>
#include <OgreSceneNode.h>

namespace platform
{
    ParticleSystem::ParticleSystem(const std::string& name, const std::string& templateName,
                                   Ogre::ParticleSystem* system, Ogre::SceneManager* sceneManager, bool empty)
        : name(name), templateName(templateName), system(system), sceneManager(sceneManager), empty(empty)
    {
        // The engine's systems emit as soon as they are attached; ours wait for start().
        system->setEmitting(false);
    }

    void ParticleSystem::attachTo(Ogre::SceneNode* node)
    {
        if (node != nullptr)
            node->attachObject(system);
    }

    void ParticleSystem::detach()
    {
        if (system->isAttached())
            system->detachFromParent();
    }

    void ParticleSystem::prepare()
    {
        if (state == State::Stopped)
            state = State::Prepared;
    }

    void ParticleSystem::start()
    {
        fadeDelayLeft = -1.0f;
        if (empty)
            return;
        if (state != State::Started)
            system->clear();
        system->setEmitting(true);
        state = State::Started;
    }

    void ParticleSystem::stop()
    {
        fadeDelayLeft = -1.0f;
        system->setEmitting(false);
        system->clear();
        state = State::Stopped;
    }

    void ParticleSystem::startAndStopFade(float delaySeconds)
    {
        if (empty)
            return;
        start();
        fadeDelayLeft = delaySeconds > 0.0f ? delaySeconds : 0.0f;
    }

    void ParticleSystem::frameStarted(float seconds)
    {
        if (state == State::Started && fadeDelayLeft >= 0.0f)
        {
            fadeDelayLeft -= seconds;
            if (fadeDelayLeft <= 0.0f)
            {
                system->setEmitting(false);
                fadeDelayLeft = -1.0f;
                state = State::Fading;
                framesFading = 0;
            }
            return;
        }
        if (state == State::Fading)
        {
            // At least one engine update must have run since emission ended before "no particles" means
            // the fade is over rather than "not yet counted". A detached system is no longer updated, so its
            // particles would never die: its fade is over too.
            if (framesFading > 0 && (system->getNumParticles() == 0 || !system->isAttached()))
                state = State::Stopped;
            ++framesFading;
        }
    }

    void ParticleSystem::setVisibilityFlags(Ogre::uint32 flags) { system->setVisibilityFlags(flags); }

    Ogre::uint32 ParticleSystem::getVisibilityFlags() const { return system->getVisibilityFlags(); }
}
