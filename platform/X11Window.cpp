/*
 * Wraps the X window behind an Ogre render window. Requests go over the connection Ogre reports as
 * XDISPLAY; the separate connection its drawing uses is kept apart. Each operation returns at once
 * when isValid is false, otherwise it sends its requests and then flushes or syncs so they reach
 * the server without waiting for other traffic. Atoms are cached in members, so takeEvents sees a
 * close request only after installCloseProtocol has run on the same object.
 */
#include "platform/X11Window.h"

#include <OgreRenderWindow.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace platform
{
    namespace
    {
        // With False the server creates the atom if it does not know the name yet.
        Atom atom(Display* display, const char* name) { return ::XInternAtom(display, name, False); }

        // Selects only events for the window that the pointer argument points at.
        Bool isEventOf(Display*, XEvent* event, XPointer window)
        {
            return event->xany.window == *reinterpret_cast<::Window*>(window) ? True : False;
        }
    }

    X11Window::X11Window(_XDisplay* display, unsigned long window, _XDisplay* drawingDisplay)
        : display(display), window(window), drawingDisplay(drawingDisplay)
    {
    }

    X11Window X11Window::fromRenderWindow(Ogre::RenderWindow* renderWindow)
    {
        Display* display = nullptr;
        Display* drawingDisplay = nullptr;
        ::Window window = 0;
        // Without a render window a default-constructed value is returned.
        if (renderWindow == nullptr)
            return X11Window();
        renderWindow->getCustomAttribute("XDISPLAY", &display);
        // DISPLAY is the connection used for drawing, which may differ from the XDISPLAY one used
        // for everything else here.
        renderWindow->getCustomAttribute("DISPLAY", &drawingDisplay);
        renderWindow->getCustomAttribute("WINDOW", &window);
        return X11Window(display, window, drawingDisplay);
    }

    void X11Window::setTitle(const std::string& utf8Title)
    {
        if (!isValid())
            return;
        ::Xutf8SetWMProperties(display, window, utf8Title.c_str(), utf8Title.c_str(), nullptr, 0, nullptr, nullptr,
                               nullptr);
        // The name is also set as UTF8_STRING in the _NET_WM properties, which window managers
        // read as UTF-8; the length is in bytes because the format is 8.
        const Atom utf8 = atom(display, "UTF8_STRING");
        const auto* bytes = reinterpret_cast<const unsigned char*>(utf8Title.data());
        const int length = static_cast<int>(utf8Title.size());
        ::XChangeProperty(display, window, atom(display, "_NET_WM_NAME"), utf8, 8, PropModeReplace, bytes, length);
        ::XChangeProperty(display, window, atom(display, "_NET_WM_ICON_NAME"), utf8, 8, PropModeReplace, bytes,
                          length);
        ::XFlush(display);
    }

    void X11Window::setProcessId(long processId)
    {
        if (!isValid())
            return;
        // Format 32 data is handed over as an array of C longs, so the single value goes as a
        // one-element array of unsigned long.
        const unsigned long value = static_cast<unsigned long>(processId);
        ::XChangeProperty(display, window, atom(display, "_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(&value), 1);
        ::XFlush(display);
    }

    std::vector<unsigned long> X11Window::iconProperty(unsigned width, unsigned height,
                                                       const std::vector<std::uint32_t>& argbPixels)
    {
        std::vector<unsigned long> value;
        // An empty result means a zero size or a pixel count other than width times height; a 16
        // by 16 icon needs 256 pixels and gives 258 values.
        if (width == 0 || height == 0 || argbPixels.size() != static_cast<size_t>(width) * height)
            return value;
        value.reserve(argbPixels.size() + 2);
        // Width and height come before the pixels, as _NET_WM_ICON lays them out.
        value.push_back(width);
        value.push_back(height);
        value.insert(value.end(), argbPixels.begin(), argbPixels.end());
        return value;
    }

    void X11Window::setIcon(unsigned width, unsigned height, const std::vector<std::uint32_t>& argbPixels)
    {
        if (!isValid())
            return;
        // Format 32 properties travel as C longs, whatever their width, as Xlib defines it.
        const std::vector<unsigned long> value = iconProperty(width, height, argbPixels);
        if (value.empty())
            return;
        ::XChangeProperty(display, window, atom(display, "_NET_WM_ICON"), XA_CARDINAL, 32, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(value.data()), static_cast<int>(value.size()));
        ::XFlush(display);
    }

    void X11Window::hideCursor()
    {
        if (!isValid())
            return;
        // An all-zero bitmap serves as both source and mask, so every cursor pixel is transparent.
        static const char emptyBits[8] = {0};
        Pixmap blank = ::XCreateBitmapFromData(display, window, emptyBits, 8, 8);
        XColor black{};
        // The cursor and pixmap can be freed at once because the window keeps its defined cursor.
        Cursor cursor = ::XCreatePixmapCursor(display, blank, blank, &black, &black, 0, 0);
        ::XDefineCursor(display, window, cursor);
        ::XFreeCursor(display, cursor);
        ::XFreePixmap(display, blank);
        ::XFlush(display);
    }

    void X11Window::installCloseProtocol()
    {
        if (!isValid())
            return;
        // Both atoms are kept for takeEvents to match incoming close messages.
        protocolsAtom = atom(display, "WM_PROTOCOLS");
        deleteWindowAtom = atom(display, "WM_DELETE_WINDOW");
        Atom deleteWindow = deleteWindowAtom;
        ::XSetWMProtocols(display, window, &deleteWindow, 1);
        ::XFlush(display);
    }

    void X11Window::publishDrawnFrame(unsigned long count)
    {
        if (!isValid())
            return;
        // The atom is looked up only once per object and then cached.
        if (frameAtom == 0)
            frameAtom = atom(display, "_KESTRION_FRAME");
        // The frame's pixels go to the server over the drawing connection; the reply to a sync there means
        // the server has them before it reads the count sent below.
        if (drawingDisplay != nullptr && drawingDisplay != display)
            ::XSync(drawingDisplay, False);
        ::XChangeProperty(display, window, frameAtom, XA_CARDINAL, 32, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(&count), 1);
        // Synced rather than flushed: the next frame takes its input only after the server has the count, so
        // an input sent before a client read the count is taken at the latest by the frame after the next.
        ::XSync(display, False);
    }

    void X11Window::releaseKeys(const std::vector<std::string>& keysymNames)
    {
        if (!isValid())
            return;
        for (const std::string& name : keysymNames)
        {
            const KeySym keysym = ::XStringToKeysym(name.c_str());
            // A name with no keysym, or a keysym with no keycode on this keyboard, is skipped.
            const KeyCode keycode = keysym == NoSymbol ? 0 : ::XKeysymToKeycode(display, keysym);
            if (keycode == 0)
                continue;
            XEvent event{};
            event.xkey.type = KeyRelease;
            event.xkey.window = window;
            event.xkey.root = DefaultRootWindow(display);
            event.xkey.time = CurrentTime;
            event.xkey.same_screen = True;
            event.xkey.keycode = keycode;
            ::XSendEvent(display, window, False, KeyReleaseMask, &event);
        }
        ::XFlush(display);
    }

    X11Window::Events X11Window::takeEvents()
    {
        Events events;
        if (!isValid())
            return events;
        // Every event of the window is taken, so nothing piles up in the queue; input goes to the input
        // library's own connection, not to this one.
        XEvent event;
        // XCheckIfEvent never blocks; it removes only events that match and leaves the others
        // queued.
        while (::XCheckIfEvent(display, &event, &isEventOf, reinterpret_cast<XPointer>(&window)))
        {
            switch (event.type)
            {
            case ClientMessage:
                // A close request is a WM_PROTOCOLS message whose first long is WM_DELETE_WINDOW;
                // while deleteWindowAtom is 0 the protocol was never installed, so none is
                // recognised.
                if (deleteWindowAtom != 0 && event.xclient.message_type == protocolsAtom &&
                    static_cast<Atom>(event.xclient.data.l[0]) == deleteWindowAtom)
                    events.closeRequested = true;
                break;
            case DestroyNotify:
                events.destroyed = true;
                break;
            case ConfigureNotify:
                events.reconfigured = true;
                break;
            case MapNotify:
                // Map, unmap and visibility events each overwrite shown, so the last one taken
                // decides.
                events.shown = true;
                break;
            case UnmapNotify:
                events.shown = false;
                break;
            case VisibilityNotify:
                events.shown = event.xvisibility.state != VisibilityFullyObscured;
                break;
            case FocusOut:
                // Keys still reach the window through a window inside it that takes the focus.
                if (event.xfocus.detail != NotifyInferior)
                    events.focusLost = true;
                break;
            default:
                break;
            }
        }
        return events;
    }
}
