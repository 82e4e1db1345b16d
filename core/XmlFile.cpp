#include "core/XmlFile.h"

#include "core/GameLog.h"
#include "core/XmlException.h"
#include "platform/PathResolver.h"

#include <tinyxml.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace
{
    XmlFile::SaveStepHook saveStepHook = nullptr;

    void passed(XmlFile::SaveStep step)
    {
        if (saveStepHook != nullptr)
            saveStepHook(step);
    }

    std::string systemError() { return std::strerror(errno); }

    // Bytes of the character a byte starts, as the parser counts them.
    size_t characterLength(unsigned char c) { return c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1; }

    // Parses text as UTF-8 into document: what is wrong with it, or an empty text.
    //
    // The parser takes a character's bytes at once, as many as its first byte announces, even when the text
    // ends before them: a text that breaks off in the middle of a character, or holds a zero byte (where the
    // parser stops), would send it reading past the end. Such a text is damaged anyway and is not parsed.
    std::string parse(const std::string& text, TiXmlDocument& document)
    {
        const size_t zero = text.find('\0');
        if (zero != std::string::npos)
            return "it holds a zero byte (byte " + std::to_string(zero + 1) + "), so it is not text";
        const size_t size = text.size();
        for (size_t i = size > 3 ? size - 3 : 0; i < size; ++i)
            if (characterLength(static_cast<unsigned char>(text[i])) > size - i)
                return "it breaks off in the middle of a character, so it was cut short";

        document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
        if (!document.Error())
            return std::string();
        std::ostringstream problem;
        problem << "it is not valid XML: " << document.ErrorDesc();
        if (document.ErrorRow() > 0) // the parser knows no place for some errors (a text that breaks off)
            problem << " (line " << document.ErrorRow() << ", column " << document.ErrorCol() << ")";
        return problem.str();
    }

    // Whether a declaration stands anywhere inside element (the parser takes "<?xml" inside an element as one).
    bool holdsDeclaration(const TiXmlNode& element)
    {
        for (const TiXmlNode* node = element.FirstChild(); node != nullptr; node = node->NextSibling())
            if (node->ToDeclaration() != nullptr || (node->ToElement() != nullptr && holdsDeclaration(*node)))
                return true;
        return false;
    }

    void removeDeclarations(TiXmlNode& element)
    {
        TiXmlNode* node = element.FirstChild();
        while (node != nullptr)
        {
            TiXmlNode* next = node->NextSibling();
            if (node->ToDeclaration() != nullptr)
                element.RemoveChild(node);
            else if (node->ToElement() != nullptr)
                removeDeclarations(*node);
            node = next;
        }
    }

    std::string printedNode(const TiXmlNode& node)
    {
        TiXmlPrinter printer;
        node.Accept(&printer);
        return printer.Str();
    }

    // The text of a document as the store writes it: a declaration of its own in front, and none elsewhere.
    // The printer writes a declaration's values as they are, unescaped, so one read from a file (a loaded save)
    // holding a quote and a '>' ends early when read back, and what it printed after them takes the place of
    // elements, the root's among them. The store reads and writes UTF-8 only, and reads no declaration.
    std::string printed(const TiXmlDocument& document)
    {
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";
        for (const TiXmlNode* node = document.FirstChild(); node != nullptr; node = node->NextSibling())
        {
            if (node->ToDeclaration() != nullptr)
                continue;
            const TiXmlElement* element = node->ToElement();
            if (element != nullptr && holdsDeclaration(*element))
            {
                // Rare (only a file written by hand holds one), so the copy costs nothing in the usual save.
                const std::unique_ptr<TiXmlElement> copy(XmlFile::cloneElement(*element));
                removeDeclarations(*copy);
                text += printedNode(*copy);
            }
            else
                text += printedNode(*node);
        }
        return text;
    }

    // The library's own copy hands names and values on as C strings, so a value holding a zero character (a
    // file's "&#0;") lost all that followed it; it also carried the store's user data over.
    TiXmlNode* copyOf(const TiXmlNode& node)
    {
        if (const TiXmlElement* element = node.ToElement())
        {
            auto* copy = new TiXmlElement(element->ValueStr());
            for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute != nullptr;
                 attribute = attribute->Next())
                copy->SetAttribute(attribute->NameTStr(), attribute->ValueStr());
            for (const TiXmlNode* child = element->FirstChild(); child != nullptr; child = child->NextSibling())
                copy->LinkEndChild(copyOf(*child));
            return copy;
        }
        if (const TiXmlText* text = node.ToText())
        {
            auto* copy = new TiXmlText(text->ValueStr());
            copy->SetCDATA(text->CDATA());
            return copy;
        }
        // Comments and unknown nodes keep the file's own bytes, which hold no zero; declarations are not saved.
        TiXmlNode* copy = node.Clone();
        copy->SetUserData(nullptr);
        return copy;
    }

    bool writeAll(int fd, const std::string& text)
    {
        const char* data = text.data();
        size_t left = text.size();
        while (left > 0)
        {
            const ssize_t written = ::write(fd, data, std::min(left, XmlFile::SavePieceBytes));
            if (written < 0)
            {
                if (errno == EINTR)
                    continue;
                return false;
            }
            data += written;
            left -= static_cast<size_t>(written);
            passed(XmlFile::SaveStep::Written);
        }
        return true;
    }
}

