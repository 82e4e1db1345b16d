#pragma once

#include "core/VxSingleton.h"

#include <string>

/// Localised texts by key, read from "StaticData/StringTable/" + key in the data store.
class StringTable : public velkai::VxSingleton<StringTable>
{
public:
    /// The UTF-8 text of key; the key itself (and a log line) when the table lacks it.
    std::string getString(const std::string& key);

    /// As getString, converted to the system's ANSI code page (for window titles and the like); a missing key
    /// comes back unconverted.
    std::string getAnsiString(const std::string& key);
};
