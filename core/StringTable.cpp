/*
 * Both lookups read the same data-store path and return the key itself when it is missing; the
 * ANSI variant converts found text from UTF-8 through UTF-16.
 */
#include "core/StringTable.h"

#include "core/DataLib.h"
#include "platform/TextConverter.h"

namespace
{
    bool lookUp(const std::string& key, std::string& text)
    {
        return DataLib::getSingleton().getString("StaticData/StringTable/" + key, text, false);
    }
}

std::string StringTable::getString(const std::string& key)
{
    std::string text;
    return lookUp(key, text) ? text : key;
}

std::string StringTable::getAnsiString(const std::string& key)
{
    std::string text;
    if (!lookUp(key, text))
        return key;
    return platform::TextConverter::utf16ToAnsi(platform::TextConverter::utf8ToUtf16(text));
}
