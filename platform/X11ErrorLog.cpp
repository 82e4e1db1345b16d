/*
 * Puts in place a process-wide Xlib error handler that counts each error and writes one line to
 * the Ogre default log, or to standard error while no such log exists, then returns, so the failed
 * request is dropped and the program goes on. The handler that was there before is kept in
 * file-level state, and uninstall puts it back.
 */
#include "platform/X11ErrorLog.h"

#include <OgreLogManager.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <iostream>

namespace platform
{
    namespace
    {
        bool gInstalled = false;
        XErrorHandler gPrevious = nullptr;
        int gErrors = 0;

        // Called from inside Xlib's C code: nothing may leave it.
        int logError(Display* display, XErrorEvent* event) noexcept
        {
            ++gErrors;
            char name[128] = "";
            ::XGetErrorText(display, event->error_code, name, sizeof(name));
            char line[256];
            // snprintf cuts an overlong line to fit the buffer rather than overrunning it.
            std::snprintf(line, sizeof(line), "X error %s (request %d.%d, resource 0x%lx) ignored", name,
                          static_cast<int>(event->request_code), static_cast<int>(event->minor_code),
                          static_cast<unsigned long>(event->resourceid));
            // Any exception from logging is swallowed so it never unwinds through Xlib.
            try
            {
                Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr();
                if (log != nullptr && log->getDefaultLog() != nullptr)
                    log->logMessage(line, Ogre::LML_CRITICAL);
                else
                    std::cerr << line << std::endl;
            }
            catch (...)
            {
            }
            return 0;
        }
    }

    void X11ErrorLog::install()
    {
        if (gInstalled)
            return;
        // The count is reset only on a real install; a repeated call keeps it.
        gPrevious = ::XSetErrorHandler(logError);
        gInstalled = true;
        gErrors = 0;
    }

    void X11ErrorLog::uninstall()
    {
        if (!gInstalled)
            return;
        ::XSetErrorHandler(gPrevious);
        // Cleared so a later install records the handler present at that time.
        gPrevious = nullptr;
        gInstalled = false;
    }

    bool X11ErrorLog::isInstalled() { return gInstalled; }

    int X11ErrorLog::errorCount() { return gErrors; }
}
