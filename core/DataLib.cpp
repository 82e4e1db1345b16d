/*
 * Keeps three TinyXML documents, one per Document value, and reaches elements in them by
 * slash-separated paths. Every getter, setter, remove, copy and childNames call finds its element
 * through walk. Child lookups go through findChild. It scans a parent's children one by one until
 * the scan passes linearSearchLimit, then keeps a ChildIndex in that element's user data.
 * appendChild and deleteChild keep that index current, and releaseIndexes must run on a subtree
 * before it is deleted or replaced, since each index is a heap object owned through user data.
 * Load, save and conversion failures go to GameLog; setters report only by return value.
 */
#include "core/DataLib.h"

#include "core/DataScriptLibrary.h"
#include "core/GameLog.h"
#include "core/ScriptSystem.h"
#include "core/XmlException.h"
#include "core/XmlFile.h"
#include "core/XmlValue.h"

#include <OgreStringConverter.h>
#include <OgreVector.h>
#include <tinyxml.h>

#include <type_traits>
#include <unordered_map>

namespace
{
    // Up to this many children are searched one by one; an element searched past it gets an index. Small
    // records (a squad's dozen fields) stay cheap, and map rows of thousands of cells stay constant time.
    constexpr int linearSearchLimit = 16;

    // Child name -> first child element of that name. The keys view the children's own names, which live as
    // long as the children do; an entry is re-keyed when its child goes. tail is the last child node indexed,
    // so children appended through the XML itself (not through the store) are picked up on a miss.
    struct ChildIndex
    {
        // Keyed by string_view so a path part needs no string copy to look up; a name repeated
        // among siblings maps to its earliest occurrence only.
        std::unordered_map<std::string_view, TiXmlElement*> first;
        // Null until a node has been indexed; findChild and appendChild compare it with the
        // parent's LastChild to tell whether nodes were appended since.
        TiXmlNode* tail = nullptr;
    };

    // Indexes node and every sibling after it. Text and comment nodes move tail too, so tail
    // equals LastChild once the pass is done.
    void indexFrom(ChildIndex& index, TiXmlNode* node)
    {
        for (; node != nullptr; node = node->NextSibling())
        {
            if (TiXmlElement* element = node->ToElement())
                index.first.emplace(element->ValueStr(), element); // emplace keeps an existing key: first wins
            index.tail = node;
        }
    }

    ChildIndex* indexOf(const TiXmlElement& element)
    {
        // GetUserData on a const element yields a const pointer; the index itself is still changed
        // through it.
        return static_cast<ChildIndex*>(const_cast<void*>(element.GetUserData()));
    }

    std::string_view nameOf(const TiXmlElement& element) { return element.ValueStr(); }

    // Indexes every current child in one pass; the new index belongs to parent's user data until
    // releaseIndexes deletes it.
    ChildIndex& buildIndex(TiXmlElement& parent)
    {
        auto* index = new ChildIndex;
        indexFrom(*index, parent.FirstChild());
        parent.SetUserData(index);
        return *index;
    }

    // Returns parent's first child element named name. Without an index it scans; with one it uses
    // the map, and on a miss first indexes any nodes appended after tail.
    TiXmlElement* findChild(TiXmlElement& parent, std::string_view name)
    {
        ChildIndex* index = indexOf(parent);
        if (index == nullptr)
        {
            // Counts element children only, since FirstChildElement and NextSiblingElement skip
            // other nodes.
            int searched = 0;
            for (TiXmlElement* child = parent.FirstChildElement(); child != nullptr;
                 child = child->NextSiblingElement())
            {
                if (nameOf(*child) == name)
                    return child;
                // After the seventeenth non-matching child the whole list is indexed, and the
                // lookup finishes through the index below, so a row of 1000 cells is scanned this
                // way only once.
                if (++searched > linearSearchLimit)
                {
                    index = &buildIndex(parent);
                    break;
                }
            }
            // The scan ended within the limit without a match.
            if (index == nullptr)
                return nullptr;
        }
        auto it = index->first.find(name);
        // Catch-up runs only when nodes were appended after tail; with tail equal to LastChild the
        // miss is final.
        if (it == index->first.end() && parent.LastChild() != index->tail)
        {
            // A null tail means nothing is indexed yet, as when deleteChild removed the first
            // child, so catch-up starts at the first child.
            indexFrom(*index, index->tail == nullptr ? parent.FirstChild() : index->tail->NextSibling());
            it = index->first.find(name);
        }
        return it == index->first.end() ? nullptr : it->second;
    }

