#pragma once

#include "core/DataLib.h"

#include <OgreLog.h>
#include <OgreLogManager.h>
#include <tinyxml.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

/// Catches what the game writes to the engine's default log during a test. Uses the log manager that
/// exists, or makes one (with a log that writes no file) for the test's lifetime. The engine's worker
/// threads log too (when they start and stop) and its log takes no lock of its own, so the lines are
/// guarded here.
class CapturedLog : public Ogre::LogListener
{
public:
    struct Line
    {
        std::string text;
        Ogre::LogMessageLevel level;
    };

    CapturedLog()
    {
        if (Ogre::LogManager::getSingletonPtr() == nullptr)
        {
            ownManager = std::make_unique<Ogre::LogManager>();
            ownManager->createLog("log.txt", true, false, true);
        }
        log = Ogre::LogManager::getSingleton().getDefaultLog();
        log->addListener(this);
    }

    ~CapturedLog() override
    {
        log->removeListener(this);
        ownManager.reset();
    }

    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool, const Ogre::String&,
                       bool&) override
    {
        const std::lock_guard<std::mutex> lock(mutex);
        lines.push_back({message, level});
    }

    /// The critical lines, in order.
    std::vector<std::string> critical() const
    {
        const std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::string> result;
        for (const Line& line : lines)
            if (line.level == Ogre::LML_CRITICAL)
                result.push_back(line.text);
        return result;
    }

    /// Whether a critical line contains text.
    bool hasCritical(const std::string& text) const
    {
        const std::vector<std::string> found = critical();
        return std::any_of(found.begin(), found.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    /// Whether a line of any level contains text.
    bool hasLine(const std::string& text) const
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return std::any_of(lines.begin(), lines.end(),
                           [&](const Line& line) { return line.text.find(text) != std::string::npos; });
    }

    /// How many lines of any level are exactly text.
    long count(const std::string& text) const
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return std::count_if(lines.begin(), lines.end(), [&](const Line& line) { return line.text == text; });
    }

    /// The lines of any level that start with prefix, in order.
    std::vector<std::string> startingWith(const std::string& prefix) const
    {
        const std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::string> result;
        for (const Line& line : lines)
            if (line.text.compare(0, prefix.size(), prefix) == 0)
                result.push_back(line.text);
        return result;
    }

    void clear()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        lines.clear();
    }

private:
    std::unique_ptr<Ogre::LogManager> ownManager;
    Ogre::Log* log = nullptr;
    mutable std::mutex mutex;
    std::vector<Line> lines;
};

/// The attribute of the element at path: "<no element>" when the path addresses nothing, "<none>" when the
/// element lacks it.
inline std::string attributeOf(DataLib& data, const std::string& path, const char* name)
{
    const TiXmlElement* element = data.getElement(path, false);
    if (element == nullptr)
        return "<no element>";
    const char* text = element->Attribute(name);
    return text == nullptr ? "<none>" : text;
}

/// A parameter's text as a test-name part: letters and digits kept, "/" as "_", every other byte as "x" and
/// its hex code, so names stay distinct and safe for the test runner; "empty" for no text.
inline std::string testLabel(const std::string& text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string label;
    for (const char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z'))
            label += c;
        else if (c == '/')
            label += '_';
        else
        {
            label += 'x';
            label += digits[byte >> 4];
            label += digits[byte & 15];
        }
    }
    return label.empty() ? "empty" : label;
}
