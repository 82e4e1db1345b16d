#pragma once

#include <stdexcept>
#include <string>

/// An error of the XML layer: a file that cannot be read, parsed or written, or an attribute that is missing
/// or does not convert. The data store catches it, logs its text and fails the one operation.
class XmlException : public std::runtime_error
{
public:
    explicit XmlException(const std::string& message) : std::runtime_error(message) {}
};