    TiXmlElement* appendChild(TiXmlElement& parent, TiXmlElement* child)
    {
        ChildIndex* index = indexOf(parent);
        // Checked before linking: only an index that already covers every child may take the new
        // one directly, or tail would jump over the unindexed gap. An incomplete index picks the
        // child up later in findChild.
        const bool indexComplete = index != nullptr && parent.LastChild() == index->tail;
        parent.LinkEndChild(child);
        if (indexComplete)
            indexFrom(*index, child);
        return child;
    }

    // Frees the indexes of node's whole subtree, which is about to be deleted or replaced.
    void releaseIndexes(TiXmlNode& node)
    {
        // Deleted before the node goes, since the index is reachable only through this user data;
        // the recursion below covers every descendant.
        if (TiXmlElement* element = node.ToElement())
        {
            delete indexOf(*element);
            element->SetUserData(nullptr);
        }
        for (TiXmlNode* child = node.FirstChild(); child != nullptr; child = child->NextSibling())
            releaseIndexes(*child);
    }

    void deleteChild(TiXmlElement& parent, TiXmlElement& child)
    {
        if (ChildIndex* index = indexOf(parent))
        {
            const auto it = index->first.find(nameOf(child));
            // Only when child is the indexed first of its name. The key is erased while the
            // child's name, which it views, still exists. The next sibling of that name, found
            // while child is still linked, takes its place: with siblings b1 and b2 both named b,
            // removing b1 re-keys b to b2.
            if (it != index->first.end() && it->second == &child)
            {
                index->first.erase(it);
                if (TiXmlElement* next = child.NextSiblingElement(child.ValueStr()))
                    index->first.emplace(nameOf(*next), next);
            }
            // Steps tail back so that catch-up in findChild still starts right after the last
            // indexed node.
            if (index->tail == &child)
                index->tail = child.PreviousSibling();
        }
        releaseIndexes(child);
        // TinyXML's RemoveChild also deletes the node, so child must not be used after this.
        parent.RemoveChild(&child);
    }

    // Each source child goes into the target's first child of the same name, or is copied whole when the
    // target has none; elements the target already has keep their attributes.
    void mergeElement(const TiXmlElement& source, TiXmlElement& target)
    {
        for (const TiXmlElement* child = source.FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement())
        {
            // Source child a value="1" holding b, merged into target child a value="2", leaves a
            // with value 2 and a copy of b.
            if (TiXmlElement* match = findChild(target, nameOf(*child)))
                mergeElement(*child, *match);
            else
                appendChild(target, XmlFile::cloneElement(*child));
        }
    }

    bool isAncestorOrSelf(const TiXmlNode* ancestor, const TiXmlNode* node)
    {
        // Self counts: node equal to ancestor returns true on the first step.
        for (; node != nullptr; node = node->Parent())
            if (node == ancestor)
                return true;
        return false;
    }

    bool isNameStart(unsigned char c)
    {
        // Bytes from 0x80 up are the parts of multi-byte UTF-8 characters.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
    }

    bool isNameChar(unsigned char c)
    {
        return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
    }

