#pragma once

#include "core/XmlException.h"

#include <sstream>
#include <string>

class TiXmlElement;

/// Text <-> value conversions of the data store's XML format.
///
/// Writing uses a default-configured output stream (integers in decimal, floating point in general notation
/// with 6 significant digits). Reading uses an input stream and only asks whether the extraction succeeded,
/// so "3.7" reads as the integer 3 and "12abc" as 12; "abc" and "" fail. Save files written by earlier builds
/// depend on exactly these rules, so they must not be tightened.
class XmlValue
{
public:
    static std::string toText(int value);
    static std::string toText(unsigned int value);
    static std::string toText(float value);
    static std::string toText(double value);

    /// Converts text into out; throws XmlException when the stream extraction fails. out is untouched then.
    template <class T>
    static void fromText(const std::string& text, T& out)
    {
        T value{};
        if (!parse(text, value))
            throw XmlException("Could not convert \"" + text + "\" to the target type");
        out = value;
    }

    /// The text of attribute name of element; throws XmlException when the attribute is missing.
    static const std::string& attribute(const TiXmlElement& element, const char* name);

    /// Reads attribute name of element converted to T; throws XmlException (naming the element and the
    /// attribute) when it is missing or does not convert. out is untouched then.
    template <class T>
    static void readAttribute(const TiXmlElement& element, const char* name, T& out)
    {
        const std::string& text = attribute(element, name);
        if (!parse(text, out))
            throw XmlException("Could not convert \"" + text + "\" of attribute '" + name + "' of element <" +
                               elementName(element) + "> to the target type");
    }

private:
    static bool parse(const std::string& text, std::string& out)
    {
        out = text;
        return true;
    }
    static bool parse(const std::string& text, int& out);
    static bool parse(const std::string& text, unsigned int& out);
    static bool parse(const std::string& text, float& out);
    static bool parse(const std::string& text, double& out);

    static const std::string& elementName(const TiXmlElement& element);
};
