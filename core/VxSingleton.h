#pragma once

#include "core/VxException.h"

namespace velkai
{
    /// Base of every process-wide manager. The instance is registered by construction and unregistered by
    /// destruction; nothing is created lazily, so asking for a manager that does not exist is a bug and throws.
    template <class T>
    class VxSingleton
    {
    public:
        VxSingleton()
        {
            if (sInstance != nullptr)
                throw VxException("VxSingleton error : constructor");
            sInstance = completeObject(this);
        }

        // NOTE: managers also derive from engine listener interfaces whose virtual destructors are noexcept,
        // so this destructor cannot be declared throwing. Destroying a missing instance still raises the
        // framework's exception; escaping a destructor it ends the program through std::terminate, and the
        // crash reporter's terminate handler records its message.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wterminate"
        ~VxSingleton()
        {
            if (sInstance == nullptr)
                throw VxException("VxSingleton error : destructors");
            sInstance = nullptr;
        }
#pragma GCC diagnostic pop

        VxSingleton(const VxSingleton&) = delete;
        VxSingleton& operator=(const VxSingleton&) = delete;

        static T& getSingleton()
        {
            if (sInstance == nullptr)
                throw VxException("VxSingleton error : getSingleton");
            return *sInstance;
        }

        static T* getSingletonPtr()
        {
            if (sInstance == nullptr)
                throw VxException("VxSingleton error : getSingletonPtr");
            return sInstance;
        }

        /// Whether an instance is registered. For code that may run before start-up or after shutdown
        /// (logging, tests); game code asks the accessors and relies on the manager being there.
        static bool exists() { return sInstance != nullptr; }

    private:
        // The complete object's address, wherever this base sits among T's bases. The cast runs while T is
        // still being built, which the vptr sanitizer would report although only the address is taken.
        __attribute__((no_sanitize("vptr"))) static T* completeObject(VxSingleton* base)
        {
            return static_cast<T*>(base);
        }

        static inline T* sInstance = nullptr;
    };
}
