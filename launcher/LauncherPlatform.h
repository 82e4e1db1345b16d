#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

/// What the launcher asks of the desktop: start a program, open a document or a web address with the
/// programs the user has chosen. Behind an interface so the window can be driven without starting anything.
/// Every call answers whether the request was handed over; the launcher itself does not act on failures.
class LauncherPlatform
{
public:
    virtual ~LauncherPlatform() = default;

    /// Starts program (a path to the file, not looked up in PATH) detached from the launcher, with the
    /// arguments as they are (no shell sees them) and workingDirectory as its working directory.
    virtual bool startProgram(const QString& program, const QStringList& arguments,
                              const QString& workingDirectory) = 0;

    /// Opens the file at path (relative to the working directory) with the desktop's default program.
    virtual bool openDocument(const QString& path) = 0;

    /// Opens the address in the desktop's web browser.
    virtual bool openWebAddress(const QUrl& address) = 0;
};