    // Only names the XML parser reads back may be created: an element named "" or "1x" would make the whole
    // save file unreadable. (UTF-8 bytes count as letters, so Chinese names are fine.)
    bool isCreatableName(std::string_view name)
    {
        // "a.b-1" passes, "1x" fails on its first byte, and "x/y" fails on the slash, so a created
        // part never holds one.
        if (name.empty() || !isNameStart(static_cast<unsigned char>(name[0])))
            return false;
        for (char c : name)
            if (!isNameChar(static_cast<unsigned char>(c)))
                return false;
        return true;
    }

    // Parts still to be created from position start on: refusing before the first is created keeps a bad path
    // from leaving half of itself behind.
    bool isCreatablePath(std::string_view path, size_t start)
    {
        while (true)
        {
            const size_t end = path.find('/', start);
            // For "GameData/a/b" from start 9, "a" is checked, then "b" with end npos, which
            // substr takes as the rest.
            if (!isCreatableName(path.substr(start, end == std::string_view::npos ? end : end - start)))
                return false;
            if (end == std::string_view::npos)
                return true;
            start = end + 1;
        }
    }

    // Indexed by Document value. walk never compares these names; they only name the roots of new
    // empty documents.
    const char* const rootNames[3] = {"SystemConfig", "GameData", "StaticData"};
}

DataLib::DataLib()
{
    // Each document starts as a declaration and its named root.
    for (int i = 0; i < 3; ++i)
        documents[i] = emptyDocument(i);
    if (ScriptSystem::exists())
        DataScriptLibrary::registerLibrary(ScriptSystem::getSingleton().getLuaState());
}

DataLib::~DataLib()
{
    // The documents themselves go with their unique_ptrs; their indexes must be freed here first.
    for (auto& document : documents)
        releaseIndexes(*document);
}

TiXmlDocument& DataLib::document(std::string_view selector)
{
    if (selector == "GameData")
        return *documents[GameData];
    if (selector == "StaticData")
        return *documents[StaticData];
    // Any other selector, the empty one included, gives SystemConfig.
    return *documents[SystemConfig];
}

// Walks from the selected document's root one part at a time, creating missing parts when allowed,
// and leaves the outcome in lastLookup.
TiXmlElement* DataLib::walk(std::string_view path, bool create)
{
    lastLookup = 0;
    size_t slash = path.find('/');
    // A path without a slash names a document but no element, so lastLookup stays 0.
    if (slash == std::string_view::npos)
        return nullptr;
    TiXmlElement* current = document(path.substr(0, slash)).RootElement();
    // From here on a failed walk reports 1.
    lastLookup = 1;
    while (current != nullptr)
    {
        const size_t start = slash + 1;
        slash = path.find('/', start);
        // A trailing slash or "//" yields an empty part, which is never created because
        // isCreatableName refuses it.
        const std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        TiXmlElement* child = findChild(*current, part);
        if (child == nullptr)
        {
            // The remaining path is checked once, at the first missing part; after a creation
            // (lastLookup 2) every later part has already passed. For "GameData/a/b" with no a,
            // both a and b are checked, a is created, then b is created unchecked, as a new
            // element has no children.
            if (!create || (lastLookup != 2 && !isCreatablePath(path, start)))
            {
                lastLookup = 1;
                return nullptr;
            }
            child = appendChild(*current, new TiXmlElement(std::string(part)));
            lastLookup = 2;
        }
        current = child;
        if (slash == std::string_view::npos)
            return current;
    }
    // Reached only when the selected document has no root element, with lastLookup 1.
    return nullptr;
}

TiXmlElement* DataLib::getElement(const std::string& path, bool create) { return walk(path, create); }

bool DataLib::load(int document, const std::string& fileName, bool merge)
{
    // Valid values run from SystemConfig (0) to StaticData (2), the indexes into documents.
    if (document < SystemConfig || document > StaticData)
    {
        GameLog::critical("Cannot load " + fileName + " into the data document " + std::to_string(document) +
                          ": there is no such document");
        return false;
    }
    std::unique_ptr<TiXmlDocument> loaded;
    try
    {
        // Read and parse failures arrive as XmlException; no document is touched until this
        // succeeds.
        loaded = XmlFile::load(fileName);
    }
    catch (const XmlException& e)
    {
        GameLog::critical(e.what());
        return false;
    }
    if (merge)
    {
        // Merging keeps the current document and its indexes; appendChild updates them as clones
        // are added.
        mergeElement(*loaded->RootElement(), *documents[document]->RootElement());
    }
    else
        replace(document, std::move(loaded));
    return true;
}

