#pragma once

#include "core/GameLog.h"

#include <boost/format.hpp>

#include <string>

/// The texts of the battle HUD that carry values: a string-table text or a literal used as a format template
/// ("%1%", "%2%", ...), with every format error reported. A template that does not take the values (a
/// misspelt text, a key missing from the string table, which then reads as the key itself) is logged and
/// shown as it stands, and the game goes on.
class HudText
{
public:
    template <class... Values>
    static std::string format(const std::string& pattern, const Values&... values)
    {
        try
        {
            boost::format formatter(pattern);
            formatter.exceptions(boost::io::all_error_bits);
            (formatter % ... % values);
            return formatter.str();
        }
        catch (const boost::io::format_error& error)
        {
            GameLog::critical("The HUD text \"" + pattern + "\" does not take " + std::to_string(sizeof...(values)) +
                              " value(s): " + error.what());
            return pattern;
        }
    }
};
