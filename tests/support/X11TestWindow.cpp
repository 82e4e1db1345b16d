#include "support/X11TestWindow.h"

#include "support/XDisplayKeeper.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace
{
    int gErrors = 0;
    XErrorHandler gPreviousHandler = nullptr;

    int countError(Display*, XErrorEvent*)
    {
        ++gErrors;
        return 0;
    }
}

X11TestWindow::X11TestWindow(unsigned width, unsigned height)
{
    holdXDisplay();
    display = ::XOpenDisplay(nullptr);
    if (display == nullptr)
        throw std::runtime_error("no X display for the test window");
    gErrors = 0;
    gPreviousHandler = ::XSetErrorHandler(countError);
    const int screen = DefaultScreen(display);
    window = ::XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, width, height, 0,
                                   BlackPixel(display, screen), BlackPixel(display, screen));
    ::XMapWindow(display, window);
    ::XSync(display, False);
}

X11TestWindow::~X11TestWindow()
{
    ::XDestroyWindow(display, window);
    ::XCloseDisplay(display);
    ::XSetErrorHandler(gPreviousHandler);
}

namespace
{
    /// The raw bytes of a window property of the given type (its items, each `format` bits wide in the
    /// client's long/char layout), read on a connection of its own; empty when the window lacks it.
    std::string readProperty(unsigned long window, const char* name, const char* typeName, long length,
                             unsigned long& items)
    {
        Display* display = ::XOpenDisplay(nullptr);
        Atom type = 0;
        int format = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::string bytes;
        items = 0;
        if (::XGetWindowProperty(display, window, ::XInternAtom(display, name, False), 0, length, False,
                                 ::XInternAtom(display, typeName, False), &type, &format, &items, &after,
                                 &data) == Success &&
            data != nullptr)
        {
            const size_t itemSize = format == 32 ? sizeof(long) : static_cast<size_t>(format / 8);
            bytes.assign(reinterpret_cast<char*>(data), items * itemSize);
            ::XFree(data);
        }
        ::XCloseDisplay(display);
        return bytes;
    }
}

std::string X11TestWindow::utf8Property(unsigned long window, const char* name)
{
    unsigned long items = 0;
    return readProperty(window, name, "UTF8_STRING", 4096, items);
}

long X11TestWindow::cardinalProperty(unsigned long window, const char* name)
{
    unsigned long items = 0;
    const std::string bytes = readProperty(window, name, "CARDINAL", 1, items);
    if (items != 1)
        return -1;
    long value = 0;
    std::memcpy(&value, bytes.data(), sizeof(value));
    return value & 0xFFFFFFFFl;
}

void X11TestWindow::sendClientMessage(const char* messageType, const char* firstAtom) const
{
    sendClientMessage(window, messageType, firstAtom);
    ::XSync(display, False);
}

namespace
{
    /// Sends window an event from a connection of its own, as another client would, to the clients that
    /// listen on it for `mask` (for NoEventMask, to its owner), and waits until the server has it. `fill`
    /// writes the event, which comes zeroed and addressed to the window.
    template <typename Fill>
    void sendAsAnotherClient(unsigned long window, long mask, Fill fill)
    {
        Display* other = ::XOpenDisplay(nullptr);
        XEvent event;
        std::memset(&event, 0, sizeof(event));
        event.xany.window = window;
        fill(other, event);
        ::XSendEvent(other, window, False, mask, &event);
        ::XSync(other, False);
        ::XCloseDisplay(other);
    }
}

void X11TestWindow::sendClientMessage(unsigned long window, const char* messageType, const char* firstAtom)
{
    sendAsAnotherClient(window, NoEventMask, [&](Display* other, XEvent& event) {
        event.xclient.type = ClientMessage;
        event.xclient.message_type = ::XInternAtom(other, messageType, False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(::XInternAtom(other, firstAtom, False));
        event.xclient.data.l[1] = CurrentTime;
    });
}

void X11TestWindow::sendFocusEvent(unsigned long window, bool in, int detail, int mode)
{
    sendAsAnotherClient(window, FocusChangeMask, [&](Display*, XEvent& event) {
        event.xfocus.type = in ? FocusIn : FocusOut;
        event.xfocus.mode = mode;
        event.xfocus.detail = detail;
    });
}

void X11TestWindow::sendKeyEvent(unsigned long window, bool pressed, unsigned long keysym)
{
    const long mask = pressed ? KeyPressMask : KeyReleaseMask;
    sendAsAnotherClient(window, mask, [&](Display* other, XEvent& event) {
        // A client's selection of the window's key events reaches the server only when that client next talks
        // to it (the input library: at its next capture), and an event sent before then reaches nobody.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        XWindowAttributes attributes;
        while (::XGetWindowAttributes(other, window, &attributes) && (attributes.all_event_masks & mask) == 0 &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        event.xkey.type = pressed ? KeyPress : KeyRelease;
        event.xkey.root = DefaultRootWindow(other);
        event.xkey.time = CurrentTime;
        event.xkey.same_screen = True;
        event.xkey.keycode = ::XKeysymToKeycode(other, static_cast<KeySym>(keysym));
    });
}

namespace
{
    struct WantedMessage
    {
        ::Window window;
        Atom type;
        Atom first;
        bool seen;
    };

    // Never takes an event: it only notes the wanted one as the queue is walked.
    Bool noteWantedMessage(Display*, XEvent* event, XPointer wanted)
    {
        auto* message = reinterpret_cast<WantedMessage*>(wanted);
        if (event->type == ClientMessage && event->xclient.window == message->window &&
            event->xclient.message_type == message->type &&
            static_cast<Atom>(event->xclient.data.l[0]) == message->first)
            message->seen = true;
        return False;
    }
}

bool X11TestWindow::clientMessageQueued(_XDisplay* display, unsigned long window, const char* messageType,
                                        const char* firstAtom, double seconds)
{
    WantedMessage wanted{window, ::XInternAtom(display, messageType, False),
                         ::XInternAtom(display, firstAtom, False), false};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;)
    {
        // Walks the queue, after reading what the server has sent, and leaves every event in it.
        XEvent event;
        ::XCheckIfEvent(display, &event, &noteWantedMessage, reinterpret_cast<XPointer>(&wanted));
        if (wanted.seen || std::chrono::steady_clock::now() >= deadline)
            return wanted.seen;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void X11TestWindow::destroyWindow(unsigned long window)
{
    Display* other = ::XOpenDisplay(nullptr);
    ::XDestroyWindow(other, window);
    ::XSync(other, False);
    ::XCloseDisplay(other);
}

int X11TestWindow::errorCount() const
{
    ::XSync(display, False);
    return gErrors;
}
