/*
 * Stands in for the launcher's desktop interface in tests. Each override appends a PlatformCall
 * describing the request and returns the shared result flag. Tests set the result before acting,
 * then compare the recorded calls in order. The equality and stream operators let gtest compare
 * and print those calls.
 */
#pragma once

#include "launcher/LauncherPlatform.h"

#include <QString>
#include <QStringList>

#include <ostream>
#include <vector>

/// One request the launcher made of the desktop.
struct PlatformCall
{
    QString kind; // "start", "document" or "web"
    QString target;
    QStringList arguments;
    QString workingDirectory;

    // Compares all four fields. Document and web calls record an empty argument list and working
    // directory, so expectations built with {} match them.
    bool operator==(const PlatformCall& other) const
    {
        return kind == other.kind && target == other.target && arguments == other.arguments &&
               workingDirectory == other.workingDirectory;
    }
};

inline std::ostream& operator<<(std::ostream& out, const PlatformCall& call)
{
    // Arguments are joined with '|' inside brackets so that several of them read as one list.
    return out << call.kind.toStdString() << " \"" << call.target.toStdString() << "\" ["
               << call.arguments.join("|").toStdString() << "] in \"" << call.workingDirectory.toStdString() << "\"";
}

/// Records every request and answers with a chosen result, so failures can be played too.
class RecordingPlatform : public LauncherPlatform
{
public:
    std::vector<PlatformCall> calls;
    // Returned by every request until a test changes it. It starts as true.
    bool result = true;

    bool startProgram(const QString& program, const QStringList& arguments,
                      const QString& workingDirectory) override
    {
        calls.push_back({"start", program, arguments, workingDirectory});
        return result;
    }

    bool openDocument(const QString& path) override
    {
        calls.push_back({"document", path, {}, {}});
        return result;
    }

    bool openWebAddress(const QUrl& address) override
    {
        // Recorded as text through QUrl::toString, so expectations compare strings, not URL
        // objects.
        calls.push_back({"web", address.toString(), {}, {}});
        return result;
    }
};
