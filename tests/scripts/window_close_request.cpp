// A tiny stand-in for a window manager, for the whole-program tests:
//   window_close_request find <title> <pid>
//                                       prints the id of the window whose UTF-8 title is <title> and whose
//                                       owner (_NET_WM_PID) is process <pid>
//   window_close_request size <id>      prints "<width>x<height>" of that window
//   window_close_request close <id>     sends it the close request a window manager sends for its close
//                                       button (a WM_PROTOCOLS ClientMessage carrying WM_DELETE_WINDOW)
// Exit status 0 on success, 1 when the window is not there, 2 on a usage or display error.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
    std::string utf8Title(Display* display, Window window)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
        const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
        std::string title;
        if (XGetWindowProperty(display, window, name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
                Success &&
            data != nullptr)
        {
            title.assign(reinterpret_cast<char*>(data), count);
            XFree(data);
        }
        return title;
    }

    long ownerOf(Display* display, Window window)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        long owner = -1;
        if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False,
                               XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
            data != nullptr)
        {
            if (count == 1)
                owner = *reinterpret_cast<long*>(data) & 0xFFFFFFFFl;
            XFree(data);
        }
        return owner;
    }

    Window find(Display* display, Window parent, const std::string& title, long owner)
    {
        Window root = 0;
        Window up = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, parent, &root, &up, &children, &count))
            return 0;
        Window found = 0;
        for (unsigned i = 0; i < count && found == 0; ++i)
        {
            if (utf8Title(display, children[i]) == title && ownerOf(display, children[i]) == owner)
                found = children[i];
            else
                found = find(display, children[i], title, owner);
        }
        if (children != nullptr)
            XFree(children);
        return found;
    }

    int ignoreErrors(Display*, XErrorEvent*) { return 0; }
}

int main(int argc, char** argv)
{
    if (argc != 3 && !(argc == 4 && std::strcmp(argv[1], "find") == 0))
    {
        std::fprintf(stderr, "usage: %s find <title> <pid> | size <id> | close <id>\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        std::fprintf(stderr, "%s: no X display\n", argv[0]);
        return 2;
    }
    XSetErrorHandler(ignoreErrors); // windows may vanish while the tree is walked
    const std::string command = argv[1];
    int status = 0;
    if (command == "find")
    {
        if (argc != 4)
        {
            XCloseDisplay(display);
            return 2;
        }
        const Window window = find(display, DefaultRootWindow(display), argv[2], std::strtol(argv[3], nullptr, 10));
        if (window == 0)
            status = 1;
        else
            std::printf("%lu\n", window);
    }
    else if (command == "size" || command == "close")
    {
        const Window window = std::strtoul(argv[2], nullptr, 0);
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, window, &attributes))
            status = 1;
        else if (command == "size")
            std::printf("%dx%d\n", attributes.width, attributes.height);
        else
        {
            XEvent event;
            std::memset(&event, 0, sizeof(event));
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
            event.xclient.format = 32;
            event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(display, window, False, NoEventMask, &event);
            XSync(display, False);
        }
    }
    else
        status = 2;
    XCloseDisplay(display);
    return status;
}
