#include "core/Core.h"
#include "platform/CrashReporter.h"

int main(int argc, char* argv[])
{
    // The crash reporter covers the whole run; an exception that escapes, or a fatal signal, leaves a
    // report with the two logs in the game folder.
    platform::CrashReporter::Info info;
    info.applicationName = "Kestrion";
    info.version = "1.0.1";
    info.subject = "Kestrion 1.0.1 错误报告";
    info.recipient = platform::CrashReporter::recipientSetting();
    platform::CrashReporter::install(info, &Core::describeException);
    platform::CrashReporter::addFile("log.txt", "log.txt", "Ogre");
    platform::CrashReporter::addFile("MyGUI.log", "MyGUI.log", "Mygui");

    const bool fullScreen = Core::isFullScreenRequest(argc, argv);

    Core core;
    if (!core.startUp(fullScreen))
        return -1; // the crash reporter stays installed
    core.run();
    platform::CrashReporter::uninstall();
    return 0;
}
