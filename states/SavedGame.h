#pragma once

#include <memory>
#include <string>

class TiXmlDocument;

/// A saved game as its slot file holds it, read into a document of its own so that the running game's data
/// stays as it is, and whether this game can take it up again. The one rule by which a load accepts a file and
/// the save/load window's slot list marks it: a file resumes when it reads as XML and names a state this game
/// resumes, "Battle", or "AVG" with a chapter script that can be found.
class SavedGame
{
public:
    enum class Kind
    {
        /// No file.
        Missing,
        /// A file that does not read, or that names no state this game can resume from.
        Damaged,
        Resumable
    };

    /// Reads file (a game path, "..\save\save1.xml"). Never throws and logs nothing: getProblem says why a
    /// file is damaged, for the caller to log as it sees fit.
    static SavedGame read(const std::string& file);

    Kind getKind() const { return kind; }
    bool isResumable() const { return kind == Kind::Resumable; }
    /// The player's name for the game ("StoryData/FileName"), empty when it has none or the file is missing.
    const std::string& getName() const { return name; }
    /// The game state it resumes into (GameState::Story or GameState::Battle); 0 unless resumable.
    int getStateType() const { return stateType; }
    /// Why the file cannot be resumed; empty when it can.
    const std::string& getProblem() const { return problem; }
    /// The saved GameData document, handed over once; null unless resumable.
    std::unique_ptr<TiXmlDocument> takeDocument();

    SavedGame(SavedGame&&) noexcept;
    SavedGame& operator=(SavedGame&&) noexcept;
    ~SavedGame();

private:
    SavedGame();

    Kind kind = Kind::Missing;
    std::string name;
    int stateType = 0;
    std::string problem;
    std::unique_ptr<TiXmlDocument> document;
};
