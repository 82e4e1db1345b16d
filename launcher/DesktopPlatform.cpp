/*
 * Starts programs and opens files and web addresses from the launcher through Qt's desktop
 * services. Each call returns whether it worked and writes a log line when it did not.
 */
#include "launcher/DesktopPlatform.h"

#include "core/GameLog.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

bool DesktopPlatform::startProgram(const QString& program, const QStringList& arguments,
                                   const QString& workingDirectory)
{
    // The program runs detached, so the launcher does not wait for it to end.
    const bool started = QProcess::startDetached(program, arguments, workingDirectory);
    if (!started)
        GameLog::normal("Launcher: could not start \"" + program.toStdString() + "\"");
    return started;
}

bool DesktopPlatform::openDocument(const QString& path)
{
    // A file URL must be absolute; the launcher's paths are relative to its working directory.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // openUrl hands the file URL to the desktop, which opens it with the program it uses for that
    // type of file.
    const bool opened = QDesktopServices::openUrl(QUrl::fromLocalFile(absolute));
    if (!opened)
        GameLog::normal("Launcher: could not open \"" + absolute.toStdString() + "\"");
    return opened;
}

bool DesktopPlatform::openWebAddress(const QUrl& address)
{
    // The address is passed to the desktop as given, without changes.
    const bool opened = QDesktopServices::openUrl(address);
    if (!opened)
        GameLog::normal("Launcher: could not open \"" + address.toString().toStdString() + "\"");
    return opened;
}
