#pragma once

#include "core/GameLog.h"

#include <boost/format.hpp>

#include <string>

/// The texts of the battle HUD that carry values: a string-table text or a literal used as a format template
/// ("%1%", "%2%", ...), with every format error reported. A template that does not take the values (a
/// misspelt text, a key missing from the string table, which then reads as the key itself) is logged and
/// filled as far as it goes: the values it has places for are shown, those it lacks left out, a place without
/// a value left empty. The game goes on.
class HudText
{
public:
    template <class... Values>
    static std::string format(const std::string& pattern, const Values&... values)
    {
        try
        {
            return apply(pattern, boost::io::all_error_bits, values...);
        }
        catch (const boost::io::format_error& error)
        {
            GameLog::critical("The HUD text \"" + pattern + "\" does not take " + std::to_string(sizeof...(values)) +
                              " value(s): " + error.what());
        }
        try
        {
            return apply(pattern, boost::io::no_error_bits, values...);
        }
        catch (const boost::io::format_error&)
        {
            return pattern;
        }
    }

private:
    template <class... Values>
    static std::string apply(const std::string& pattern, unsigned char errorBits, const Values&... values)
    {
        boost::format formatter;
        formatter.exceptions(errorBits);
        formatter.parse(pattern);
        (formatter % ... % values);
        return formatter.str();
    }
};
