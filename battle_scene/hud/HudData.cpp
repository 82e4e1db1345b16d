/*
 * Reads HUD values through the singleton data store and string table. Each numeric or text read
 * starts from 0, 0.0 or empty text, and it returns that same default when the store's getter
 * reports failure.
 */
#include "battle_scene/hud/HudData.h"

#include "core/DataLib.h"
#include "core/StringTable.h"

int HudData::readInt(const std::string& path)
{
    int value = 0;
    return DataLib::getSingleton().getInt(path, value) ? value : 0;
}

float HudData::readFloat(const std::string& path)
{
    float value = 0.0f;
    return DataLib::getSingleton().getFloat(path, value) ? value : 0.0f;
}

std::string HudData::readString(const std::string& path)
{
    std::string value;
    return DataLib::getSingleton().getString(path, value) ? value : std::string();
}

std::string HudData::text(const std::string& key) { return StringTable::getSingleton().getString(key); }
