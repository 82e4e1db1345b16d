/*
 * Both levels go through one helper that checks at each call whether the engine's log manager and
 * its default log exist, writing there if so and to standard error otherwise.
 */
#include "core/GameLog.h"

#include <OgreLogManager.h>

#include <iostream>

namespace
{
    void write(const std::string& message, Ogre::LogMessageLevel level)
    {
        Ogre::LogManager* manager = Ogre::LogManager::getSingletonPtr();
        if (manager != nullptr && manager->getDefaultLog() != nullptr)
            manager->logMessage(message, level);
        else
            std::cerr << message << std::endl;
    }
}

void GameLog::critical(const std::string& message) { write(message, Ogre::LML_CRITICAL); }

void GameLog::normal(const std::string& message) { write(message, Ogre::LML_NORMAL); }
