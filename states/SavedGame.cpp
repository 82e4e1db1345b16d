/*
 * Reads a saved game into its own XML document and classifies it: Missing when the file does not
 * exist, Damaged when it fails to parse or names no resumable state, Resumable otherwise. The
 * state comes from StoryData/GameState, and an "AVG" save also needs its ScriptName chapter to
 * exist in the script system. Only a resumable result keeps its document, which takeDocument hands
 * over once.
 */
#include "states/SavedGame.h"

#include "core/ScriptSystem.h"
#include "core/XmlException.h"
#include "core/XmlFile.h"
#include "platform/PathResolver.h"
#include "states/GameState.h"

#include <tinyxml.h>

namespace
{
    /// The "value" of StoryData/<key> under the saved document's root, whatever the root is called; null when
    /// there is none.
    const char* storyValue(const TiXmlDocument& saved, const char* key)
    {
        // The root element's name is not checked, only its StoryData child.
        const TiXmlElement* story = saved.RootElement()->FirstChildElement("StoryData");
        const TiXmlElement* element = story != nullptr ? story->FirstChildElement(key) : nullptr;
        return element != nullptr ? element->Attribute("value") : nullptr;
    }
}

SavedGame::SavedGame() = default;
SavedGame::SavedGame(SavedGame&&) noexcept = default;
SavedGame& SavedGame::operator=(SavedGame&&) noexcept = default;
SavedGame::~SavedGame() = default;

SavedGame SavedGame::read(const std::string& file)
{
    SavedGame saved;
    if (!platform::PathResolver::fileExists(file))
    {
        saved.problem = "there is no such file";
        return saved;
    }
    // Set before the parse so every later return, the XmlException one included, reports Damaged;
    // Missing remains only for a file that does not exist.
    saved.kind = Kind::Damaged;
    try
    {
        saved.document = XmlFile::load(file);
    }
    catch (const XmlException& e)
    {
        saved.problem = e.what();
        return saved;
    }
    const TiXmlDocument& document = *saved.document;
    if (const char* name = storyValue(document, "FileName"))
        saved.name = name;

    const char* stateValue = storyValue(document, "GameState");
    // A missing value becomes an empty text, which reaches the final else and appears in the
    // problem as "".
    const std::string state = stateValue != nullptr ? stateValue : "";
    if (state == "Battle")
        saved.stateType = GameState::Battle;
    else if (state == "AVG")
    {
        // The story resumes at a statement of its chapter: without the chapter there is nothing to resume.
        const char* chapterValue = storyValue(document, "ScriptName");
        const std::string chapter = chapterValue != nullptr ? chapterValue : "";
        // Without a script system the chapter cannot be checked, so the save counts as damaged.
        if (!ScriptSystem::exists() || !ScriptSystem::getSingleton().scriptExists(chapter))
            saved.problem = "its chapter script \"" + chapter + "\" cannot be found";
        else
            saved.stateType = GameState::Story;
    }
    else
        saved.problem = "it names no game state to resume (\"" + state + "\")";

    // stateType stays 0 exactly when a problem was set; dropping the parsed document means a
    // damaged save never hands one over.
    if (saved.stateType == 0)
    {
        saved.document.reset();
        return saved;
    }
    saved.kind = Kind::Resumable;
    return saved;
}

// The move leaves the member null, so a second call returns null.
std::unique_ptr<TiXmlDocument> SavedGame::takeDocument() { return std::move(document); }
