/// Writes the game's font resources with the characters each font renders into its glyph texture.
///
///   font_codes <template> <output> <text file or folder>...
///
/// A font renders every character in its code ranges when the GUI starts, so the ranges are the characters a
/// player can meet and no more: printable ASCII; the GB2312 set as a Chinese input method types it (its
/// punctuation and symbols row, its full-width forms and its 6763 characters of levels 1 and 2); and every
/// character of the game's own texts (chapters, string tables, data files, layouts), so a new line of story
/// never meets a missing glyph. Anything else (a rare character typed into a save name) shows the fonts'
/// substitute glyph.
///
/// The template is the resource file with "@CODES@" where each font's <Code range="first last"/> lines go.
/// Folders are read, with their subfolders, for their *.lua, *.xml and *.layout files. A text file that
/// is not UTF-8 stops the build with its name and the place of the first bad byte.
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
    using CodeSet = std::set<std::uint32_t>;

    const char* const Placeholder = "@CODES@";

    bool readFile(const fs::path& path, std::string& text)
    {
        std::ifstream file(path, std::ios::binary);
        if (!file)
            return false;
        std::ostringstream content;
        content << file.rdbuf();
        text = content.str();
        return true;
    }

    /// The code points of UTF-8 text; false at the first byte that does not belong to a well-formed sequence
    /// (its offset in badOffset).
    bool decodeUtf8(const std::string& text, CodeSet& codes, std::size_t& badOffset)
    {
        std::size_t i = 0;
        while (i < text.size())
        {
            const unsigned char lead = static_cast<unsigned char>(text[i]);
            int length = 0;
            std::uint32_t code = 0;
            if (lead < 0x80)
                length = 1, code = lead;
            else if (lead >= 0xC2 && lead <= 0xDF)
                length = 2, code = lead & 0x1F;
            else if (lead >= 0xE0 && lead <= 0xEF)
                length = 3, code = lead & 0x0F;
            else if (lead >= 0xF0 && lead <= 0xF4)
                length = 4, code = lead & 0x07;
            else
            {
                badOffset = i;
                return false;
            }
            if (i + length > text.size())
            {
                badOffset = i;
                return false;
            }
            for (int k = 1; k < length; ++k)
            {
                const unsigned char next = static_cast<unsigned char>(text[i + k]);
                if ((next & 0xC0) != 0x80)
                {
                    badOffset = i;
                    return false;
                }
                code = (code << 6) | (next & 0x3F);
            }
            const std::uint32_t smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
            if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            {
                badOffset = i;
                return false;
            }
            // Controls and the byte-order mark are never drawn.
            if (code >= 0x20 && code != 0x7F && !(code >= 0x80 && code < 0xA0) && code != 0xFEFF)
                codes.insert(code);
            i += length;
        }
        return true;
    }

    /// The characters of GB2312 rows 1 (punctuation and symbols), 3 (full-width forms) and 16 to 87 (the
    /// characters of levels 1 and 2), through the C library's converter.
    bool addGb2312(CodeSet& codes)
    {
        iconv_t converter = iconv_open("UTF-32LE", "GB2312");
        if (converter == reinterpret_cast<iconv_t>(-1))
            return false;
        std::vector<int> rows = {1, 3};
        for (int row = 16; row <= 87; ++row)
            rows.push_back(row);
        std::size_t added = 0;
        for (int row : rows)
            for (int cell = 1; cell <= 94; ++cell)
            {
                char in[2] = {static_cast<char>(0xA0 + row), static_cast<char>(0xA0 + cell)};
                unsigned char out[8] = {};
                char* inPointer = in;
                char* outPointer = reinterpret_cast<char*>(out);
                std::size_t inLeft = sizeof(in);
                std::size_t outLeft = sizeof(out);
                iconv(converter, nullptr, nullptr, nullptr, nullptr);
                if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<std::size_t>(-1))
                    continue; // an empty place of the table
                if (sizeof(out) - outLeft == 4)
                {
                    codes.insert(out[0] | (out[1] << 8) | (out[2] << 16) | (std::uint32_t(out[3]) << 24));
                    ++added;
                }
            }
        iconv_close(converter);
        // A converter that knows the table yields the 6763 characters and at least a full row of symbols.
        return added >= 6763 + 94;
    }

    bool isText(const fs::path& path)
    {
        const std::string extension = path.extension().string();
        return extension == ".lua" || extension == ".xml" || extension == ".layout";
    }

    bool addTexts(const fs::path& path, CodeSet& codes)
    {
        std::vector<fs::path> files;
        if (fs::is_directory(path))
        {
            for (const auto& entry : fs::recursive_directory_iterator(path))
                if (entry.is_regular_file() && isText(entry.path()))
                    files.push_back(entry.path());
            std::sort(files.begin(), files.end());
        }
        else
            files.push_back(path);
        for (const fs::path& file : files)
        {
            std::string text;
            if (!readFile(file, text))
            {
                std::cerr << "font_codes: cannot read " << file.string() << "\n";
                return false;
            }
            std::size_t bad = 0;
            if (!decodeUtf8(text, codes, bad))
            {
                const std::size_t line = std::count(text.begin(), text.begin() + bad, '\n') + 1;
                std::cerr << "font_codes: " << file.string() << ":" << line << ": not UTF-8 at byte " << bad << "\n";
                return false;
            }
        }
        return true;
    }

    /// The codes as runs of consecutive code points, one <Code> line each.
    std::string codeLines(const CodeSet& codes, const std::string& indent)
    {
        std::ostringstream out;
        auto it = codes.begin();
        bool first = true;
        while (it != codes.end())
        {
            const std::uint32_t start = *it;
            std::uint32_t end = start;
            for (++it; it != codes.end() && *it == end + 1; ++it)
                end = *it;
            if (!first)
                out << "\n" << indent;
            out << "<Code range=\"" << start << ' ' << end << "\"/>";
            first = false;
        }
        return out.str();
    }
}

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::cerr << "usage: font_codes <template> <output> <text file or folder>...\n";
        return 2;
    }
    CodeSet codes;
    for (std::uint32_t c = 0x20; c <= 0x7E; ++c)
        codes.insert(c);
    if (!addGb2312(codes))
    {
        std::cerr << "font_codes: the C library cannot convert GB2312\n";
        return 1;
    }
    for (int i = 3; i < argc; ++i)
        if (!addTexts(argv[i], codes))
            return 1;

    std::string text;
    if (!readFile(argv[1], text))
    {
        std::cerr << "font_codes: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::ostringstream out;
    std::size_t from = 0;
    int fonts = 0;
    for (std::size_t at; (at = text.find(Placeholder, from)) != std::string::npos; from = at + std::string(Placeholder).size())
    {
        const std::size_t lineStart = text.rfind('\n', at) + 1;
        const std::string indent = text.substr(lineStart, at - lineStart);
        out << text.substr(from, at - from) << codeLines(codes, indent);
        ++fonts;
    }
    out << text.substr(from);
    if (fonts == 0)
    {
        std::cerr << "font_codes: " << argv[1] << " has no " << Placeholder << "\n";
        return 1;
    }
    std::ofstream file(argv[2], std::ios::binary);
    file << out.str();
    if (!file)
    {
        std::cerr << "font_codes: cannot write " << argv[2] << "\n";
        return 1;
    }
    std::cout << "font_codes: " << codes.size() << " characters for " << fonts << " fonts\n";
    return 0;
}
