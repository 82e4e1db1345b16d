/*
 * Tests the wrapper around an X11 window on a real display, each test with its own X11TestWindow
 * and a platform::X11Window made from its display and window. Title, icon and process id are read
 * back as window properties with Xlib; close requests, structure changes and focus changes are
 * caused or sent and then read through takeEvents, which must leave no event of the window in the
 * queue. A second connection receives the key releases releaseKeys sends, and a
 * default-constructed window must ignore every call. The GraphicsPlatform tests change DISPLAY
 * through ScopedEnvironment to check displayAvailable and its reason text.
 */
#include "platform/GraphicsPlatform.h"
#include "platform/X11Window.h"
#include "support/X11TestWindow.h"
#include "support/XDisplayKeeper.h"

#include <gtest/gtest.h>

// After gtest: Xlib defines macros (None, Bool) that clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <optional>

namespace
{
    // Reads the window's WM_PROTOCOLS, empty when the property is unset; the array Xlib returns is
    // freed with XFree once copied.
    std::vector<Atom> protocolsOf(const X11TestWindow& window)
    {
        Atom* atoms = nullptr;
        int count = 0;
        std::vector<Atom> result;
        if (::XGetWMProtocols(window.display, window.window, &atoms, &count))
        {
            result.assign(atoms, atoms + count);
            ::XFree(atoms);
        }
        return result;
    }

    /// Sets an environment variable for one test and puts the old value back.
    class ScopedEnvironment
    {
    public:
        // Records whether the variable existed and its old text before changing it; a null value
        // unsets the variable.
        ScopedEnvironment(const char* name, const char* value) : name(name)
        {
            // setenv may invalidate the pointer getenv returned, so its text is copied into
            // previous before the change.
            const char* old = std::getenv(name);
            hadValue = old != nullptr;
            if (hadValue)
                previous = old;
            if (value == nullptr)
                ::unsetenv(name);
            else
                ::setenv(name, value, 1);
        }
        // Restores the old value, or unsets the variable when it had none, so later tests see the
        // environment as before.
        ~ScopedEnvironment()
        {
            if (hadValue)
                ::setenv(name, previous.c_str(), 1);
            else
                ::unsetenv(name);
        }

    private:
        // Kept as given, so the caller's string must outlive the object; the literals used here
        // do.
        const char* name;
        std::string previous;
        bool hadValue = false;
    };
}

TEST(X11Window, setTitleShouldStoreUtf8TitleWhereWindowManagersReadIt)
{
    X11TestWindow test;
    platform::X11Window window(test.display, test.window);
    // Non-ASCII text must come back byte for byte from _NET_WM_NAME, with no X error.
    window.setTitle("Kestrion 错误报告");
    EXPECT_EQ(test.utf8Property("_NET_WM_NAME"), "Kestrion 错误报告");
    EXPECT_EQ(test.errorCount(), 0);
}

TEST(X11Window, takeEventsShouldReportWindowManagersCloseRequestOnce)
{
    X11TestWindow test;
    platform::X11Window window(test.display, test.window);
    test.sendClientMessage("WM_PROTOCOLS", "WM_DELETE_WINDOW");
    EXPECT_FALSE(window.takeEvents().closeRequested) << "the window did not ask for close requests yet";

    // Sets WM_PROTOCOLS to the single atom WM_DELETE_WINDOW.
    window.installCloseProtocol();
    const std::vector<Atom> protocols = protocolsOf(test);
    ASSERT_EQ(protocols.size(), 1u);
    EXPECT_EQ(protocols[0], ::XInternAtom(test.display, "WM_DELETE_WINDOW", False));

    // The message sent before installation was taken by the earlier call, so this one finds
    // nothing.
    EXPECT_FALSE(window.takeEvents().closeRequested);
    test.sendClientMessage("WM_PROTOCOLS", "WM_DELETE_WINDOW");
    EXPECT_TRUE(window.takeEvents().closeRequested);
    // A second call with no new message reports false: each close request is reported once.
    EXPECT_FALSE(window.takeEvents().closeRequested);
}

TEST(X11Window, takeEventsShouldTakeOtherClientMessagesWithoutClosing)
{
    X11TestWindow test;
    platform::X11Window window(test.display, test.window);
    window.installCloseProtocol();
    // A different protocol, and the close atom under a different message type, must both be taken
    // without reporting a close.
    test.sendClientMessage("WM_PROTOCOLS", "WM_TAKE_FOCUS");
    test.sendClientMessage("_KESTRION_TEST", "WM_DELETE_WINDOW");

    EXPECT_FALSE(window.takeEvents().closeRequested);
    XEvent event;
    EXPECT_FALSE(::XCheckTypedWindowEvent(test.display, test.window, ClientMessage, &event))
        << "messages left behind would pile up in the queue";
}