bool DataLib::replace(int document, std::unique_ptr<TiXmlDocument> content)
{
    // Checked before anything is freed, so refused content leaves the old document and its indexes
    // as they were.
    if (document < SystemConfig || document > StaticData || content == nullptr || content->RootElement() == nullptr)
        return false;
    // Indexes are freed before the assignment deletes the old document's elements.
    releaseIndexes(*documents[document]);
    documents[document] = std::move(content);
    return true;
}

std::unique_ptr<TiXmlDocument> DataLib::emptyDocument(int document)
{
    auto made = std::make_unique<TiXmlDocument>();
    made->LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    made->LinkEndChild(new TiXmlElement(rootNames[document]));
    return made;
}

void DataLib::clear(int document)
{
    if (document < SystemConfig || document > StaticData)
        return;
    // Same order as in replace: indexes first, then the old document.
    releaseIndexes(*documents[document]);
    documents[document] = emptyDocument(document);
}

bool DataLib::saveGameData(const std::string& fileName)
{
    try
    {
        XmlFile::save(*documents[GameData], fileName);
        return true;
    }
    catch (const XmlException& e)
    {
        GameLog::critical(e.what());
        return false;
    }
}

bool DataLib::setValue(const std::string& path, const std::string& text, const char* type, bool create)
{
    TiXmlElement* element = walk(path, create);
    if (element == nullptr)
        return false;
    // Both attributes are overwritten when present; children and other attributes stay.
    element->SetAttribute("value", text);
    element->SetAttribute("type", type);
    return true;
}

bool DataLib::setInt(const std::string& path, const int* value, bool create)
{
    // A null pointer fails before walk runs, so no element is created for it.
    return value != nullptr && setValue(path, XmlValue::toText(*value), "Int", create);
}

bool DataLib::setUInt(const std::string& path, const unsigned int* value, bool create)
{
    return value != nullptr && setValue(path, XmlValue::toText(*value), "UInt", create);
}

bool DataLib::setFloat(const std::string& path, const float* value, bool create)
{
    return value != nullptr && setValue(path, XmlValue::toText(*value), "Float", create);
}

bool DataLib::setDouble(const std::string& path, const double* value, bool create)
{
    return value != nullptr && setValue(path, XmlValue::toText(*value), "Double", create);
}

bool DataLib::setString(const std::string& path, const std::string* value, bool create)
{
    return value != nullptr && setValue(path, *value, "String", create);
}

bool DataLib::setVector3(const std::string& path, const float* value, bool create)
{
    if (value == nullptr)
        return false;
    // Six significant digits per part, comma separated without spaces: x 1, y 2.5, z -3 give
    // "1,2.5,-3", which getVector3 splits back.
    const std::string text = Ogre::StringConverter::toString(value[0], 6) + "," +
                             Ogre::StringConverter::toString(value[1], 6) + "," +
                             Ogre::StringConverter::toString(value[2], 6);
    return setValue(path, text, "Vector3", create);
}

// Fails the build when the forward declaration in DataLib.h names a different type than the
// engine's vector.
static_assert(std::is_same<Ogre::Vector3, Ogre::Vector<3, float>>::value,
              "DataLib.h names the engine's Vector3 as Ogre::Vector<3, float>");

bool DataLib::setVector3(const std::string& path, const Ogre::Vector<3, float>& value, bool create)
{
    return setVector3(path, value.ptr(), create);
}

