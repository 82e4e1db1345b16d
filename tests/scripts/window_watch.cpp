// Looks at the game's window for the whole-program tests, fast enough to poll many times a second on a busy
// machine (a picture is read straight from the X server; nothing is encoded). Pictures are binary PPM files;
// a region is WxH+X+Y; the distance of two regions is the root mean square of their colour differences,
// 0 (the same) to 1 (opposite).
//
// Frames: a game started with KESTRION_PUBLISH_FRAMES=1 publishes on its window how many frames it has drawn
// (the "_KESTRION_FRAME" property), set once the X server holds the frame and before the next frame takes its
// input. A picture read after the count said N is of frame N or a later one; and when the count read right after
// an input was N, frame N + 2 is the first that surely took it (N + 1 may have read its input just before), so
// the watcher counts frame N + 3 and later as "drawn after the input", one frame to spare for the event's way to
// the game. Every picture below but `shot --now` is such a picture: of a frame drawn after every input sent
// before the command started. Seconds are only the limit that stops a wait for a stuck game.
//
//   window_watch frame <id>               prints the count of frames drawn
//   window_watch input-frame <id>         prints the number of the first frame drawn after the inputs sent so far
//   window_watch shot <id> <picture> [<seconds>]
//                                         writes a picture of a frame drawn after the inputs sent so far (600
//                                         seconds at most); prints that frame's number (at least)
//   window_watch shot --now <id> <picture>
//                                         writes the window's picture as it is (for a picture kept only to be
//                                         looked at)
//   window_watch after <id> <frame> <picture> [<seconds>]
//                                         writes a picture of frame <frame> or a later one; prints its number
//   window_watch still <id> <region> <frames> <milliseconds> <seconds> <picture> [<limit>]
//                                         waits until the region has not changed over <frames> frames drawn
//                                         after the inputs sent so far, and for <milliseconds> at least (a fade
//                                         or typing is over); writes the last picture. A change between two
//                                         looks below <limit> (0.0005 by default) is no change
//   window_watch until <id> <region> <reference> near|far <limit> <seconds> <picture>
//                                         waits until a frame drawn after the inputs shows the region's distance
//                                         from the same region of the picture <reference> below (near) or above
//                                         (far) <limit>; writes that picture
//   window_watch distance <a> <b> <region>
//                                         prints the distance of the region in two pictures
//   window_watch likeness <a> <b> <region>
//                                         prints the normalised cross-correlation of the region's grey
//                                         levels in two pictures (1 alike, 0 unrelated), which ignores a veil
//                                         that darkens the whole region
//   window_watch pixel <picture> <x> <y>  prints "r g b" (0-255) of one point
//   window_watch cut <picture> <region> <out>
//                                         writes the region of a picture as a picture of its own (a small
//                                         reference: a panel's field showing a known value)
//   window_watch shows <picture> <sprite> <x> <y>
//                                         whether the picture shows the sprite (a PAM file with its alpha: a
//                                         piece of the skin atlas) with its top left corner at x,y; exit status
//                                         0 when it does, 1 when not
//   window_watch find <picture> <region> <sprite>...
//                                         prints "x y sprite" of the first sprite the region of the picture shows
//                                         (its top left corner); exit status 1 when it shows none
//   window_watch pointer <id> <pointer> <x> <y> <seconds> <picture>
//                                         waits until the window shows the game's pointer, the picture <pointer>
//                                         (a PAM file with its alpha), with its top left corner at x,y; writes
//                                         that picture. The game draws its pointer where its last capture of
//                                         the input put it, so this is a frame drawn after the pointer got
//                                         there: what the picture shows answers that motion
//   window_watch match <picture> <region> <reference>...
//                                         prints the small reference (made by cut) that the region of the
//                                         picture matches best, or "none" when it matches none
// Exit status 0 on success, 1 when a wait ran out (or the window is gone), 2 on a usage or display error (a game
// that publishes no frame count included).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
    struct Picture
    {
        int width = 0;
        int height = 0;
        std::vector<unsigned char> rgb;

        const unsigned char* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
    };

    struct Area
    {
        int width = 0;
        int height = 0;
        int x = 0;
        int y = 0;
    };

    [[noreturn]] void usage(const char* problem)
    {
        std::fprintf(stderr, "window_watch: %s\n", problem);
        std::exit(2);
    }

    Area parseRegion(const char* text, const Picture& picture)
    {
        Area region;
        if (std::sscanf(text, "%dx%d+%d+%d", &region.width, &region.height, &region.x, &region.y) != 4 ||
            region.width <= 0 || region.height <= 0 || region.x < 0 || region.y < 0 ||
            region.x + region.width > picture.width || region.y + region.height > picture.height)
            usage((std::string("bad region ") + text).c_str());
        return region;
    }

    /// Reads the part of the window from x,y of at most width x height (all of it by default), clipped to the
    /// window.
    bool read(Display* display, Window window, Picture& picture, int x = 0, int y = 0, int width = -1, int height = -1)
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, window, &attributes))
            return false;
        x = std::max(0, std::min(x, attributes.width - 1));
        y = std::max(0, std::min(y, attributes.height - 1));
        width = width < 0 ? attributes.width - x : std::min(width, attributes.width - x);
        height = height < 0 ? attributes.height - y : std::min(height, attributes.height - y);
        XImage* image = XGetImage(display, window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                  AllPlanes, ZPixmap);
        if (image == nullptr)
            return false;
        picture.width = width;
        picture.height = height;
        picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
        const auto shiftOf = [](unsigned long mask) {
            int shift = 0;
            while (mask != 0 && (mask & 1) == 0)
            {
                mask >>= 1;
                ++shift;
            }
            return shift;
        };
        const int red = shiftOf(image->red_mask);
        const int green = shiftOf(image->green_mask);
        const int blue = shiftOf(image->blue_mask);
        unsigned char* out = picture.rgb.data();
        const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
        for (int y = 0; y < picture.height; ++y)
        {
            const auto* row = reinterpret_cast<const std::uint32_t*>(image->data + static_cast<size_t>(y) * image->bytes_per_line);
            for (int x = 0; x < picture.width; ++x)
            {
                const unsigned long pixel = direct ? row[x] : XGetPixel(image, x, y);
                *out++ = static_cast<unsigned char>((pixel & image->red_mask) >> red);
                *out++ = static_cast<unsigned char>((pixel & image->green_mask) >> green);
                *out++ = static_cast<unsigned char>((pixel & image->blue_mask) >> blue);
            }
        }
        XDestroyImage(image);
        return true;
    }

    FILE* openFile(const char* path, const char* mode)
    {
        FILE* file = std::fopen(path, mode);
        if (file == nullptr)
            usage((std::string(mode[0] == 'w' ? "cannot write " : "cannot read ") + path).c_str());
        return file;
    }

    void save(const Picture& picture, const char* path)
    {
        FILE* file = openFile(path, "wb");
        std::fprintf(file, "P6\n%d %d\n255\n", picture.width, picture.height);
        std::fwrite(picture.rgb.data(), 1, picture.rgb.size(), file);
        std::fclose(file);
    }

    /// Reads the pixels that follow a picture's header, and closes the file.
    void readPixels(FILE* file, std::vector<unsigned char>& pixels, size_t bytes, const char* kind, const char* path)
    {
        pixels.resize(bytes);
        if (std::fread(pixels.data(), 1, bytes, file) != bytes)
            usage((std::string("short ") + kind + " picture: " + path).c_str());
        std::fclose(file);
    }

    Picture load(const char* path)
    {
        FILE* file = openFile(path, "rb");
        Picture picture;
        int maximum = 0;
        if (std::fscanf(file, "P6 %d %d %d", &picture.width, &picture.height, &maximum) != 3 || maximum != 255 ||
            std::fgetc(file) == EOF)
            usage((std::string("not a binary PPM picture: ") + path).c_str());
        readPixels(file, picture.rgb, static_cast<size_t>(picture.width) * picture.height * 3, "PPM", path);
        return picture;
    }

    const int OpaqueAlpha = 240;

    /// A picture with its alpha, as ImageMagick writes a PAM file of type RGB_ALPHA.
    struct Sprite
    {
        int width = 0;
        int height = 0;
        std::vector<unsigned char> rgba;
    };

    Sprite loadSprite(const char* path)
    {
        FILE* file = openFile(path, "rb");
        Sprite sprite;
        int depth = 0;
        int maximum = 0;
        char line[128];
        if (std::fgets(line, sizeof line, file) == nullptr || std::strncmp(line, "P7", 2) != 0)
            usage((std::string("not a PAM picture: ") + path).c_str());
        while (std::fgets(line, sizeof line, file) != nullptr && std::strncmp(line, "ENDHDR", 6) != 0)
        {
            std::sscanf(line, "WIDTH %d", &sprite.width);
            std::sscanf(line, "HEIGHT %d", &sprite.height);
            std::sscanf(line, "DEPTH %d", &depth);
            std::sscanf(line, "MAXVAL %d", &maximum);
        }
        if (sprite.width <= 0 || sprite.height <= 0 || depth != 4 || maximum != 255)
            usage((std::string("not an 8-bit RGB_ALPHA PAM picture: ") + path).c_str());
        readPixels(file, sprite.rgba, static_cast<size_t>(sprite.width) * sprite.height * 4, "PAM", path);
        return sprite;
    }

    /// Whether the picture shows the sprite's opaque pixels with its top left corner at x,y (the picture may be
    /// the window's part from ox,oy). The game draws them as they are; a few may differ by the driver's rounding.
    /// A pixel nearly opaque counts as opaque: what shows through it moves its colour by less than the tolerance
    /// (the skin's frames are drawn at an alpha of 0.95 and more).
    bool showsSprite(const Picture& picture, int ox, int oy, const Sprite& sprite, int x, int y)
    {
        int opaque = 0;
        int alike = 0;
        for (int j = 0; j < sprite.height; ++j)
            for (int i = 0; i < sprite.width; ++i)
            {
                const unsigned char* s = &sprite.rgba[(static_cast<size_t>(j) * sprite.width + i) * 4];
                const int px = x + i - ox;
                const int py = y + j - oy;
                if (s[3] < OpaqueAlpha || px < 0 || py < 0 || px >= picture.width || py >= picture.height)
                    continue;
                ++opaque;
                const unsigned char* p = picture.at(px, py);
                if (std::abs(p[0] - s[0]) <= 24 && std::abs(p[1] - s[1]) <= 24 && std::abs(p[2] - s[2]) <= 24)
                    ++alike;
            }
        return opaque >= 16 && alike * 10 >= opaque * 9;
    }

    /// Where in the region the picture shows one of the sprites (its top left corner), looked for row by row; a
    /// place gives up as soon as too many of the sprite's pixels differ, so a large region is searched quickly.
    bool findSprite(const Picture& picture, const Area& region, const Sprite& sprite, int& foundX, int& foundY)
    {
        std::vector<std::pair<int, int>> opaque;
        for (int j = 0; j < sprite.height; ++j)
            for (int i = 0; i < sprite.width; ++i)
                if (sprite.rgba[(static_cast<size_t>(j) * sprite.width + i) * 4 + 3] >= OpaqueAlpha)
                    opaque.emplace_back(i, j);
        if (opaque.size() < 16)
            return false;
        const size_t allowed = opaque.size() / 10;
        for (int y = region.y; y + sprite.height <= region.y + region.height; ++y)
            for (int x = region.x; x + sprite.width <= region.x + region.width; ++x)
            {
                size_t unlike = 0;
                for (const auto& [i, j] : opaque)
                {
                    const unsigned char* s = &sprite.rgba[(static_cast<size_t>(j) * sprite.width + i) * 4];
                    const unsigned char* p = picture.at(x + i, y + j);
                    if (std::abs(p[0] - s[0]) > 24 || std::abs(p[1] - s[1]) > 24 || std::abs(p[2] - s[2]) > 24)
                        if (++unlike > allowed)
                            break;
                }
                if (unlike <= allowed)
                {
                    foundX = x;
                    foundY = y;
                    return true;
                }
            }
        return false;
    }

    double distance(const Picture& a, const Picture& b, const Area& region)
    {
        if (a.width != b.width || a.height != b.height)
            return 1.0;
        double sum = 0;
        for (int y = region.y; y < region.y + region.height; ++y)
        {
            const unsigned char* p = a.at(region.x, y);
            const unsigned char* q = b.at(region.x, y);
            for (int i = 0; i < region.width * 3; ++i)
            {
                const double d = (p[i] - q[i]) / 255.0;
                sum += d * d;
            }
        }
        return std::sqrt(sum / (3.0 * region.width * region.height));
    }

    /// A region of a picture against a small picture of the region's size (1 when the sizes differ).
    double distanceTo(const Picture& picture, const Area& region, const Picture& small)
    {
        if (small.width != region.width || small.height != region.height)
            return 1.0;
        double sum = 0;
        for (int y = 0; y < region.height; ++y)
        {
            const unsigned char* p = picture.at(region.x, region.y + y);
            const unsigned char* q = small.at(0, y);
            for (int i = 0; i < region.width * 3; ++i)
            {
                const double d = (p[i] - q[i]) / 255.0;
                sum += d * d;
            }
        }
        return std::sqrt(sum / (3.0 * region.width * region.height));
    }

    Picture cut(const Picture& picture, const Area& region)
    {
        Picture small;
        small.width = region.width;
        small.height = region.height;
        for (int y = region.y; y < region.y + region.height; ++y)
            small.rgb.insert(small.rgb.end(), picture.at(region.x, y), picture.at(region.x, y) + region.width * 3);
        return small;
    }

    // A field that shows the same text as its reference matches it but for the little of the battlefield that
    // shows through the panel (about 0.015); another text, even one character of it, is far off (0.13 and more).
    const double MatchLimit = 0.05;

    double likeness(const Picture& a, const Picture& b, const Area& region)
    {
        std::vector<double> ga;
        std::vector<double> gb;
        for (int y = region.y; y < region.y + region.height; ++y)
            for (int x = region.x; x < region.x + region.width; ++x)
            {
                const unsigned char* p = a.at(x, y);
                const unsigned char* q = b.at(x, y);
                ga.push_back(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]);
                gb.push_back(0.299 * q[0] + 0.587 * q[1] + 0.114 * q[2]);
            }
        double ma = 0;
        double mb = 0;
        for (size_t i = 0; i < ga.size(); ++i)
        {
            ma += ga[i];
            mb += gb[i];
        }
        ma /= ga.size();
        mb /= gb.size();
        double ab = 0;
        double aa = 0;
        double bb = 0;
        for (size_t i = 0; i < ga.size(); ++i)
        {
            ab += (ga[i] - ma) * (gb[i] - mb);
            aa += (ga[i] - ma) * (ga[i] - ma);
            bb += (gb[i] - mb) * (gb[i] - mb);
        }
        return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : (aa == bb ? 1.0 : 0.0);
    }

    int matchBest(const Picture& picture, const Area& region, char** references, int count)
    {
        int best = -1;
        double bestDistance = MatchLimit;
        for (int i = 0; i < count; ++i)
        {
            const double d = distanceTo(picture, region, load(references[i]));
            if (d < bestDistance)
            {
                best = i;
                bestDistance = d;
            }
        }
        std::printf("%s\n", best < 0 ? "none" : references[best]);
        return 0;
    }

    using Clock = std::chrono::steady_clock;

    // A region that changes by less than this between two looks stands still: one fade step of a screen or
    // one typed character changes it by far more.
    const double StillLimit = 0.0005;
    // Between two looks at a region: a game that draws a hundred frames a second is not read a hundred times,
    // and on a small machine the X server's copies of the window do not take the processor from the game.
    const auto LookInterval = std::chrono::milliseconds(100);
    // Between two readings of the frame count while waiting for a frame.
    const auto CountInterval = std::chrono::milliseconds(5);
    // The first frame that surely took an input sent before the count read was N (see the top).
    const long FramesToTakeInput = 3;

    /// The game's window and its frame count.
    struct GameWindow
    {
        Display* display = nullptr;
        Window window = 0;
        Atom frameAtom = 0;
        bool countSeen = false;

        /// The count of frames drawn; 0 before the first, -1 when the window is gone.
        long frame()
        {
            Atom type = 0;
            int format = 0;
            unsigned long items = 0;
            unsigned long left = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display, window, frameAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                                   &left, &data) != Success)
                return -1;
            long count = 0;
            if (type == XA_CARDINAL && format == 32 && items == 1 && data != nullptr)
            {
                count = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
                countSeen = true;
            }
            if (data != nullptr)
                XFree(data);
            return count;
        }

        /// Waits until frame `from` has been drawn and reads the window's part x,y,width,height (all of it by
        /// default): a picture of that frame or a later one, whose number (at least) goes into `seen`. False when
        /// the window is gone or the deadline passed.
        bool readFrom(long from, Clock::time_point deadline, Picture& picture, long& seen, int x = 0, int y = 0,
                      int width = -1, int height = -1)
        {
            while (true)
            {
                const long count = frame();
                if (count < 0)
                    return false;
                if (count >= from)
                {
                    seen = count;
                    return read(display, window, picture, x, y, width, height);
                }
                if (Clock::now() >= deadline)
                    return false;
                std::this_thread::sleep_for(CountInterval);
            }
        }

        /// The first frame drawn after every input sent before this call.
        long afterInputs()
        {
            const long count = frame();
            return count < 0 ? count : count + FramesToTakeInput;
        }

        /// Why a wait ran out, for the caller's log.
        void sayWhyNot(const char* what)
        {
            if (!countSeen)
                std::fprintf(stderr, "window_watch: %s: the game published no frame count (is it started with "
                                     "KESTRION_PUBLISH_FRAMES=1?)\n", what);
        }
    };

    Picture readWhole(GameWindow& game)
    {
        Picture picture;
        read(game.display, game.window, picture);
        return picture;
    }

    int shotAfter(GameWindow& game, long from, long seconds, const char* out)
    {
        if (from < 0)
            return 1;
        Picture picture;
        long seen = 0;
        if (!game.readFrom(from, Clock::now() + std::chrono::seconds(seconds), picture, seen))
        {
            game.sayWhyNot("shot");
            return 1;
        }
        save(picture, out);
        std::printf("%ld\n", seen);
        return 0;
    }

    /// The part of a picture read for `region` only: the region at 0,0.
    Area inPart(const Area& region) { return Area{region.width, region.height, 0, 0}; }

    int watchStill(GameWindow& game, const char* regionText, long frames, long milliseconds, long seconds,
                   const char* out, double limit)
    {
        const auto deadline = Clock::now() + std::chrono::seconds(seconds);
        const Picture first = readWhole(game);
        if (first.width == 0)
            return 1;
        const Area region = parseRegion(regionText, first);
        Picture last;
        long lastFrame = 0;
        if (!game.readFrom(game.afterInputs(), deadline, last, lastFrame, region.x, region.y, region.width,
                           region.height))
        {
            game.sayWhyNot("still");
            return 1;
        }
        long stillFrom = lastFrame;
        auto stillSince = Clock::now();
        while (true)
        {
            std::this_thread::sleep_for(LookInterval);
            Picture now;
            long nowFrame = 0;
            if (!game.readFrom(lastFrame + 1, deadline, now, nowFrame, region.x, region.y, region.width,
                               region.height))
                break;
            if (distance(last, now, inPart(region)) >= limit)
            {
                stillFrom = nowFrame;
                stillSince = Clock::now();
            }
            last = std::move(now);
            lastFrame = nowFrame;
            if (lastFrame - stillFrom >= frames && Clock::now() - stillSince >= std::chrono::milliseconds(milliseconds))
            {
                // The whole picture is read once more: a frame as new or newer, kept only if the region in it is
                // still the same.
                Picture whole = readWhole(game);
                if (whole.width > 0 && distance(last, cut(whole, region), inPart(region)) < limit)
                {
                    save(whole, out);
                    return 0;
                }
                stillFrom = lastFrame;
                stillSince = Clock::now();
            }
        }
        Picture whole = readWhole(game);
        if (whole.width > 0)
            save(whole, out);
        game.sayWhyNot("still");
        return 1;
    }

    int watchUntil(GameWindow& game, const char* regionText, const char* referencePath, bool near, double limit,
                   long seconds, const char* out)
    {
        const Picture reference = load(referencePath);
        const auto deadline = Clock::now() + std::chrono::seconds(seconds);
        const Area region = parseRegion(regionText, reference);
        const auto shows = [&](const Picture& picture, const Area& area) {
            const double d = distance(cut(reference, region), picture, area);
            return near ? d < limit : d > limit;
        };
        long from = game.afterInputs();
        while (from >= 0)
        {
            Picture now;
            long seen = 0;
            if (!game.readFrom(from, deadline, now, seen, region.x, region.y, region.width, region.height))
                break;
            if (shows(now, inPart(region)))
            {
                Picture whole = readWhole(game);
                if (whole.width > 0 && shows(cut(whole, region), inPart(region)))
                {
                    save(whole, out);
                    return 0;
                }
            }
            from = seen + 1;
            std::this_thread::sleep_for(LookInterval);
        }
        Picture whole = readWhole(game);
        if (whole.width > 0)
            save(whole, out);
        game.sayWhyNot("until");
        return 1;
    }

    int watchPointer(Display* display, Window window, const char* spritePath, int x, int y, long seconds, const char* out)
    {
        const Sprite sprite = loadSprite(spritePath);
        const auto deadline = Clock::now() + std::chrono::seconds(seconds);
        // Only the pointer's own square is read while waiting: looking often costs the game little.
        const int left = std::max(0, x);
        const int top = std::max(0, y);
        while (true)
        {
            Picture part;
            if (!read(display, window, part, left, top, sprite.width, sprite.height))
                return 1;
            if (showsSprite(part, left, top, sprite, x, y))
            {
                // The whole window is read after the square: a frame as new, or newer, with the pointer unmoved.
                Picture now;
                if (!read(display, window, now))
                    return 1;
                if (showsSprite(now, 0, 0, sprite, x, y))
                {
                    save(now, out);
                    return 0;
                }
            }
            if (Clock::now() >= deadline)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        Picture now;
        if (read(display, window, now))
            save(now, out);
        return 1;
    }

    int ignoreErrors(Display*, XErrorEvent*) { return 0; }
}

