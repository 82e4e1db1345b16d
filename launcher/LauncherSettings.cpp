/*
 * Picks the web-site address from the environment variable first, then the settings file, then the
 * built-in default. A candidate is accepted only when it parses strictly as an http or https
 * address with a host.
 */
#include "launcher/LauncherSettings.h"

#include "core/GameLog.h"

#include <QCoreApplication>
#include <QSettings>

const char* const LauncherSettings::defaultWebSite = "https://www.tavrel.example/kestrion/";
const char* const LauncherSettings::environmentVariable = "KESTRION_WEBSITE";
const char* const LauncherSettings::settingsKey = "Launcher/WebSite";

QString LauncherSettings::settingsFile()
{
    return QCoreApplication::applicationDirPath() + "/launcher.ini";
}

QUrl LauncherSettings::webSiteAddress(const QString& settingsPath)
{
    // A missing or unreadable file yields empty values, which chooseWebSite treats as unset.
    QSettings settings(settingsPath, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    const QString fromFile = settings.value(settingsKey).toString();
    const QString fromEnvironment = qEnvironmentVariable(environmentVariable);
    return chooseWebSite(fromEnvironment, fromFile);
}

QUrl LauncherSettings::chooseWebSite(const QString& fromEnvironment, const QString& fromSettingsFile)
{
    // The candidates are listed in priority order; the references bind to the arguments, which
    // outlive the loop.
    const struct
    {
        const QString& text;
        const char* origin;
    } candidates[] = {
        {fromEnvironment, "the environment variable KESTRION_WEBSITE"},
        {fromSettingsFile, "the setting Launcher/WebSite"},
    };
    for (const auto& candidate : candidates)
    {
        // Blank or whitespace-only values count as unset and are skipped without a log line.
        if (candidate.text.trimmed().isEmpty())
            continue;
        const QUrl address = parseWebAddress(candidate.text);
        if (address.isValid())
            return address;
        GameLog::normal(std::string("Launcher: ignoring the web-site address \"") + candidate.text.toStdString() +
                        "\" of " + candidate.origin + ": only absolute http or https addresses are opened");
    }
    return QUrl(QString::fromLatin1(defaultWebSite));
}

QUrl LauncherSettings::parseWebAddress(const QString& text)
{
    const QUrl address(text.trimmed(), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != "http" && scheme != "https") || address.host().isEmpty())
        return QUrl();
    return address;
}
