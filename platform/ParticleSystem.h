#pragma once

#include <OgrePrerequisites.h>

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
    /// in which it was started. An empty system (its template was unknown) never emits and always reports
    /// stopped.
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

        const std::string& getName() const { return name; }
        const std::string& getTemplateName() const { return templateName; }

        /// The engine's movable object, for attaching to a scene node; never null.
        Ogre::ParticleSystem* getMovableObject() const { return system; }

        void attachTo(Ogre::SceneNode* node);
        /// Detaches it from its scene node, if it has one.
        void detach();

        void prepare();
        void start();
        void stop();
        /// Starts emission, which stops by itself after `delaySeconds`; the particles then fade out.
        void startAndStopFade(float delaySeconds);

        State getState() const { return state; }
        bool isStopped() const { return state == State::Stopped; }
        bool isEmpty() const { return empty; }

        void setVisibilityFlags(Ogre::uint32 flags);
        Ogre::uint32 getVisibilityFlags() const;

    private:
        friend class ParticleSystemManager;

        ParticleSystem(const std::string& name, const std::string& templateName, Ogre::ParticleSystem* system,
                       Ogre::SceneManager* sceneManager, bool empty);

        /// One frame has begun, `seconds` after the previous one.
        void frameStarted(float seconds);

        std::string name;
        std::string templateName;
        Ogre::ParticleSystem* system;
        Ogre::SceneManager* sceneManager;
        bool empty;
        State state = State::Stopped;
        float fadeDelayLeft = -1.0f; // < 0: no fade planned
        unsigned framesFading = 0;
    };
}
