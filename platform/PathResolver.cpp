/*
 * Rewrites backslashes as slashes, splits the path on "/" and walks it from the left. A part that
 * exists as written is kept; otherwise a directory entry matching it ignoring ASCII case is
 * swapped in. Once a part matches nothing, later parts are copied unchanged. The existence checks
 * and createDirectories all work on this resolved form.
 */
#include "platform/PathResolver.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <vector>

namespace platform
{
    namespace
    {
        // Empty parts are kept, so joining with "/" gives the same text back: "a//b/" gives "a",
        // "", "b", "".
        std::vector<std::string> splitParts(const std::string& path)
        {
            std::vector<std::string> parts;
            std::string current;
            for (char c : path)
            {
                if (c == '/')
                {
                    parts.push_back(current);
                    current.clear();
                }
                else
                    current += c;
            }
            parts.push_back(current);
            return parts;
        }

        bool exists(const std::string& path)
        {
            struct stat st;
            return ::stat(path.c_str(), &st) == 0;
        }

        // The entry of dir whose name equals part ignoring ASCII case; an exact match wins.
        std::string findEntry(const std::string& dir, const std::string& part)
        {
            // An empty dir means the working directory. A non-empty one ends with the "/" that
            // resolve appends, which opendir accepts.
            DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
            if (d == nullptr)
                return std::string();
            std::string found;
            while (dirent* e = ::readdir(d))
            {
                if (part == e->d_name)
                {
                    found = e->d_name;
                    break;
                }
                // The first case-insensitive hit is kept, but the scan goes on in case an exact
                // name comes later.
                if (found.empty() && ::strcasecmp(part.c_str(), e->d_name) == 0)
                    found = e->d_name;
            }
            ::closedir(d);
            return found;
        }
    }

    std::string PathResolver::toSlashes(const std::string& path)
    {
        std::string out(path);
        for (char& c : out)
            if (c == '\\')
                c = '/';
        return out;
    }

    std::string PathResolver::resolve(const std::string& path)
    {
        const std::string slashed = toSlashes(path);
        if (slashed.empty())
            return slashed;

        const std::vector<std::string> parts = splitParts(slashed);
        std::string result;
        bool onDisk = true; // false once a part is missing: nothing below it can be looked up
        for (size_t i = 0; i < parts.size(); ++i)
        {
            const std::string& part = parts[i];
            std::string name = part;
            // Empty parts (from a leading "/" or doubled slashes), "." and ".." are copied as they
            // stand.
            if (onDisk && !part.empty() && part != "." && part != "..")
            {
                // Example: "..\Media\Map\" becomes "../Media/Map/". If only "../media" is on disk,
                // "Media" fails the stat and findEntry returns "media", so the result starts
                // "../media/".
                const std::string candidate = result + part;
                if (!exists(candidate))
                {
                    const std::string entry = findEntry(result, part);
                    if (entry.empty())
                        onDisk = false;
                    else
                        name = entry;
                }
            }
            result += name;
            // The last part gets no slash after it, so a trailing empty part keeps a trailing "/".
            if (i + 1 < parts.size())
                result += '/';
        }
        return result;
    }

    bool PathResolver::fileExists(const std::string& path)
    {
        struct stat st;
        return ::stat(resolve(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }

    bool PathResolver::directoryExists(const std::string& path)
    {
        struct stat st;
        return ::stat(resolve(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }

    bool PathResolver::createDirectories(const std::string& path)
    {
        const std::string resolved = resolve(path);
        const std::vector<std::string> parts = splitParts(resolved);
        std::string current;
        for (size_t i = 0; i < parts.size(); ++i)
        {
            current += parts[i];
            if (!parts[i].empty() && parts[i] != "." && parts[i] != "..")
            {
                // Each prefix is made in turn with mode 0755. One that already exists is not an
                // error.
                if (::mkdir(current.c_str(), 0755) != 0 && errno != EEXIST)
                    return false;
            }
            if (i + 1 < parts.size())
                current += '/';
        }
        // The result decides: a path that exists as a plain file gives false.
        return directoryExists(resolved);
    }
}
