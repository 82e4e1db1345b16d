#include "launcher/Launcher.h"

#include "QtPrinters.h"
#include "RecordingPlatform.h"
#include "support/TestPaths.h"

#include <QColor>
#include <QCommandLinkButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace
{
    // Exported as KESTRION_WEBSITE in SetUp. The web button's recorded target is compared against
    // this exact text, so the launcher must pass the variable through unchanged.
    const QString webSite = "https://site.test/kestrion/";

    // One expected command link button, matched by object name and by its text read as UTF-8.
    struct ButtonCase
    {
        const char* objectName;
        const char* text;
    };

    // Listed in the order the vertical layout must hold them. The stacking test indexes this array
    // by layout position, so reordering entries changes what it checks.
    const ButtonCase buttons[] = {
        {"commandLinkButton", "窗口模式运行游戏"}, {"commandLinkButton_2", "全屏模式运行游戏"},
        {"commandLinkButton_3", "游戏手册"},       {"commandLinkButton_4", "自述文档"},
        {"commandLinkButton_5", "安装Directx9.0C"}, {"commandLinkButton_6", "Tavrel官方网站"},
    };

    // Creates any missing parent folders first, so tests can place files deep inside the game
    // folder. A failed open ends this helper through ASSERT_TRUE and prints the path.
    void writeFile(const QString& path, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(content);
    }

    // Four flat quarters, far wider than the window, so a stretch that kept the aspect ratio or did not
    // cover the window would put the wrong colour under one of the probes.
    QImage quarteredPicture()
    {
        QImage picture(80, 20, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
            {
                // The quarters split at x 40 and y 10. For example, pixel (39,9) is red, (40,9)
                // green, (39,10) blue and (40,10) yellow.
                const bool right = x >= picture.width() / 2;
                const bool bottom = y >= picture.height() / 2;
                picture.setPixelColor(x, y, bottom ? (right ? Qt::yellow : Qt::blue) : (right ? Qt::green : Qt::red));
            }
        return picture;
    }

    /// A game folder of its own for each test, with the launcher's working directory in its bin/.
    class LauncherTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Parameterised test names contain '/', which would otherwise become a folder
            // separator in the scratch folder name.
            QString name = QString::fromStdString(::testing::UnitTest::GetInstance()->current_test_info()->name());
            name.replace('/', '_');
            gameDir = QString::fromStdString(testpaths::makeScratchDir("launcher_" + name.toStdString()));
            QDir().mkpath(gameDir + "/bin");
            // The previous working directory is saved before it is changed, so TearDown can put it
            // back for later tests.
            previousDir = QDir::currentPath();
            QDir::setCurrent(gameDir + "/bin");
            // qgetenv gives a null array when the variable is unset. TearDown relies on this to
            // choose between unsetting and restoring it.
            previousWebSite = qgetenv("KESTRION_WEBSITE");
            qputenv("KESTRION_WEBSITE", webSite.toUtf8());
        }

        void TearDown() override
        {
            // The window is destroyed first, while the test's folder is still the current
            // directory.
            launcher.reset();
            QDir::setCurrent(previousDir);
            if (previousWebSite.isNull())
                qunsetenv("KESTRION_WEBSITE");
            else
                qputenv("KESTRION_WEBSITE", previousWebSite);
        }

        void addBackground()
        {
            // Lower case on disk while the launcher asks for "../Media/UI/menubg.png".
            QDir().mkpath(gameDir + "/media/UI");
            // The 80x20 picture must be scaled unevenly to fill the 711x401 window, and the
            // background test's probes rely on that.
            ASSERT_TRUE(quarteredPicture().save(gameDir + "/media/UI/menubg.png"));
        }

        // Replaces any earlier window with a fresh one on the same platform. A test that opens
        // twice gets a new window, while the platform's call list keeps growing until cleared.
        Launcher& open()
        {
            launcher = std::make_unique<Launcher>(platform);
            launcher->show();
            return *launcher;
        }

        // Uses EXPECT rather than ASSERT so the helper can return a value. A missing name is
        // reported with the object name and returns null.
        QCommandLinkButton* button(const char* objectName)
        {
            auto* found = launcher->findChild<QCommandLinkButton*>(objectName);
            EXPECT_NE(found, nullptr) << objectName;
            return found;
        }

        // The folder of the test executable. Game buttons must start Kestrion there and use it as
        // the working directory, whatever the current directory is.
        QString binDir() const { return QCoreApplication::applicationDirPath(); }

        // Shared by every window a test opens, so its recorded calls and chosen result persist
        // across open() calls.
        RecordingPlatform platform;
        std::unique_ptr<Launcher> launcher;
        QString gameDir;
        QString previousDir;
        QByteArray previousWebSite;
    };

    // A fixed size is checked by trying both to grow and to shrink the window. Both resize calls
    // must leave it at the 711x401 minimum and maximum.
    TEST_F(LauncherTest, windowShouldHaveTheFormsNameTitleAndFixedSize)
    {
        Launcher& window = open();
        EXPECT_EQ(window.objectName(), "LauncherClass");
        EXPECT_EQ(window.windowTitle(), "Kestrion-测试版");
        EXPECT_EQ(window.size(), QSize(711, 401));
        EXPECT_EQ(window.minimumSize(), QSize(711, 401));
        EXPECT_EQ(window.maximumSize(), QSize(711, 401));

        window.resize(900, 600);
        EXPECT_EQ(window.size(), QSize(711, 401));
        window.resize(300, 200);
        EXPECT_EQ(window.size(), QSize(711, 401));
    }

    TEST_F(LauncherTest, windowShouldKeepAGivenObjectName)
    {
        // The form names the window only when nobody has.
        QMainWindow parent;
        // Declared after the parent, so it is destroyed before the parent at the end of the scope.
        Launcher window(platform, &parent);
        EXPECT_EQ(window.objectName(), "LauncherClass");
        EXPECT_EQ(window.parent(), &parent);
    }

    TEST_F(LauncherTest, windowShouldDrawLinksWhiteInEveryState)
    {
        const QPalette palette = open().palette();
        // Every colour group is checked, so a link colour set only for Active would fail under
        // Inactive or Disabled.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        {
            EXPECT_EQ(palette.brush(group, QPalette::Link).color(), QColor(255, 255, 255, 255)) << group;
            EXPECT_EQ(palette.brush(group, QPalette::Link).style(), Qt::SolidPattern) << group;
        }
    }

    TEST_F(LauncherTest, windowShouldTakeItsIconFromTheEmbeddedPicture)
    {
        // The resource is checked first, so a missing embedding is reported apart from a failure
        // to load the icon.
        ASSERT_TRUE(QFile::exists(Launcher::iconResource)) << "the launcher's icon is not embedded";
        const QIcon icon = open().windowIcon();
        ASSERT_FALSE(icon.isNull());
        EXPECT_FALSE(icon.pixmap(32, 32).isNull());
    }

    struct WidgetCase
    {
        const char* objectName;
        const char* className;
        const char* parentName;
        QRect geometry; // null: placed by its parent
    };

    TEST_F(LauncherTest, formShouldBuildItsWidgetsWithNamesParentsAndGeometry)
    {
        // Geometry is compared only when it is non-null. centralWidget is placed by the main
        // window, so its entry passes QRect().
        const WidgetCase widgets[] = {
            {"centralWidget", "QWidget", "LauncherClass", QRect()},
            {"verticalLayoutWidget", "QWidget", "centralWidget", QRect(490, 60, 181, 271)},
            {"label", "QLabel", "centralWidget", QRect(10, 200, 341, 91)},
        };
        Launcher& window = open();
        for (const WidgetCase& expected : widgets)
        {
            SCOPED_TRACE(expected.objectName);
            auto* widget = window.findChild<QWidget*>(expected.objectName);
            ASSERT_NE(widget, nullptr);
            EXPECT_STREQ(widget->metaObject()->className(), expected.className);
            ASSERT_NE(widget->parentWidget(), nullptr);
            EXPECT_EQ(widget->parentWidget()->objectName(), expected.parentName);
            if (!expected.geometry.isNull())
                EXPECT_EQ(widget->geometry(), expected.geometry);
        }
        EXPECT_EQ(window.centralWidget(), window.findChild<QWidget*>("centralWidget"));
    }

    TEST_F(LauncherTest, formShouldStackTheSixButtonsInOrderWithTheirTextsAndStyle)
    {
        Launcher& window = open();
        auto* layout = window.findChild<QVBoxLayout*>("verticalLayout");
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->parentWidget()->objectName(), "verticalLayoutWidget");
        EXPECT_EQ(layout->spacing(), 6);
        EXPECT_EQ(layout->contentsMargins(), QMargins(0, 0, 0, 0));
        // An ASSERT, so the loop below cannot ask for a layout item that is not there.
        ASSERT_EQ(layout->count(), 6);

        // Exact stylesheet text, tabs and the blank line included, because the comparison is plain
        // string equality.
        const QString style = "QCommandLinkButton{\n\tfont: 75 12pt \"微软雅黑\";\n\t\n\tcolor: rgb(255, 255, 255);\n}";
        for (int i = 0; i < 6; ++i)
        {
            SCOPED_TRACE(buttons[i].objectName);
            // qobject_cast gives null for a spacer or a widget of another class, and the next
            // assertion then fails for that position.
            auto* widget = qobject_cast<QCommandLinkButton*>(layout->itemAt(i)->widget());
            ASSERT_NE(widget, nullptr);
            EXPECT_EQ(widget->objectName(), buttons[i].objectName);
            EXPECT_EQ(widget->text(), QString::fromUtf8(buttons[i].text));
            EXPECT_EQ(widget->styleSheet(), style);
            EXPECT_EQ(widget->parentWidget()->objectName(), "verticalLayoutWidget");
        }
    }

    TEST_F(LauncherTest, warningShouldBeThreeCentredBoldRedParagraphs)
    {
        auto* label = open().findChild<QLabel*>("label");
        ASSERT_NE(label, nullptr);
        // The text is parsed as HTML below, so it must look like rich text and must not be shown
        // as plain text.
        ASSERT_TRUE(Qt::mightBeRichText(label->text()));
        EXPECT_NE(label->textFormat(), Qt::PlainText);

        QTextDocument document;
        document.setHtml(label->text());
        // Expected text and point size per paragraph: a heading at 20 points, then two lines at
        // 14.
        const struct
        {
            const char* text;
            qreal pointSize;
        } paragraphs[] = {{"注意!", 20}, {"如果在进入战斗界面时程序崩溃,", 14}, {"请点击右侧按钮,安装Directx9.0C.", 14}};
        ASSERT_EQ(document.blockCount(), 3);
        QTextBlock block = document.begin();
        for (const auto& expected : paragraphs)
        {
            SCOPED_TRACE(expected.text);
            EXPECT_EQ(block.text(), QString::fromUtf8(expected.text));
            // The mask drops the vertical alignment bits, so only horizontal centring is compared.
            EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
            EXPECT_EQ(block.blockFormat().topMargin(), 0);
            EXPECT_EQ(block.blockFormat().bottomMargin(), 0);
            // Only the first fragment of each paragraph is read, so formatting that changes later
            // in a paragraph is not checked.
            const QTextCharFormat format = block.begin().fragment().charFormat();
            EXPECT_EQ(format.fontPointSize(), expected.pointSize);
            // Bold is accepted as any weight above normal rather than one exact weight.
            EXPECT_GT(format.fontWeight(), QFont::Normal);
            EXPECT_EQ(format.foreground().color(), QColor(0xff, 0, 0));
            block = block.next();
        }
    }

    struct GameButtonCase
    {
        const char* objectName;
        QStringList arguments;
        bool startSucceeds;
    };

    // gtest uses this overload to name a parameter in failure messages.
    void PrintTo(const GameButtonCase& value, std::ostream* out)
    {
        *out << value.objectName << (value.startSucceeds ? " (start works)" : " (start fails)");
    }

    class GameButtonTest : public LauncherTest, public ::testing::WithParamInterface<GameButtonCase>
    {
    };

    // The result is chosen before the window opens. With either result, one start request must be
    // made and the window must hide, so a failed start still closes it.
    TEST_P(GameButtonTest, clickShouldStartTheGameBesideTheLauncherAndCloseTheWindow)
    {
        platform.result = GetParam().startSucceeds;
        open();
        button(GetParam().objectName)->click();

        // The program path and working directory come from the executable's folder, not from the
        // scratch bin/ made current in SetUp.
        const PlatformCall expected{"start", binDir() + "/Kestrion", GetParam().arguments, binDir()};
        ASSERT_EQ(platform.calls.size(), 1u);
        EXPECT_EQ(platform.calls[0], expected);
        EXPECT_FALSE(launcher->isVisible());
    }

    // Each game button with a succeeding and a failing start. The name generator appends the
    // outcome, for example commandLinkButton_2 with a failing start becomes
    // commandLinkButton_2_failed, keeping the four names unique.
    INSTANTIATE_TEST_SUITE_P(LauncherTest, GameButtonTest,
                             ::testing::Values(GameButtonCase{"commandLinkButton", {}, true},
                                               GameButtonCase{"commandLinkButton", {}, false},
                                               GameButtonCase{"commandLinkButton_2", {"-FullScene"}, true},
                                               GameButtonCase{"commandLinkButton_2", {"-FullScene"}, false}),
                             [](const ::testing::TestParamInfo<GameButtonCase>& info) {
                                 return std::string(info.param.objectName) +
                                        (info.param.startSucceeds ? "_started" : "_failed");
                             });

    struct StayOpenCase
    {
        const char* objectName;
        PlatformCall call; // target relative to the scratch game folder, working directory "bin" or empty
    };

    // Prints through the PlatformCall stream operator from RecordingPlatform.h.
    void PrintTo(const StayOpenCase& value, std::ostream* out) { *out << value.objectName << ": " << value.call; }

    class StayOpenButtonTest : public LauncherTest, public ::testing::WithParamInterface<StayOpenCase>
    {
    };

    TEST_P(StayOpenButtonTest, clickShouldOpenItsTargetAndLeaveTheWindowOpenForAnotherClick)
    {
        // All three targets are written before any click, so each button can find its file
        // whichever case runs.
        writeFile(gameDir + "/游戏手册.doc", "{\\rtf1 manual}");
        writeFile(gameDir + "/readme不看Pemmo.txt", "readme");
        writeFile(gameDir + "/Support/DirectX/DXSETUP.exe", "installer");
        PlatformCall expected = GetParam().call;
        // Start requests are expected with an absolute, cleaned path and the current directory as
        // working directory. For example, from gameDir/bin, ../Support/DirectX/DXSETUP.exe becomes
        // gameDir/Support/DirectX/DXSETUP.exe. Document and web targets are compared as written.
        if (expected.kind == "start")
        {
            expected.target = QDir::cleanPath(QDir::currentPath() + "/" + expected.target);
            expected.workingDirectory = QDir::currentPath();
        }

        // A failing result first, then a succeeding one. Each pass opens a new window and clears
        // the calls at its end, so each pass must record exactly two identical requests.
        for (bool succeeds : {false, true})
        {
            platform.result = succeeds;
            open();
            button(GetParam().objectName)->click();
            button(GetParam().objectName)->click();

            ASSERT_EQ(platform.calls.size(), 2u);
            EXPECT_EQ(platform.calls[0], expected);
            EXPECT_EQ(platform.calls[1], expected);
            // Two clicks on the same button prove the window stays usable after either result.
            EXPECT_TRUE(launcher->isVisible());
            platform.calls.clear();
        }
    }

    // Document and installer targets are relative to bin/. The web target is the website
    // variable's value.
    INSTANTIATE_TEST_SUITE_P(
        LauncherTest, StayOpenButtonTest,
        ::testing::Values(StayOpenCase{"commandLinkButton_3", {"document", "../游戏手册.doc", {}, {}}},
                          StayOpenCase{"commandLinkButton_4", {"document", "../readme不看Pemmo.txt", {}, {}}},
                          StayOpenCase{"commandLinkButton_5", {"start", "../Support/DirectX/DXSETUP.exe", {}, {}}},
                          StayOpenCase{"commandLinkButton_6", {"web", webSite, {}, {}}}),
        [](const ::testing::TestParamInfo<StayOpenCase>& info) { return std::string(info.param.objectName); });

    TEST_F(LauncherTest, documentButtonsShouldFindFilesWhoseNamesDifferInCase)
    {
        // The files on disk differ in case from the names in the stay-open cases. The recorded
        // targets must carry the on-disk spelling, so the lookup has to ignore case.
        writeFile(gameDir + "/游戏手册.DOC", "manual");
        writeFile(gameDir + "/README不看pemmo.TXT", "readme");
        open();
        button("commandLinkButton_3")->click();
        button("commandLinkButton_4")->click();

        ASSERT_EQ(platform.calls.size(), 2u);
        EXPECT_EQ(platform.calls[0].target, "../游戏手册.DOC");
        EXPECT_EQ(platform.calls[1].target, "../README不看pemmo.TXT");
    }

    TEST_F(LauncherTest, directxButtonShouldDoNothingWithoutTheInstaller)
    {
        // A folder of that name is not a program either.
        QDir().mkpath(gameDir + "/Support/DirectX/DXSETUP.exe");
        // An empty folder carries the installer's name, so a check that tests only existence would
        // record a start.
        open();
        button("commandLinkButton_5")->click();
        button("commandLinkButton_5")->click();

        // Neither click is recorded and the window stays visible.
        EXPECT_TRUE(platform.calls.empty());
        EXPECT_TRUE(launcher->isVisible());
    }

    TEST_F(LauncherTest, backgroundShouldBeStretchedOverTheWholeWindow)
    {
        addBackground();
        Launcher& window = open();

        const QBrush brush = window.palette().brush(QPalette::Window);
        // The texture is scaled to the window's 711x401, not kept at the picture's 80x20.
        EXPECT_EQ(brush.texture().size(), QSize(711, 401));
        // Equal cache keys show that one pixmap serves every colour group.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            EXPECT_EQ(window.palette().brush(group, QPalette::Window).texture().cacheKey(), brush.texture().cacheKey());
        // The links keep their colour when the background is set.
        EXPECT_EQ(window.palette().color(QPalette::Link), QColor(Qt::white));

        // Saved beside the test binary for inspection. The result of the save is not checked.
        const QImage shot = window.grab().toImage();
        shot.save(QString::fromStdString(testpaths::testBinaryDir()) + "/launcher_window.png");
        // The window's centre is about (355,200). Each probe sits in a known quarter, near a
        // corner or just off the centre lines. For example, (340,185) is left of and above the
        // centre, so a full stretch puts red there.
        const struct
        {
            QPoint at;
            QColor colour;
        } probes[] = {{{20, 20}, Qt::red},     {{340, 185}, Qt::red},    {{690, 20}, Qt::green},
                      {{20, 385}, Qt::blue},   {{300, 385}, Qt::blue},   {{690, 390}, Qt::yellow}};
        for (const auto& probe : probes)
            EXPECT_EQ(shot.pixelColor(probe.at), probe.colour) << probe.at.x() << "," << probe.at.y();
    }

    TEST_F(LauncherTest, missingBackgroundShouldLeaveThePlainWindowWithWorkingButtons)
    {
        Launcher& window = open();
        const QBrush brush = window.palette().brush(QPalette::Window);
        EXPECT_EQ(brush.style(), Qt::SolidPattern);
        EXPECT_TRUE(brush.texture().isNull());

        const QImage shot = window.grab().toImage();
        // A pixel in the plain colour shows that nothing was painted over the solid brush.
        EXPECT_EQ(shot.pixelColor(20, 20), brush.color());

        // The readme click comes first because the game button hides the window. calls[1] is
        // therefore the full-screen start.
        button("commandLinkButton_4")->click();
        button("commandLinkButton_2")->click();
        ASSERT_EQ(platform.calls.size(), 2u);
        EXPECT_EQ(platform.calls[0].kind, "document");
        EXPECT_EQ(platform.calls[1].arguments, QStringList{"-FullScene"});
        EXPECT_FALSE(window.isVisible());
    }

    TEST_F(LauncherTest, unreadableBackgroundShouldBeTreatedAsMissing)
    {
        // A file with the right name and lower-case folder that is not an image must leave the
        // solid brush, as a missing file does.
        writeFile(gameDir + "/media/UI/menubg.png", "not a picture");
        const QBrush brush = open().palette().brush(QPalette::Window);
        EXPECT_EQ(brush.style(), Qt::SolidPattern);
    }
}

