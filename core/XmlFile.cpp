#include "core/XmlFile.h"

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

    void clearUserData(TiXmlNode& node)
    {
        node.SetUserData(nullptr);
        for (TiXmlNode* child = node.FirstChild(); child != nullptr; child = child->NextSibling())
            clearUserData(*child);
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
    document->Parse(content.str().c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (document->Error())
    {
        std::ostringstream message;
        message << "The file " << fileName << " is not valid XML: " << document->ErrorDesc();
        if (document->ErrorRow() > 0) // the parser knows no place for some errors (a file that breaks off)
            message << " (line " << document->ErrorRow() << ", column " << document->ErrorCol() << ")";
        throw XmlException(message.str());
    }
    if (document->RootElement() == nullptr)
        throw XmlException("The file " + fileName + " holds no element");
    return document;
}

void XmlFile::save(const TiXmlDocument& document, const std::string& fileName)
{
    TiXmlPrinter printer;
    document.Accept(&printer);

    const std::string path = platform::PathResolver::resolve(fileName);
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw XmlException("Cannot create the file " + temporary + ": " + systemError());
    passed(SaveStep::Created);

    bool ok = writeAll(fd, printer.Str()) && ::fsync(fd) == 0;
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
}

void XmlFile::setSaveStepHook(SaveStepHook hook) { saveStepHook = hook; }

TiXmlElement* XmlFile::cloneElement(const TiXmlElement& element)
{
    TiXmlNode* copy = element.Clone();
    clearUserData(*copy);
    return copy->ToElement();
}
