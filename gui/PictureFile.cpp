/*
 * Works out whether the engine can show a picture by name, and how big it is, before a screen
 * gives that name to a widget. pixelSize asks the texture manager first, then the resource groups
 * and an image decoder; showableName wraps it for widgets and returns the name itself, or the
 * empty name after a log line.
 */
#include "gui/PictureFile.h"

#include "core/GameLog.h"

#include <OgreException.h>
#include <OgreImage.h>
#include <OgreResourceGroupManager.h>
#include <OgreTextureManager.h>

bool PictureFile::pixelSize(const std::string& name, MyGUI::IntSize& size)
{
    try
    {
        // A texture the engine already holds with a non-zero width answers at once, with no file
        // read.
        Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
        Ogre::TexturePtr texture = textures.getByName(name, Ogre::RGN_AUTODETECT);
        if (texture && texture->getWidth() > 0)
        {
            size.set(static_cast<int>(texture->getWidth()), static_cast<int>(texture->getHeight()));
            return true;
        }
        // The existence check comes first, so a name found nowhere returns false quietly, without
        // the exception and the critical log of a failed load.
        if (!Ogre::ResourceGroupManager::getSingleton().resourceExistsInAnyGroup(name))
            return false;
        // The file is decoded in full only to learn its width and height.
        Ogre::Image image;
        image.load(name, Ogre::RGN_AUTODETECT);
        size.set(static_cast<int>(image.getWidth()), static_cast<int>(image.getHeight()));
        return true;
    }
    catch (const Ogre::Exception& e)
    {
        GameLog::critical("The picture \"" + name + "\" cannot be read: " + e.getDescription());
        return false;
    }
}

std::string PictureFile::showableName(const std::string& name, MyGUI::IntSize& size, const char* what)
{
    // An empty name returns at once, with no lookup and no log.
    if (name.empty())
        return name;
    if (pixelSize(name, size))
        return name;
    GameLog::critical(std::string(what) + ": the picture \"" + name +
                      "\" is neither a texture nor an image file; it is not shown");
    return std::string();
}