TiXmlElement* DataLib::findValueElement(const std::string& path, bool quiet)
{
    TiXmlElement* element = walk(path, false);
    if (element == nullptr && !quiet)
        GameLog::critical(path + " is not exist");
    return element;
}

// Instantiated by the getters in this file. XmlValue::readAttribute picks the conversion from T
// and throws XmlException when the text does not convert.
template <class T>
bool DataLib::readValue(const std::string& path, T& out, bool quiet)
{
    const TiXmlElement* element = findValueElement(path, quiet);
    if (element == nullptr)
        return false;
    try
    {
        XmlValue::readAttribute(*element, "value", out);
        return true;
    }
    catch (const XmlException& e)
    {
        // Conversion failures are logged even when quiet, which silences only a missing path.
        GameLog::critical(path + ": " + e.what());
        return false;
    }
}

bool DataLib::getInt(const std::string& path, int& out, bool quiet) { return readValue(path, out, quiet); }

bool DataLib::getUInt(const std::string& path, unsigned int& out) { return readValue(path, out, false); }

bool DataLib::getFloat(const std::string& path, float& out, bool quiet) { return readValue(path, out, quiet); }

bool DataLib::getDouble(const std::string& path, double& out) { return readValue(path, out, false); }

bool DataLib::getString(const std::string& path, std::string& out, bool quiet)
{
    return readValue(path, out, quiet);
}

bool DataLib::getVector3(const std::string& path, float* out, bool quiet)
{
    std::string text;
    if (out == nullptr || !readValue(path, text, quiet))
        return false;
    const size_t first = text.find(',');
    // Stays npos when there is no first comma, so the test below covers zero and one comma alike.
    const size_t second = first == std::string::npos ? first : text.find(',', first + 1);
    // Exactly two commas are required: "1,2" and "1,2,3,4" are both refused before out is written.
    if (second == std::string::npos || text.find(',', second + 1) != std::string::npos)
    {
        GameLog::critical(path + " has a bad format");
        return false;
    }
    // For "1,2,3": first is 1 and second is 3, giving the parts "1", "2" and "3".
    out[0] = Ogre::StringConverter::parseReal(text.substr(0, first));
    out[1] = Ogre::StringConverter::parseReal(text.substr(first + 1, second - first - 1));
    out[2] = Ogre::StringConverter::parseReal(text.substr(second + 1));
    return true;
}

bool DataLib::getVector3(const std::string& path, Ogre::Vector<3, float>& out, bool quiet)
{
    return getVector3(path, out.ptr(), quiet);
}

bool DataLib::remove(const std::string& path)
{
    TiXmlElement* element = walk(path, false);
    if (element == nullptr)
        return false;
    // Paths start below a root, so the element always has an element for a parent.
    deleteChild(*element->Parent()->ToElement(), *element);
    return true;
}

bool DataLib::copy(const std::string& source, const std::string& destination, bool create)
{
    TiXmlElement* from = walk(source, false);
    if (from == nullptr)
        return false;
    TiXmlElement* to = walk(destination, create);
    if (to == nullptr)
        return false;
    // Overlap in either direction, as when copying GameData/x into GameData/x/y, would have the
    // merge append into a subtree it is iterating.
    if (isAncestorOrSelf(from, to) || isAncestorOrSelf(to, from))
    {
        // The merge would read a subtree it is writing: merge from a snapshot of the source instead.
        const std::unique_ptr<TiXmlElement> snapshot(XmlFile::cloneElement(*from));
        // The snapshot is deleted at the end of this scope.
        mergeElement(*snapshot, *to);
    }
    else
        mergeElement(*from, *to);
    return true;
}

bool DataLib::isElementName(std::string_view name) { return isCreatableName(name); }

std::vector<std::string> DataLib::childNames(const std::string& path)
{
    std::vector<std::string> names;
    // A repeated name is listed as often as it occurs, though a path reaches only its first
    // element.
    if (const TiXmlElement* element = walk(path, false))
        for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement())
            names.push_back(child->ValueStr());
    return names;
}
