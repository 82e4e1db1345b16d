#include "platform/ParticleSystem.h"

#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace platform
{
    struct ParticleSystem::Body
    {
        std::string name;
        std::string templateName;
        Ogre::ParticleSystem* system;
        Ogre::SceneManager* sceneManager;
        bool empty;
        State state = State::Stopped;
        float fadeDelayLeft = -1.0f; // < 0: no fade planned
        unsigned framesFading = 0;
    };

    namespace
    {
        const std::string noName;
    }

    ParticleSystem::ParticleSystem() = default;
    ParticleSystem::~ParticleSystem() = default;

    void ParticleSystem::make(std::uint64_t systemId, const std::string& name, const std::string& templateName,
                              Ogre::ParticleSystem* system, Ogre::SceneManager* sceneManager, bool empty)
    {
        id = systemId;
        body.reset(new Body{name, templateName, system, sceneManager, empty});
        // The engine's systems emit as soon as they are attached; ours wait for start().
        system->setEmitting(false);
    }

    void ParticleSystem::destroy()
    {
        if (body == nullptr)
            return;
        detach();
        body->sceneManager->destroyParticleSystem(body->system);
        body.reset();
    }

    const std::string& ParticleSystem::getName() const { return body != nullptr ? body->name : noName; }

    const std::string& ParticleSystem::getTemplateName() const
    {
        return body != nullptr ? body->templateName : noName;
    }

    Ogre::ParticleSystem* ParticleSystem::getMovableObject() const
    {
        return body != nullptr ? body->system : nullptr;
    }

    void ParticleSystem::attachTo(Ogre::SceneNode* node)
    {
        if (body != nullptr && node != nullptr)
            node->attachObject(body->system);
    }

    void ParticleSystem::detach()
    {
        if (body != nullptr && body->system->isAttached())
            body->system->detachFromParent();
    }

    // An empty system stays Stopped whatever is asked of it: a caller that prepares, starts and then waits for
    // it to stop must not wait for ever on a system that can never emit.

    void ParticleSystem::prepare()
    {
        if (body != nullptr && !body->empty && body->state == State::Stopped)
            body->state = State::Prepared;
    }

    void ParticleSystem::start()
    {
        if (body == nullptr || body->empty)
            return;
        body->fadeDelayLeft = -1.0f;
        if (body->state != State::Started)
            body->system->clear();
        body->system->setEmitting(true);
        body->state = State::Started;
    }

    void ParticleSystem::stop()
    {
        if (body == nullptr)
            return;
        body->fadeDelayLeft = -1.0f;
        body->system->setEmitting(false);
        body->system->clear();
        body->state = State::Stopped;
    }

    void ParticleSystem::startAndStopFade(float delaySeconds)
    {
        if (body == nullptr || body->empty)
            return;
        start();
        body->fadeDelayLeft = delaySeconds > 0.0f ? delaySeconds : 0.0f;
    }

    ParticleSystem::State ParticleSystem::getState() const
    {
        return body != nullptr ? body->state : State::Stopped;
    }

    bool ParticleSystem::isEmpty() const { return body != nullptr && body->empty; }

    void ParticleSystem::frameStarted(float seconds)
    {
        if (body == nullptr)
            return;
        Body& b = *body;
        if (b.state == State::Started && b.fadeDelayLeft >= 0.0f)
        {
            b.fadeDelayLeft -= seconds;
            if (b.fadeDelayLeft <= 0.0f)
            {
                b.system->setEmitting(false);
                b.fadeDelayLeft = -1.0f;
                b.state = State::Fading;
                b.framesFading = 0;
            }
            return;
        }
        if (b.state == State::Fading)
        {
            // At least one engine update must have run since emission ended before "no particles" means
            // the fade is over rather than "not yet counted". A detached system is no longer updated, so its
            // particles would never die: its fade is over too.
            if (b.framesFading > 0 && (b.system->getNumParticles() == 0 || !b.system->isAttached()))
                b.state = State::Stopped;
            ++b.framesFading;
        }
    }

    void ParticleSystem::setVisibilityFlags(Ogre::uint32 flags)
    {
        if (body != nullptr)
            body->system->setVisibilityFlags(flags);
    }

    Ogre::uint32 ParticleSystem::getVisibilityFlags() const
    {
        return body != nullptr ? body->system->getVisibilityFlags() : 0;
    }
}