int main(int argc, char** argv)
{
    if (argc < 3)
        usage("usage: frame|input-frame|shot|after|still|until|pointer|shows|find|match|distance|likeness|pixel|cut ... (see the source)");
    const std::string command = argv[1];
    if (command == "distance" || command == "likeness")
    {
        if (argc != 5)
            usage("usage: distance|likeness <a> <b> <region>");
        const Picture a = load(argv[2]);
        const Picture b = load(argv[3]);
        const Area region = parseRegion(argv[4], a);
        std::printf("%.6f\n", command == "distance" ? distance(a, b, region) : likeness(a, b, region));
        return 0;
    }
    if (command == "cut")
    {
        if (argc != 5)
            usage("usage: cut <picture> <region> <out>");
        const Picture picture = load(argv[2]);
        save(cut(picture, parseRegion(argv[3], picture)), argv[4]);
        return 0;
    }
    if (command == "match")
    {
        if (argc < 4)
            usage("usage: match <picture> <region> <reference>...");
        const Picture picture = load(argv[2]);
        return matchBest(picture, parseRegion(argv[3], picture), argv + 4, argc - 4);
    }
    if (command == "pixel")
    {
        if (argc != 5)
            usage("usage: pixel <picture> <x> <y>");
        const Picture picture = load(argv[2]);
        const Area point = parseRegion((std::string("1x1+") + argv[3] + "+" + argv[4]).c_str(), picture);
        const unsigned char* p = picture.at(point.x, point.y);
        std::printf("%d %d %d\n", p[0], p[1], p[2]);
        return 0;
    }

    if (command == "shows")
    {
        if (argc != 6)
            usage("usage: shows <picture> <sprite> <x> <y>");
        const Picture picture = load(argv[2]);
        return showsSprite(picture, 0, 0, loadSprite(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])) ? 0 : 1;
    }

    if (command == "find")
    {
        if (argc < 5)
            usage("usage: find <picture> <region> <sprite>...");
        const Picture picture = load(argv[2]);
        const Area region = parseRegion(argv[3], picture);
        for (int i = 4; i < argc; ++i)
        {
            int x = 0;
            int y = 0;
            if (findSprite(picture, region, loadSprite(argv[i]), x, y))
            {
                std::printf("%d %d %s\n", x, y, argv[i]);
                return 0;
            }
        }
        return 1;
    }

    const bool now = command == "shot" && std::strcmp(argv[2], "--now") == 0;
    if (now)
    {
        ++argv;
        --argc;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        usage("no X display");
    XSetErrorHandler(ignoreErrors); // the window may vanish while it is being read
    GameWindow game;
    game.display = display;
    game.window = std::strtoul(argv[2], nullptr, 0);
    game.frameAtom = XInternAtom(display, "_KESTRION_FRAME", False);
    int status = 2;
    if ((command == "frame" || command == "input-frame") && argc == 3)
    {
        const long count = command == "frame" ? game.frame() : game.afterInputs();
        status = count < 0 ? 1 : (std::printf("%ld\n", count), 0);
    }
    else if (now && argc == 4)
    {
        Picture picture;
        status = read(display, game.window, picture) ? (save(picture, argv[3]), 0) : 1;
    }
    else if (command == "shot" && (argc == 4 || argc == 5))
        status = shotAfter(game, game.afterInputs(), argc == 5 ? std::strtol(argv[4], nullptr, 10) : 600, argv[3]);
    else if (command == "after" && (argc == 5 || argc == 6))
        status = shotAfter(game, std::strtol(argv[3], nullptr, 10), argc == 6 ? std::strtol(argv[5], nullptr, 10) : 600,
                           argv[4]);
    else if (command == "still" && (argc == 8 || argc == 9))
        status = watchStill(game, argv[3], std::strtol(argv[4], nullptr, 10), std::strtol(argv[5], nullptr, 10),
                            std::strtol(argv[6], nullptr, 10), argv[7],
                            argc == 9 ? std::strtod(argv[8], nullptr) : StillLimit);
    else if (command == "until" && argc == 9 && (std::strcmp(argv[5], "near") == 0 || std::strcmp(argv[5], "far") == 0))
        status = watchUntil(game, argv[3], argv[4], std::strcmp(argv[5], "near") == 0, std::strtod(argv[6], nullptr),
                            std::strtol(argv[7], nullptr, 10), argv[8]);
    else if (command == "pointer" && argc == 8)
        status = watchPointer(display, game.window, argv[3], std::atoi(argv[4]), std::atoi(argv[5]),
                              std::strtol(argv[6], nullptr, 10), argv[7]);
    else
        usage("bad command or arguments");
    XCloseDisplay(display);
    return status;
}
