#pragma once

namespace platform
{
    /// X errors of every display connection of the process go to the game's log instead of ending the
    /// program, which is what Xlib does by default. The game window can vanish under the game (another client
    /// destroys it); the requests still under way for it, such as the input library letting go of its pointer
    /// at shutdown, then fail, and the game must still end normally.
    class X11ErrorLog
    {
    public:
        /// Takes over X error handling; a second call changes nothing.
        static void install();
        /// Puts back the handler that was there before install.
        static void uninstall();
        static bool isInstalled();

        /// The X errors logged since the last install.
        static int errorCount();
    };
}
