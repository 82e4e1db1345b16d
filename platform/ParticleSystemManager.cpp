/*
 * Keeps the one manager in a file-level pointer, set by the constructor and cleared by the
 * destructor, and hooks it into the engine's frame loop. Each created system pairs an engine
 * particle system with a handle taken from fixed blocks. An unknown template gets an emitter-less
 * system instead. The handle's address goes into a set, which alone decides what is live: destroy
 * calls and the per-frame update reach only handles in that set.
 */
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

        // 256 handles of 16 bytes: a block holds the systems of a few cut scenes.
        constexpr std::size_t HandlesPerBlock = 256;

        // Falls back to standard error when the engine's log manager is not up yet or has no
        // default log.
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
        // Registered here and removed in the destructor, so frameStarted runs while the manager
        // lives.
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
        ParticleSystem* system = nullptr;
        try
        {
            system = newHandle();
            systems.insert(system);
            // lastId grows before make. An id is therefore never handed out twice, even if make
            // throws, and the first system gets 1.
            system->make(++lastId, name, templateName, engineSystem, sceneManager, !known);
        }
        catch (...)
        {
            // Out of memory: nothing is left half made (a handle taken stays unused).
            if (system != nullptr)
                systems.erase(system);
            // The engine system was made before the handle, so it is always the part to undo.
            sceneManager->destroyParticleSystem(engineSystem);
            throw;
        }
        return system;
    }

    ParticleSystem* ParticleSystemManager::newHandle()
    {
        if (handleBlocks.empty() || handlesUsedInLastBlock == HandlesPerBlock)
        {
            // A missing or full block brings a new one of 256 default handles; the 257th system
            // lands at index 0 of the second block. When the vector grows it moves the
            // unique_ptrs, not the handles.
            std::unique_ptr<ParticleSystem[]> block(new ParticleSystem[HandlesPerBlock]);
            handleBlocks.push_back(std::move(block));
            handlesUsedInLastBlock = 0;
        }
        return &handleBlocks.back()[handlesUsedInLastBlock++];
    }

    void ParticleSystemManager::destroyParticleSystem(ParticleSystem* system, Ogre::SceneManager* sceneManager)
    {
        // The pointer is only compared as a key. It is not dereferenced unless it is found.
        auto it = systems.find(system);
        if (it == systems.end())
            return;
        // The system belongs to the scene manager that made it, whichever one the caller names.
        (void)sceneManager;
        systems.erase(it);
        system->destroy();
    }

    void ParticleSystemManager::destroyAllParticleSystems()
    {
        while (!systems.empty())
            destroyParticleSystem(*systems.begin(), nullptr);
    }

    bool ParticleSystemManager::isLive(const ParticleSystem* system) const
    {
        // The set holds non-const pointers, so the const one is cast only for the lookup.
        return systems.count(const_cast<ParticleSystem*>(system)) != 0;
    }

    bool ParticleSystemManager::frameStarted(const Ogre::FrameEvent& event)
    {
        for (ParticleSystem* system : systems)
            system->frameStarted(event.timeSinceLastFrame);
        // Returning true keeps the engine's render loop going.
        return true;
    }
}
