#pragma once

#include "core/VxSingleton.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The engine's 3-D vector, only named here: the store itself needs no engine, so code that reads it (the
// battle rules) builds without one. Ogre::Vector3 is Ogre::Vector<3, float> in an engine built with single
// precision, which DataLib.cpp checks.
namespace Ogre
{
    template <int dims, typename T> class Vector;
}

class TiXmlDocument;
class TiXmlElement;

/// The game's one data store: three XML documents addressed by slash-separated element paths.
///
/// The first part of a path picks the document ("GameData", "StaticData", anything else SystemConfig) and is
/// not compared with the root's name; every further part names the first child element of that name. A value
/// lives in the attributes "value" and "type" of its element; getters read "value" alone.
///
/// Lookups are constant time per path part however many siblings an element has: each element that is
/// searched among many children keeps an index (child name -> first child of that name) in its XML user data.
/// NOTE: the index follows the store's own operations and children appended at the end through the XML
/// itself. Code that holds an element from getElement may read it, change its attributes and append children,
/// but must remove, insert in between or rename child elements only through the store (remove, copy).
class DataLib : public velkai::VxSingleton<DataLib>
{
public:
    enum Document
    {
        SystemConfig = 0,
        GameData = 1,
        StaticData = 2
    };

    /// Builds the three empty documents and, when the script system exists, registers the Lua library
    /// "DataLib" in its state (start-up creates the script system first).
    DataLib();
    ~DataLib();

    /// Replace (merge false): the document becomes the file's content; a file that cannot be read or parsed
    /// leaves the document exactly as it was. Merge: the file root's children are merged into the document's
    /// root (existing elements keep their attributes, missing ones are copied). Failures are logged.
    bool load(int document, const std::string& fileName, bool merge);

    /// The document becomes content (a file read and checked by its caller). Elements held from it are gone.
    /// False, the document untouched, for no such document or a content without a root element.
    bool replace(int document, std::unique_ptr<TiXmlDocument> content);

    /// The document becomes as the store builds it: its root alone. Elements held from it are gone.
    void clear(int document);

    /// Writes the GameData document to the file, replacing it only once the new text is completely written.
    bool saveGameData(const std::string& fileName);

    /// The element at path, or null. With create, missing elements are appended; a part that could not be
    /// read back from a saved file (empty, or not an XML name) is never created.
    TiXmlElement* getElement(const std::string& path, bool create);

    // Setters write "value" and then "type"; false when the element is missing and not created. Never logged.
    bool setInt(const std::string& path, const int* value, bool create);
    bool setUInt(const std::string& path, const unsigned int* value, bool create);
    bool setFloat(const std::string& path, const float* value, bool create);
    bool setDouble(const std::string& path, const double* value, bool create);
    bool setString(const std::string& path, const std::string* value, bool create);
    /// value points to x, y, z.
    bool setVector3(const std::string& path, const float* value, bool create);

    // By-value forms of the setters, for callers that have no variable at hand.
    bool setInt(const std::string& path, int value, bool create) { return setInt(path, &value, create); }
    bool setUInt(const std::string& path, unsigned int value, bool create) { return setUInt(path, &value, create); }
    bool setFloat(const std::string& path, float value, bool create) { return setFloat(path, &value, create); }
    bool setDouble(const std::string& path, double value, bool create) { return setDouble(path, &value, create); }
    bool setString(const std::string& path, const std::string& value, bool create)
    {
        return setString(path, &value, create);
    }
    bool setVector3(const std::string& path, const Ogre::Vector<3, float>& value, bool create);

    // Getters write out only on success. A missing path is logged unless quiet (the unsigned and double
    // getters always log it); a value that does not convert is always logged.
    bool getInt(const std::string& path, int& out, bool quiet = false);
    bool getUInt(const std::string& path, unsigned int& out);
    bool getFloat(const std::string& path, float& out, bool quiet = false);
    bool getDouble(const std::string& path, double& out);
    bool getString(const std::string& path, std::string& out, bool quiet = false);
    /// out points to room for x, y, z. A text without exactly three comma-separated parts is logged as
    /// path + " has a bad format" even when quiet; a part that is not a number reads as 0.
    bool getVector3(const std::string& path, float* out, bool quiet = false);
    bool getVector3(const std::string& path, Ogre::Vector<3, float>& out, bool quiet = false);

    /// Removes the element and its subtree; false when the path addresses nothing.
    bool remove(const std::string& path);

    /// Merges the source element's children (not its own attributes) into the destination element, which is
    /// created when allowed; false when either is missing.
    bool copy(const std::string& source, const std::string& destination, bool create);

    /// Names of the element's child elements in document order; empty when the path addresses nothing.
    std::vector<std::string> childNames(const std::string& path);

    /// Whether the store may create an element of that name: a name the XML parser reads back from a saved
    /// file (a letter or "_" first, no "/"). Texts that become element names (squad ids from scripts) are
    /// checked with it before anything is written.
    static bool isElementName(std::string_view name);

    /// Outcome of the last path walk: 0 nothing walked (bad path), 1 an existing element was reached or
    /// nothing was found, 2 the last element was created.
    int lastLookupResult() const { return lastLookup; }

private:
    template <class T>
    bool readValue(const std::string& path, T& out, bool quiet);
    bool setValue(const std::string& path, const std::string& text, const char* type, bool create);
    TiXmlElement* findValueElement(const std::string& path, bool quiet);
    TiXmlElement* walk(std::string_view path, bool create);
    TiXmlDocument& document(std::string_view selector);
    static std::unique_ptr<TiXmlDocument> emptyDocument(int document);

    std::unique_ptr<TiXmlDocument> documents[3];
    int lastLookup = 0;
};
