/*
 * Tests how LauncherSettings picks the launcher's web site address. parseWebAddress trims the text
 * and accepts only absolute http or https addresses with a valid host; anything else gives an
 * empty QUrl. chooseWebSite prefers an acceptable environment value, then an acceptable
 * settings-file value, then the built-in default. webSiteAddress reads the environment variable
 * and the WebSite key of the [Launcher] section in an ini file. WebSiteSettingTest clears that
 * variable for each test and restores the caller's value afterwards.
 */
#include "launcher/LauncherSettings.h"

#include "QtPrinters.h"
#include "support/TestPaths.h"

#include <QFile>

#include <gtest/gtest.h>

namespace
{
    const QString defaultAddress = QString::fromLatin1(LauncherSettings::defaultWebSite);

    struct AddressCase
    {
        const char* text;
        // The exact text expected back. In the third case, surrounding spaces and the newline are
        // trimmed and "HTTPS" is lower-cased.
        const char* accepted; // nullptr: refused
    };

    void PrintTo(const AddressCase& value, std::ostream* out)
    {
        *out << '"' << value.text << "\" -> " << (value.accepted ? value.accepted : "refused");
    }

    class WebAddressTest : public ::testing::TestWithParam<AddressCase>
    {
    };

    TEST_P(WebAddressTest, parseShouldTakeOnlyAbsoluteWebAddresses)
    {
        const QUrl address = LauncherSettings::parseWebAddress(QString::fromUtf8(GetParam().text));
        // Refusal shows as an empty QUrl, not as an error or exception.
        if (GetParam().accepted == nullptr)
            EXPECT_TRUE(address.isEmpty()) << address.toString().toStdString();
        else
            EXPECT_EQ(address.toString(), QString::fromUtf8(GetParam().accepted));
    }

    INSTANTIATE_TEST_SUITE_P(
        LauncherSettings, WebAddressTest,
        ::testing::Values(AddressCase{"https://www.tavrel.example/kestrion/", "https://www.tavrel.example/kestrion/"},
                          AddressCase{"http://tavrel.example", "http://tavrel.example"},
                          AddressCase{"  HTTPS://tavrel.example/a?b=1 \n", "https://tavrel.example/a?b=1"},
                          AddressCase{"", nullptr}, AddressCase{"tavrel.example", nullptr},
                          AddressCase{"file:///etc/passwd", nullptr}, AddressCase{"javascript:alert(1)", nullptr},
                          AddressCase{"ftp://tavrel.example/", nullptr}, AddressCase{"https://", nullptr},
                          AddressCase{"/usr/bin/xterm", nullptr}, AddressCase{"https://bad host/", nullptr}),
        [](const ::testing::TestParamInfo<AddressCase>& info) {
            // Names come from acceptance and position in the list: the fourth case, empty text, is
            // "refused3".
            return (info.param.accepted ? "accepted" : "refused") + std::to_string(info.index);
        });

    struct ChoiceCase
    {
        const char* environment;
        const char* settingsFile;
        const char* chosen; // nullptr: the built-in address
    };

    void PrintTo(const ChoiceCase& value, std::ostream* out)
    {
        *out << "environment \"" << value.environment << "\", file \"" << value.settingsFile << '"';
    }

    class WebSiteChoiceTest : public ::testing::TestWithParam<ChoiceCase>
    {
    };

    TEST_P(WebSiteChoiceTest, chooseShouldPreferTheEnvironmentThenTheFileThenTheDefault)
    {
        const QUrl chosen = LauncherSettings::chooseWebSite(GetParam().environment, GetParam().settingsFile);
        // A whitespace-only or non-web environment value is skipped like an empty one, and the
        // file value is used instead. When neither value is acceptable, the result is the default.
        EXPECT_EQ(chosen.toString(), GetParam().chosen ? QString(GetParam().chosen) : defaultAddress);
    }

    INSTANTIATE_TEST_SUITE_P(
        LauncherSettings, WebSiteChoiceTest,
        ::testing::Values(ChoiceCase{"https://env.test/", "https://file.test/", "https://env.test/"},
                          ChoiceCase{"", "https://file.test/", "https://file.test/"},
                          ChoiceCase{"   ", "https://file.test/", "https://file.test/"},
                          ChoiceCase{"file:///bin/sh", "https://file.test/", "https://file.test/"},
                          ChoiceCase{"", "", nullptr}, ChoiceCase{"", "smb://share/x", nullptr},
                          ChoiceCase{"not an address", "also not", nullptr}),
        [](const ::testing::TestParamInfo<ChoiceCase>& info) { return "case" + std::to_string(info.index); });

    /// Runs with KESTRION_WEBSITE as the test sets it and puts the caller's value back afterwards.
    class WebSiteSettingTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // qgetenv returns a null array when the variable is unset. TearDown uses that to tell
            // "unset" apart from "set to empty".
            previous = qgetenv(LauncherSettings::environmentVariable);
            // Clearing the variable keeps a value from the surrounding shell out of the tests.
            qunsetenv(LauncherSettings::environmentVariable);
            const std::string dir = testpaths::makeScratchDir("launcher_settings");
            iniPath = QString::fromStdString(dir) + "/launcher.ini";
        }

        void TearDown() override
        {
            if (previous.isNull())
                qunsetenv(LauncherSettings::environmentVariable);
            else
                qputenv(LauncherSettings::environmentVariable, previous);
        }

        void writeIni(const QByteArray& content)
        {
            QFile file(iniPath);
            // An ASSERT in a void helper returns only from writeIni, not from the test, so a
            // failed open still lets the test's own check run.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(content);
        }

        QByteArray previous;
        QString iniPath;
    };

    TEST_F(WebSiteSettingTest, addressShouldComeFromTheSettingsFile)
    {
        // The file includes a comment line and a section, so the key has to be found under
        // [Launcher].
        writeIni("; comment\n[Launcher]\nWebSite=https://file.test/kestrion/\n");
        EXPECT_EQ(LauncherSettings::webSiteAddress(iniPath).toString(), "https://file.test/kestrion/");
    }

    TEST_F(WebSiteSettingTest, environmentShouldOverrideTheSettingsFile)
    {
        writeIni("[Launcher]\nWebSite=https://file.test/\n");
        qputenv(LauncherSettings::environmentVariable, "https://env.test/");
        EXPECT_EQ(LauncherSettings::webSiteAddress(iniPath).toString(), "https://env.test/");
    }

    TEST_F(WebSiteSettingTest, missingOrBrokenSettingsFileShouldGiveTheDefault)
    {
        // The first call runs before writeIni has written anything. The second reads malformed
        // bytes with no usable key, and both must give the default.
        EXPECT_EQ(LauncherSettings::webSiteAddress(iniPath).toString(), defaultAddress);
        writeIni("\x01\x02[[[\nWebSite\n=\xff\xfe");
        EXPECT_EQ(LauncherSettings::webSiteAddress(iniPath).toString(), defaultAddress);
    }

    TEST(LauncherSettings, defaultAddressShouldBeAcceptable)
    {
        // The default must pass its own parser unchanged; otherwise falling back to it would yield
        // something other than the default.
        EXPECT_EQ(LauncherSettings::parseWebAddress(defaultAddress).toString(), defaultAddress);
    }
}
