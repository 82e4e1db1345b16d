/*
 * Tests DesktopPlatform::startProgram, which starts a program detached with a list of arguments
 * and a working directory. A /bin/sh script stands in as the program: it writes its working
 * directory and each argument to report.txt, and the test polls until that file is complete. The
 * expected report shows that shell syntax inside arguments arrives as plain text and is never run.
 * A path naming no file must make the start fail.
 */
#include "launcher/DesktopPlatform.h"

#include "QtPrinters.h"
#include "support/TestPaths.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

namespace
{
    // Polls every 20 ms for up to 30 seconds. The trailing "end\n" shows the script finished
    // writing. A timeout returns an empty array, which then fails the comparison.
    QByteArray waitForFile(const QString& path)
    {
        // The program runs detached; give it ample time, the test does not measure it.
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired())
        {
            QFile file(path);
            if (file.exists() && file.open(QIODevice::ReadOnly))
            {
                const QByteArray content = file.readAll();
                if (content.endsWith("end\n"))
                    return content;
            }
            QThread::msleep(20);
        }
        return QByteArray();
    }

    TEST(DesktopPlatform, startProgramShouldPassEachArgumentUntouchedAndSetTheWorkingDirectory)
    {
        // Uses the canonical path because pwd prints the resolved directory.
        const QString dir = QDir(QString::fromStdString(testpaths::makeScratchDir("desktop_platform_start")))
                                .canonicalPath();
        // The program prints its working directory and each argument on a line of its own.
        const QStringList arguments{"-c", "pwd > report.txt; for a; do printf '%s\\n' \"$a\"; done >> report.txt; "
                                          "echo end >> report.txt",
                                    "sh", "-FullScene", "two words", "$(touch injected)", "; touch injected2",
                                    "游戏"};
        // After "-c" and the script, "sh" becomes $0 and the remaining arguments become $1 onward,
        // so only those are printed, one per line.
        DesktopPlatform platform;
        ASSERT_TRUE(platform.startProgram("/bin/sh", arguments, dir));

        const QByteArray report = waitForFile(dir + "/report.txt");
        EXPECT_EQ(QString::fromUtf8(report),
                  dir + "\n-FullScene\ntwo words\n$(touch injected)\n; touch injected2\n游戏\nend\n");
        // The touch commands inside the arguments must not have run, so neither file may exist.
        EXPECT_FALSE(QFile::exists(dir + "/injected"));
        EXPECT_FALSE(QFile::exists(dir + "/injected2"));
    }

    TEST(DesktopPlatform, startProgramShouldFailForAMissingProgram)
    {
        const QString dir = QString::fromStdString(testpaths::makeScratchDir("desktop_platform_missing"));
        DesktopPlatform platform;
        // The fresh scratch directory holds no such file, so the path names no program.
        EXPECT_FALSE(platform.startProgram(dir + "/Kestrion", {"-FullScene"}, dir));
    }
}
