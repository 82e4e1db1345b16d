#pragma once

#include "launcher/LauncherPlatform.h"

/// The launcher's requests carried out on a Linux desktop: programs through QProcess with an argument
/// list, documents and web addresses through the desktop's default handlers (xdg-open and friends).
class DesktopPlatform : public LauncherPlatform
{
public:
    bool startProgram(const QString& program, const QStringList& arguments,
                      const QString& workingDirectory) override;
    bool openDocument(const QString& path) override;
    bool openWebAddress(const QUrl& address) override;
};