namespace
{
    // Sends a focus event as the server would; the defaults describe focus moving between
    // unrelated windows in a normal change.
    void focusIn(const X11TestWindow& t, int detail = NotifyNonlinear, int mode = NotifyNormal)
    {
        X11TestWindow::sendFocusEvent(t.window, true, detail, mode);
    }

    void focusOut(const X11TestWindow& t, int detail = NotifyNonlinear, int mode = NotifyNormal)
    {
        X11TestWindow::sendFocusEvent(t.window, false, detail, mode);
    }
}

// What the window's structure and focus events become. (Its visibility events are left out: other tests'
// windows come and go over it on the shared display. The focus changes are sent as the server sends them,
// for the display's real focus is shared with every other test program.)
TEST(X11Window, takeEventsShouldReportWhatHappenedToWindow)
{
    // Expected outcome of each action; shown stays empty when nothing was mapped or unmapped,
    // while the other three are plain flags.
    struct Case
    {
        const char* what;
        void (*act)(const X11TestWindow&);
        bool destroyed;
        bool reconfigured;
        std::optional<bool> shown;
        bool focusLost;
    };
    const Case cases[] = {
        {"nothing", [](const X11TestWindow&) {}, false, false, std::nullopt, false},
        {"moved and resized", [](const X11TestWindow& t) { ::XMoveResizeWindow(t.display, t.window, 5, 6, 90, 80); },
         false, true, std::nullopt, false},
        {"hidden", [](const X11TestWindow& t) { ::XUnmapWindow(t.display, t.window); }, false, false, false, false},
        {"hidden and shown again",
         [](const X11TestWindow& t) {
             ::XUnmapWindow(t.display, t.window);
             ::XMapWindow(t.display, t.window);
         },
         false, false, true, false},
        {"destroyed by another client", [](const X11TestWindow& t) { X11TestWindow::destroyWindow(t.window); },
         true, false, false, false},
        {"given the focus", [](const X11TestWindow& t) { focusIn(t); }, false, false, std::nullopt, false},
        {"focus taken by another window", [](const X11TestWindow& t) { focusOut(t); }, false, false, std::nullopt,
         true},
        {"focus taken by the window's parent", [](const X11TestWindow& t) { focusOut(t, NotifyAncestor); }, false,
         false, std::nullopt, true},
        {"focus taken and given back",
         [](const X11TestWindow& t) {
             // focusLost must stay set even though the focus came back within the same batch of
             // events.
             focusOut(t);
             focusIn(t);
         },
         false, false, std::nullopt, true},
        {"keyboard grabbed by another client",
         [](const X11TestWindow& t) {
             // A grab by another client counts as losing the focus, though it comes back at the
             // ungrab.
             focusOut(t, NotifyAncestor, NotifyGrab);
             focusIn(t, NotifyAncestor, NotifyUngrab);
         },
         false, false, std::nullopt, true},
        {"focus moved into a window inside it", [](const X11TestWindow& t) { focusOut(t, NotifyInferior); }, false,
         false, std::nullopt, false},
    };
    // Each case gets its own window, so events of one case cannot reach the next.
    for (const Case& c : cases)
    {
        X11TestWindow test;
        platform::X11Window window(test.display, test.window);
        // As the engine's window selects them on the game's connection.
        ::XSelectInput(test.display, test.window, StructureNotifyMask | FocusChangeMask);
        ::XSync(test.display, False);
        window.takeEvents(); // whatever came before the selection
        c.act(test);
        ::XSync(test.display, False);
        const platform::X11Window::Events events = window.takeEvents();
        EXPECT_EQ(events.destroyed, c.destroyed) << c.what;
        EXPECT_EQ(events.reconfigured, c.reconfigured) << c.what;
        EXPECT_EQ(events.shown, c.shown) << c.what;
        EXPECT_EQ(events.focusLost, c.focusLost) << c.what;
        EXPECT_EQ(::XPending(test.display), 0) << c.what << ": every event of the window is taken";
    }
}

TEST(X11Window, releaseKeysShouldSendReleaseOfEachNamedKeyToKeyListeners)
{
    X11TestWindow test;
    platform::X11Window window(test.display, test.window);
    // Another client that listens for the window's key releases, as the input library does.
    Display* listener = ::XOpenDisplay(nullptr);
    ::XSelectInput(listener, test.window, KeyReleaseMask);
    ::XSync(listener, False);

    // Unknown and empty names are skipped; only Control_L and a produce releases, in the order
    // given.
    window.releaseKeys({"Control_L", "no such key", "", "a"});
    ::XSync(test.display, False);
    ::XSync(listener, False);

    std::vector<unsigned> released;
    XEvent event;
    while (::XCheckTypedWindowEvent(listener, test.window, KeyRelease, &event))
        released.push_back(event.xkey.keycode);
    // Keycodes are looked up on the listener's connection to the same server.
    EXPECT_EQ(released, (std::vector<unsigned>{::XKeysymToKeycode(listener, XK_Control_L),
                                               ::XKeysymToKeycode(listener, XK_a)}));
    EXPECT_EQ(::XPending(test.display), 0) << "the window's own connection does not listen for keys";
    ::XCloseDisplay(listener);
    EXPECT_EQ(test.errorCount(), 0);
}

