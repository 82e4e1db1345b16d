#include "core/XmlValue.h"

#include <tinyxml.h>

#include <locale>

namespace
{
    // Streams are reused: building one (and its locale) costs more than the conversion itself, and the
    // battle rules convert values every frame. The classic locale keeps "." as the decimal point whatever
    // locale the process was given.
    std::ostringstream& outStream()
    {
        thread_local std::ostringstream stream = [] {
            std::ostringstream s;
            s.imbue(std::locale::classic());
            return s;
        }();
        stream.str(std::string());
        stream.clear();
        return stream;
    }

    std::istringstream& inStream(const std::string& text)
    {
        thread_local std::istringstream stream = [] {
            std::istringstream s;
            s.imbue(std::locale::classic());
            return s;
        }();
        stream.clear();
        stream.str(text);
        return stream;
    }

    template <class T>
    std::string writeNumber(T value)
    {
        std::ostringstream& stream = outStream();
        stream << value;
        return stream.str();
    }

    template <class T>
    bool readNumber(const std::string& text, T& out)
    {
        T value{};
        std::istringstream& stream = inStream(text);
        stream >> value;
        if (stream.fail())
            return false;
        out = value;
        return true;
    }

    // Plain decimal texts of up to nine digits ("42", "-7") are by far the most common integers in the store;
    // they cannot overflow and read the same as through a stream, so they skip it.
    bool readPlainDecimal(const std::string& text, bool allowMinus, long long& out)
    {
        size_t i = 0;
        const bool negative = allowMinus && !text.empty() && text[0] == '-';
        if (negative)
            i = 1;
        const size_t digits = text.size() - i;
        if (digits == 0 || digits > 9)
            return false;
        long long value = 0;
        for (; i < text.size(); ++i)
        {
            const char c = text[i];
            if (c < '0' || c > '9')
                return false;
            value = value * 10 + (c - '0');
        }
        out = negative ? -value : value;
        return true;
    }
}

std::string XmlValue::toText(int value) { return std::to_string(value); }

std::string XmlValue::toText(unsigned int value) { return std::to_string(value); }

std::string XmlValue::toText(float value) { return writeNumber(value); }

std::string XmlValue::toText(double value) { return writeNumber(value); }

bool XmlValue::parse(const std::string& text, int& out)
{
    long long plain = 0;
    if (readPlainDecimal(text, true, plain))
    {
        out = static_cast<int>(plain);
        return true;
    }
    return readNumber(text, out);
}

bool XmlValue::parse(const std::string& text, unsigned int& out)
{
    long long plain = 0;
    if (readPlainDecimal(text, false, plain))
    {
        out = static_cast<unsigned int>(plain);
        return true;
    }
    return readNumber(text, out);
}

bool XmlValue::parse(const std::string& text, float& out) { return readNumber(text, out); }

bool XmlValue::parse(const std::string& text, double& out) { return readNumber(text, out); }

const std::string& XmlValue::attribute(const TiXmlElement& element, const char* name)
{
    for (const TiXmlAttribute* a = element.FirstAttribute(); a != nullptr; a = a->Next())
        if (a->NameTStr() == name)
            return a->ValueStr();
    throw XmlException("Attribute '" + std::string(name) + "' does not exist in element <" + element.ValueStr() +
                       ">");
}

const std::string& XmlValue::elementName(const TiXmlElement& element) { return element.ValueStr(); }
