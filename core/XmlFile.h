#pragma once

#include <memory>
#include <string>

class TiXmlDocument;
class TiXmlElement;

/// Reading and writing whole XML documents, with every failure raised as an XmlException whose text says
/// which file and what went wrong. Paths are the game's own (Windows-style relative paths are resolved).
class XmlFile
{
public:
    /// Parses the file as UTF-8 into a new document. Throws when the file cannot be opened, does not parse or
    /// holds no element at all; nothing is returned half-read.
    static std::unique_ptr<TiXmlDocument> load(const std::string& fileName);

    /// Writes the document through the XML printer. The text goes to a new file beside the target first and
    /// is then renamed over it, so a crash or a full disk leaves the old file whole. Throws on any failure.
    static void save(const TiXmlDocument& document, const std::string& fileName);

    /// A deep copy of element and its subtree that carries none of the source's user data (the store keeps its
    /// child indexes there, and they belong to the original elements).
    static TiXmlElement* cloneElement(const TiXmlElement& element);
};
