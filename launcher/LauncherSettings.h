#pragma once

#include <QString>
#include <QUrl>

/// The launcher's one setting: the address its web-site button opens. The environment variable
/// "KESTRION_WEBSITE" wins over the key "Launcher/WebSite" of the settings file, which wins over the
/// built-in address. Only absolute http and https addresses are taken: the address goes to the desktop's
/// opener, and a settings file must not be able to make it run a local file or another handler.
class LauncherSettings
{
public:
    static const char* const defaultWebSite;
    static const char* const environmentVariable;
    static const char* const settingsKey;

    /// The settings file beside the launcher program ("launcher.ini" in bin/).
    static QString settingsFile();

    /// The address to open, read from the environment and from settingsPath (a missing file is no error).
    static QUrl webSiteAddress(const QString& settingsPath);

    /// The first acceptable address of the candidates; an unacceptable non-empty one is logged with where
    /// it came from and skipped. Falls back to defaultWebSite.
    static QUrl chooseWebSite(const QString& fromEnvironment, const QString& fromSettingsFile);

    /// text as an absolute http(s) address, or an empty QUrl when it is not one.
    static QUrl parseWebAddress(const QString& text);
};