std::unique_ptr<TiXmlDocument> XmlFile::load(const std::string& fileName)
{
    const std::string path = platform::PathResolver::resolve(fileName);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw XmlException("Cannot open the file " + fileName + ": " + systemError());
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad())
        throw XmlException("Cannot read the file " + fileName);

    auto document = std::make_unique<TiXmlDocument>(path);
    const std::string problem = parse(content.str(), *document);
    if (!problem.empty())
        throw XmlException("The file " + fileName + " cannot be read: " + problem);
    if (document->RootElement() == nullptr)
        throw XmlException("The file " + fileName + " holds no element");
    return document;
}

void XmlFile::save(const TiXmlDocument& document, const std::string& fileName)
{
    const std::string text = printed(document);
    // The printer writes the bytes of a value as they are, but the parser reads broken UTF-8 in its own way:
    // a character cut short (a script that cut a name in the middle of a character) swallows the closing
    // quote after it. A text that would not read back, or not as a file load() takes, is never written, so
    // the file keeps what it held.
    TiXmlDocument readBack;
    std::string problem = parse(text, readBack);
    if (problem.empty() && readBack.RootElement() == nullptr)
        problem = "it holds no element";
    if (!problem.empty())
        throw XmlException("Cannot write the file " + fileName + ": its text would not read back (" + problem +
                           "); the file keeps what it held");

    const std::string path = platform::PathResolver::resolve(fileName);
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw XmlException("Cannot create the file " + temporary + ": " + systemError());
    passed(SaveStep::Created);

    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    std::string error = ok ? std::string() : systemError();
    if (ok)
        passed(SaveStep::Synced);
    if (::close(fd) != 0 && ok)
    {
        ok = false;
        error = systemError();
    }
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        ok = false;
        error = systemError();
    }
    if (!ok)
    {
        ::unlink(temporary.c_str());
        throw XmlException("Cannot write the file " + fileName + ": " + error);
    }
    passed(SaveStep::Renamed);

    // The rename is an entry of the folder: until the folder is on the disk too, a power cut can bring back the
    // older file under the name.
    const std::string folder = path.find('/') == std::string::npos ? "." : path.substr(0, path.rfind('/') + 1);
    error.clear();
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0 || ::fsync(folderFd) != 0)
        error = systemError();
    if (folderFd >= 0)
        ::close(folderFd);
    // The new file is in place and reads back whole: the save is not undone for this, only told.
    if (!error.empty())
    {
        GameLog::critical("The file " + fileName + " is written, but its folder could not be put on the disk (" +
                          error + "): a power cut may still bring back the file it replaced");
        return;
    }
    passed(SaveStep::FolderSynced);
}

void XmlFile::setSaveStepHook(SaveStepHook hook) { saveStepHook = hook; }

TiXmlElement* XmlFile::cloneElement(const TiXmlElement& element) { return copyOf(element)->ToElement(); }
