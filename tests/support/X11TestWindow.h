#pragma once

#include <string>

struct _XDisplay;

/// A plain mapped X window on its own display connection, for tests of the X11 layers without the engine.
/// The X errors it provokes are counted instead of ending the test program.
class X11TestWindow
{
public:
    X11TestWindow(unsigned width = 200, unsigned height = 150);
    ~X11TestWindow();

    X11TestWindow(const X11TestWindow&) = delete;
    X11TestWindow& operator=(const X11TestWindow&) = delete;

    /// A UTF-8 text property of the window ("" when it is not set).
    std::string utf8Property(const char* name) const { return utf8Property(window, name); }
    /// The same for any window, read over a connection of its own.
    static std::string utf8Property(unsigned long window, const char* name);

    /// The first item of a CARDINAL property of the window, -1 when it is not set.
    long cardinalProperty(const char* name) const { return cardinalProperty(window, name); }
    /// The same for any window, read over a connection of its own.
    static long cardinalProperty(unsigned long window, const char* name);

    /// Sends the window a ClientMessage from a second connection, as another client (a window manager)
    /// would, and waits until the server has it.
    void sendClientMessage(const char* messageType, const char* firstAtom) const;

    /// The same for any window, such as the engine's game window.
    static void sendClientMessage(unsigned long window, const char* messageType, const char* firstAtom);

    /// Sends any window a focus change from a connection of its own, as the X server would send it, to the
    /// clients that listen for focus changes on it: FocusIn when `in`, else FocusOut, with Xlib's detail
    /// (NotifyNonlinear, NotifyInferior, ...) and mode (NotifyNormal, NotifyGrab, ...). The window's real
    /// focus, which the whole display shares, does not change.
    static void sendFocusEvent(unsigned long window, bool in, int detail, int mode);

    /// Sends any window a key press or release of the key with that keysym (XK_Control_L, ...) from a
    /// connection of its own, to the clients that listen for such key events on it (the input library),
    /// waiting first, for ten seconds at most, until the server knows of one.
    static void sendKeyEvent(unsigned long window, bool pressed, unsigned long keysym);

    /// Whether a ClientMessage of messageType carrying firstAtom waits for window in the event queue of
    /// display (another client's connection, such as the game's own), looking for up to `seconds` as the
    /// server's events arrive. The message is left in the queue for whoever reads it next.
    static bool clientMessageQueued(_XDisplay* display, unsigned long window, const char* messageType,
                                    const char* firstAtom, double seconds = 0);

    /// Destroys any window, such as the engine's game window, from a connection of its own, as another client
    /// that kills it would, and waits until the server has done it.
    static void destroyWindow(unsigned long window);

    /// Waits for the server and returns how many X errors arrived since the window was made.
    int errorCount() const;

    _XDisplay* display = nullptr;
    unsigned long window = 0;
};
