#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace Ogre
{
    class RenderWindow;
}

namespace platform
{
    /// The X11 side of the game window: what the engine's GLX window does not do for us. It does not own the
    /// window or the display connection; an empty object (no window) ignores every call. Its events are the
    /// ones the engine's window selects on that connection: structure, visibility and focus changes.
    class X11Window
    {
    public:
        X11Window() = default;
        X11Window(_XDisplay* display, unsigned long window, _XDisplay* drawingDisplay = nullptr);

        /// The engine window's own display connection and X window ("XDISPLAY" and "WINDOW"), and the connection
        /// its frames are drawn through ("DISPLAY", the GL one).
        static X11Window fromRenderWindow(Ogre::RenderWindow* renderWindow);

        bool isValid() const { return display != nullptr && window != 0; }
        unsigned long getWindow() const { return window; }

        /// The engine stores the title as Latin-1 WM_NAME only; a window manager shows a UTF-8 title
        /// correctly only through the UTF-8 properties set here.
        void setTitle(const std::string& utf8Title);

        /// Tells the window manager which process owns the window (_NET_WM_PID), so it can offer to end a
        /// game that stopped answering.
        void setProcessId(long processId);

        /// The window icon from `width` x `height` pixels, each 0xAARRGGBB, row by row.
        void setIcon(unsigned width, unsigned height, const std::vector<std::uint32_t>& argbPixels);

        /// The _NET_WM_ICON property value for such pixels: width, height, then the pixels.
        static std::vector<unsigned long> iconProperty(unsigned width, unsigned height,
                                                       const std::vector<std::uint32_t>& argbPixels);

        /// An invisible cursor over the window: the game draws its own pointer.
        void hideCursor();

        /// Asks the window manager to send a close request instead of killing the connection.
        void installCloseProtocol();

        /// Sends the window a release of each named key (X keysym names, such as "Control_L" or "a"), as the
        /// X server sends one for a key let go in it, to the clients that listen for key releases there: the
        /// input library, which takes it like any other release. Names that are no key here are skipped.
        void releaseKeys(const std::vector<std::string>& keysymNames);

        /// What the window manager and the X server told the window since the last look.
        struct Events
        {
            /// A close request (WM_DELETE_WINDOW); never before installCloseProtocol ran.
            bool closeRequested = false;
            /// Another client destroyed the window.
            bool destroyed = false;
            /// The window was moved or resized.
            bool reconfigured = false;
            /// The last change of whether it can be seen: mapped or (partly) unobscured, or unmapped or fully
            /// obscured; empty when there was none.
            std::optional<bool> shown;
            /// The keyboard focus left the window at least once (for another window, or for another client's
            /// keyboard grab, such as a desktop's window switcher); it may have come back since. Keys let go
            /// meanwhile were reported to whoever had the focus, not to the game. The focus moving into a
            /// window inside this one does not count.
            bool focusLost = false;
        };

        /// Publishes on the window, as its "_KESTRION_FRAME" property (a CARDINAL), that `count` frames have been
        /// drawn, once the X server holds the last of them: the drawing connection (the engine's GL one, when it
        /// is another) and this one are both synced, so a client that reads the count and then the window's
        /// pixels sees that frame or a later one, and the next frame starts only after the server has the count.
        void publishDrawnFrame(unsigned long count);

        /// Takes every event of the window off its display connection. The window must not be handed to the
        /// engine's own message pump as well: that reads the same connection, takes every close request off
        /// it, and drops the request when the close atom (WM_DELETE_WINDOW) did not exist as the engine
        /// started (its render system looks the atom up as it is loaded, without making it), as on a bare X
        /// server; where the atom existed, it destroys the window itself.
        Events takeEvents();

    private:
        _XDisplay* display = nullptr;
        unsigned long window = 0;
        _XDisplay* drawingDisplay = nullptr;
        unsigned long frameAtom = 0;
        // Looked up once by installCloseProtocol: the frame loop asks for close requests every frame.
        unsigned long protocolsAtom = 0;
        unsigned long deleteWindowAtom = 0;
    };
}
