#pragma once

#include "platform/ParticleSystem.h"

#include <OgreFrameListener.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace platform
{
    /// The game's particle layer over the engine's particle systems: the one manager, made once the engine
    /// has loaded its plug-ins and destroyed before its scene is cleared. It keeps a registry of the systems
    /// it made; only those are ever destroyed, so a stale or foreign pointer is ignored instead of freed
    /// twice. It advances every live system's fade at the start of each rendered frame.
    ///
    /// The handle of a destroyed system (16 bytes) is kept until the manager goes, so that no later system
    /// ever gets its address: a second destroy of a stale pointer can then never reach a live system that
    /// happens to sit where the old one was.
    class ParticleSystemManager : public Ogre::FrameListener
    {
    public:
        explicit ParticleSystemManager(Ogre::Root& root);
        ~ParticleSystemManager() override;

        ParticleSystemManager(const ParticleSystemManager&) = delete;
        ParticleSystemManager& operator=(const ParticleSystemManager&) = delete;

        /// The one manager; throws std::logic_error when there is none.
        static ParticleSystemManager& getSingleton();
        /// The one manager, or null before it is made and after it is gone.
        static ParticleSystemManager* getSingletonPtr();

        /// A new, stopped system from the template, in the scene manager. The name must be unique among the
        /// scene manager's particle systems (the engine throws otherwise). An unknown template is logged at
        /// the critical level and gives an empty system that never emits and reports stopped.
        ParticleSystem* createParticleSystem(const std::string& name, const std::string& templateName,
                                             Ogre::SceneManager* sceneManager);

        /// Destroys a system this manager made and has not destroyed yet, detaching it first; any other
        /// pointer (null, unknown, already destroyed) is left alone. The handle stays, inert.
        void destroyParticleSystem(ParticleSystem* system, Ogre::SceneManager* sceneManager);

        void destroyAllParticleSystems();

        bool isLive(const ParticleSystem* system) const;
        std::size_t getNumParticleSystems() const { return systems.size(); }
        bool hasTemplate(const std::string& templateName) const;

        bool frameStarted(const Ogre::FrameEvent& event) override;

    private:
        ParticleSystem* newHandle();

        Ogre::Root& root;
        // Blocks of handles, never freed nor moved while the manager lives (see above).
        std::vector<std::unique_ptr<ParticleSystem[]>> handleBlocks;
        std::size_t handlesUsedInLastBlock = 0;
        std::uint64_t lastId = 0;
        // The live systems; looked up by address without touching the pointer, which may be anything.
        std::unordered_set<ParticleSystem*> systems;
    };
}
