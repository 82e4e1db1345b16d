#pragma once

#include <string>

/// The data-store reads of the battle HUD's panels. A value the store cannot give (it has logged why) reads as
/// 0 or the empty text, so the panel still shows what it can.
class HudData
{
public:
    static int readInt(const std::string& path);
    static float readFloat(const std::string& path);
    static std::string readString(const std::string& path);
    /// The string table's text of key.
    static std::string text(const std::string& key);
};