TEST(X11Window, setIconShouldStoreSizeThenPixelsAsCardinals)
{
    X11TestWindow test;
    platform::X11Window window(test.display, test.window);
    const std::vector<std::uint32_t> pixels = {0xFF112233u, 0x80FFFFFFu, 0x00000000u, 0xFFFF0000u,
                                               0xFF00FF00u, 0xFF0000FFu};
    // A 3 by 2 icon: the property must hold width, height and then the six pixels in the order
    // given, eight cardinals in all.
    window.setIcon(3, 2, pixels);

    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Reads up to 64 items of _NET_WM_ICON as CARDINAL, more than the eight expected.
    ASSERT_EQ(::XGetWindowProperty(test.display, test.window, ::XInternAtom(test.display, "_NET_WM_ICON", False), 0,
                                   64, False, XA_CARDINAL, &type, &format, &count, &after, &data),
              Success);
    ASSERT_NE(data, nullptr);
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    // Xlib hands format-32 items back as C longs, sign-extended; the property holds 32-bit cardinals.
    std::vector<unsigned long> stored;
    // Masking to 32 bits undoes the sign extension, so a pixel such as 0xFF112233 compares equal
    // even when the high bits of a 64-bit long come back set.
    for (unsigned long i = 0; i < count; ++i)
        stored.push_back(values[i] & 0xFFFFFFFFul);
    ::XFree(data);
    EXPECT_EQ(format, 32);
    EXPECT_EQ(stored, (std::vector<unsigned long>{3, 2, 0xFF112233u, 0x80FFFFFFu, 0u, 0xFFFF0000u, 0xFF00FF00u,
                                                  0xFF0000FFu}));
}

TEST(X11Window, setProcessIdShouldStoreOwnerForWindowManager)
{
    X11TestWindow test;
    platform::X11Window window(test.display, test.window);
    window.setProcessId(4242);
    EXPECT_EQ(test.cardinalProperty("_NET_WM_PID"), 4242);
}

TEST(X11Window, iconPropertyShouldBeEmptyWhenPixelsDoNotMatchSize)
{
    // Empty both when 3 pixels do not match 2 by 2 = 4 and for a 0 by 0 icon.
    EXPECT_TRUE(platform::X11Window::iconProperty(2, 2, {1, 2, 3}).empty());
    EXPECT_TRUE(platform::X11Window::iconProperty(0, 0, {}).empty());
}

TEST(X11Window, hideCursorShouldRaiseNoXError)
{
    X11TestWindow test;
    platform::X11Window window(test.display, test.window);
    window.hideCursor();
    EXPECT_EQ(test.errorCount(), 0);
}

TEST(X11Window, emptyWindowShouldIgnoreEveryCall)
{
    // A default-constructed window has no display; each call must do nothing, and takeEvents
    // reports no close.
    platform::X11Window window;
    EXPECT_FALSE(window.isValid());
    window.setTitle("x");
    window.setIcon(1, 1, {0});
    window.hideCursor();
    window.installCloseProtocol();
    window.releaseKeys({"Control_L"});
    EXPECT_FALSE(window.takeEvents().closeRequested);
}

TEST(GraphicsPlatform, displayAvailableShouldBeFalseWithReasonWhenNoDisplayIsSet)
{
    // DISPLAY unset for this test only; the reason must name the variable.
    ScopedEnvironment noDisplay("DISPLAY", nullptr);
    std::string reason;
    EXPECT_FALSE(platform::GraphicsPlatform::displayAvailable(reason));
    EXPECT_NE(reason.find("DISPLAY"), std::string::npos);
}

TEST(GraphicsPlatform, displayAvailableShouldBeFalseWhenDisplayCannotBeOpened)
{
    // A display number nothing is expected to serve, so opening it fails and the reason must name
    // it.
    ScopedEnvironment badDisplay("DISPLAY", ":4711");
    std::string reason;
    EXPECT_FALSE(platform::GraphicsPlatform::displayAvailable(reason));
    EXPECT_NE(reason.find(":4711"), std::string::npos);
}

TEST(GraphicsPlatform, displayAvailableShouldBeTrueOnVirtualDisplay)
{
    // The display must be held first for displayAvailable to be checked as true.
    ASSERT_TRUE(holdXDisplay());
    std::string reason;
    EXPECT_TRUE(platform::GraphicsPlatform::displayAvailable(reason)) << reason;
}
