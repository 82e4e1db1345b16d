#pragma once

#include <OgrePrerequisites.h>

#include <cstdint>
#include <memory>
#include <string>

namespace platform
{
    class ParticleSystemManager;

    /// One particle system of the game's particle layer over the engine's particle systems. It is made and
    /// destroyed only by `ParticleSystemManager`; callers attach it to a scene node and drive it.
    ///
    /// States: a new system is stopped and emits nothing until it is started. A started system emits until
    /// it is stopped (at once: its particles vanish) or, after startAndStopFade, until its delay has run
    /// out; then it stops emitting and reports stopped once its last particle has died, never in the frame
    /// in which it was started. An empty system (its template was unknown) never emits and reports stopped
    /// whatever was asked of it, so code that waits for it to stop goes on at once.
    ///
    /// Identity: the object a caller holds is a small handle that the manager keeps until it goes itself,
    /// even after the system is destroyed. So its address is never handed out for another system, and a
    /// stale pointer stays harmless: destroying it again is ignored, and its operations do nothing (it
    /// reports stopped, without a movable object and with an empty name).
    class ParticleSystem
    {
    public:
        enum class State
        {
            Stopped,
            Prepared,
            Started,
            Fading
        };

        ~ParticleSystem();

        ParticleSystem(const ParticleSystem&) = delete;
        ParticleSystem& operator=(const ParticleSystem&) = delete;

        /// The system's number, counted from 1 in the order the manager made them; never given twice.
        std::uint64_t getId() const { return id; }
        /// False once the system has been destroyed.
        bool isLive() const { return body != nullptr; }

        const std::string& getName() const;
        const std::string& getTemplateName() const;

        /// The engine's movable object, for attaching to a scene node; null once the system is destroyed.
        Ogre::ParticleSystem* getMovableObject() const;

        void attachTo(Ogre::SceneNode* node);
        /// Detaches it from its scene node, if it has one.
        void detach();

        void prepare();
        void start();
        void stop();
        /// Starts emission, which stops by itself after `delaySeconds`; the particles then fade out.
        void startAndStopFade(float delaySeconds);

        State getState() const;
        bool isStopped() const { return getState() == State::Stopped; }
        bool isEmpty() const;

        void setVisibilityFlags(Ogre::uint32 flags);
        Ogre::uint32 getVisibilityFlags() const;

    private:
        friend class ParticleSystemManager;

        struct Body;

        /// A handle that has no system yet; the manager gives it one with `make`.
        ParticleSystem();

        void make(std::uint64_t id, const std::string& name, const std::string& templateName,
                  Ogre::ParticleSystem* system, Ogre::SceneManager* sceneManager, bool empty);
        /// Detaches the engine's system and destroys it in the scene manager that made it; the handle stays.
        void destroy();

        /// One frame has begun, `seconds` after the previous one.
        void frameStarted(float seconds);

        std::unique_ptr<Body> body;
        std::uint64_t id = 0;
    };
}
