#include "platform/ParticleSystemManager.h"

#include <OgreLogManager.h>
#include <OgreParticleSystem.h>
#include <OgreParticleSystemManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>

#include <iostream>
#include <stdexcept>

namespace platform
{
    namespace
    {
        ParticleSystemManager* gInstance = nullptr;

        void logCritical(const std::string& message)
        {
            Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr();
            if (log != nullptr && log->getDefaultLog() != nullptr)
                log->logMessage(message, Ogre::LML_CRITICAL);
            else
                std::cerr << message << std::endl;
        }
    }

    ParticleSystemManager::ParticleSystemManager(Ogre::Root& root) : root(root)
    {
        if (gInstance != nullptr)
            throw std::logic_error("A second particle system manager was made.");
        gInstance = this;
        root.addFrameListener(this);
    }

    ParticleSystemManager::~ParticleSystemManager()
    {
        destroyAllParticleSystems();
        root.removeFrameListener(this);
        gInstance = nullptr;
    }

    ParticleSystemManager& ParticleSystemManager::getSingleton()
    {
        if (gInstance == nullptr)
            throw std::logic_error("The particle system manager does not exist.");
        return *gInstance;
    }

    ParticleSystemManager* ParticleSystemManager::getSingletonPtr() { return gInstance; }

    bool ParticleSystemManager::hasTemplate(const std::string& templateName) const
    {
        return Ogre::ParticleSystemManager::getSingleton().getTemplate(templateName) != nullptr;
    }

    ParticleSystem* ParticleSystemManager::createParticleSystem(const std::string& name,
                                                                const std::string& templateName,
                                                                Ogre::SceneManager* sceneManager)
    {
        const bool known = hasTemplate(templateName);
        Ogre::ParticleSystem* engineSystem = nullptr;
        if (known)
            engineSystem = sceneManager->createParticleSystem(name, templateName);
        else
        {
            logCritical("Particle system \"" + name + "\": the particle template \"" + templateName +
                        "\" is unknown; the system stays empty.");
            // No emitters: a real movable object that callers can attach and drive, which shows nothing.
            engineSystem = sceneManager->createParticleSystem(name, 1);
        }
        std::unique_ptr<ParticleSystem> system(
            new ParticleSystem(name, templateName, engineSystem, sceneManager, !known));
        ParticleSystem* result = system.get();
        systems.emplace(result, std::move(system));
        return result;
    }

    void ParticleSystemManager::destroyParticleSystem(ParticleSystem* system, Ogre::SceneManager* sceneManager)
    {
        auto it = systems.find(system);
        if (it == systems.end())
            return;
        // The system belongs to the scene manager that made it, whichever one the caller names.
        (void)sceneManager;
        system->detach();
        system->sceneManager->destroyParticleSystem(system->getMovableObject());
        systems.erase(it);
    }

    void ParticleSystemManager::destroyAllParticleSystems()
    {
        while (!systems.empty())
        {
            ParticleSystem* system = const_cast<ParticleSystem*>(systems.begin()->first);
            destroyParticleSystem(system, system->sceneManager);
        }
    }

    bool ParticleSystemManager::isLive(const ParticleSystem* system) const { return systems.count(system) != 0; }

    bool ParticleSystemManager::frameStarted(const Ogre::FrameEvent& event)
    {
        for (auto& entry : systems)
            entry.second->frameStarted(event.timeSinceLastFrame);
        return true;
    }
}