namespace
{
    // The laid-out game folder: what the build ships is what the buttons find.
    TEST_F(LauncherTest, gameFolderShouldGiveTheLauncherItsBackgroundAndDocuments)
    {
        // Switches to the build's real bin folder instead of the scratch one. TearDown still
        // restores the directory saved in SetUp.
        const QString bin = QString::fromStdString(testpaths::binDir());
        ASSERT_TRUE(QDir::setCurrent(bin));
        EXPECT_TRUE(QFileInfo(bin + "/launcher").isExecutable());
        EXPECT_TRUE(QFileInfo(bin + "/Kestrion").isExecutable());

        Launcher& window = open();
        // The texture size shows the shipped background was found and stretched.
        EXPECT_EQ(window.palette().brush(QPalette::Window).texture().size(), QSize(711, 401));
        window.grab().save(QString::fromStdString(testpaths::testBinaryDir()) + "/launcher_game_folder.png");

        button("commandLinkButton_3")->click();
        button("commandLinkButton_4")->click();
        ASSERT_EQ(platform.calls.size(), 2u);
        // Targets are relative to the real bin folder, which is current, so they open directly.
        QFile manual(platform.calls[0].target);
        ASSERT_TRUE(manual.open(QIODevice::ReadOnly)) << platform.calls[0].target.toStdString();
        // Word processors take RTF content under the .doc name.
        EXPECT_TRUE(manual.readAll().startsWith("{\\rtf1"));
        QFile readme(platform.calls[1].target);
        ASSERT_TRUE(readme.open(QIODevice::ReadOnly)) << platform.calls[1].target.toStdString();
        // The readme is only required to mention the launcher somewhere in its text.
        EXPECT_TRUE(QString::fromUtf8(readme.readAll()).contains("launcher"));
    }
}
