#pragma once

#include <cstddef>
#include <memory>
#include <string>

class TiXmlDocument;
class TiXmlElement;

/// Reading and writing whole XML documents: a document that cannot be read or written raises an XmlException
/// whose text says which file and what went wrong. Paths are the game's own (Windows-style relative paths are
/// resolved).
class XmlFile
{
public:
    /// Parses the file as UTF-8 into a new document. Throws when the file cannot be opened, does not parse or
    /// holds no element at all; nothing is returned half-read.
    static std::unique_ptr<TiXmlDocument> load(const std::string& fileName);

    /// Writes the document through the XML printer, under a declaration of UTF-8 of its own in place of any
    /// the document holds (a loaded file's declaration is printed unescaped). The text goes to a new file
    /// beside the target first, put on the disk and then renamed over it, and the folder is put on the disk
    /// after the rename, so a crash, a power cut or a full disk leaves the old file or the new one whole. A
    /// text that the parser would not read back as load() takes a file (values holding broken UTF-8) is not
    /// written at all. Throws whenever the new file does not take the target's place, which then keeps what it
    /// held. A folder that cannot be put on the disk after the rename throws nothing: it is logged (critical)
    /// and the save stands, for the new file is in place and whole; only a power cut before the folder reaches
    /// the disk could still bring back the old one.
    static void save(const TiXmlDocument& document, const std::string& fileName);

    /// The points a save passes: the new file made, one piece of the text written (once per piece of at most
    /// SavePieceBytes), the text on the disk, the file in the target's place, the folder's entry on the disk.
    enum class SaveStep
    {
        Created,
        Written,
        Synced,
        Renamed,
        FolderSynced
    };
    static constexpr size_t SavePieceBytes = 64 * 1024;

    /// Told each point a save passes. Only tests set it, to stop a save part-way as a crash or a kill would;
    /// the game never does. Null removes it.
    using SaveStepHook = void (*)(SaveStep step);
    static void setSaveStepHook(SaveStepHook hook);

    /// A deep copy of element and its subtree that carries none of the source's user data (the store keeps its
    /// child indexes there, and they belong to the original elements).
    static TiXmlElement* cloneElement(const TiXmlElement& element);
};
