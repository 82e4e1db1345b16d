/*
 * Builds the launcher window in code and turns its six buttons into requests to a
 * LauncherPlatform. Construction runs setupUi, which creates the fixed-size window, the button
 * column and the warning label. It then loads the background picture and wires each button to its
 * slot in column order. The game buttons start the program beside the launcher and close the
 * window, the document buttons hand a PathResolver path to the platform, the installer button
 * starts a program only when its file exists, and the web button asks LauncherSettings for an
 * address on every click.
 */
#include "launcher/Launcher.h"

#include "launcher/DesktopPlatform.h"
#include "launcher/LauncherSettings.h"
#include "platform/PathResolver.h"

#include <QCommandLinkButton>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

using platform::PathResolver;

const char* const Launcher::gameProgram = "Kestrion";
const char* const Launcher::fullSceneArgument = "-FullScene";
// Every file path here except iconResource goes through PathResolver before use.
const char* const Launcher::manualFile = "..\\游戏手册.doc";
const char* const Launcher::readmeFile = "..\\readme不看Pemmo.txt";
const char* const Launcher::directxSetupFile = "..\\Support\\DirectX\\DXSETUP.exe";
const char* const Launcher::backgroundFile = "../Media/UI/menubg.png";
// A ":/" path names a Qt resource built into the program, so it does not depend on the working
// directory.
const char* const Launcher::iconResource = ":/Launcher/Resources/Demo.png";

namespace
{
    // setupUi uses this size as both the minimum and the maximum, so the window cannot be resized,
    // and the button column from x 490 to 671 stays inside the 711-pixel width.
    const int windowWidth = 711;
    const int windowHeight = 401;

    // Applied to each button separately; the white text matches the white link palette set in
    // setupUi.
    const char* const buttonStyleSheet = "QCommandLinkButton{\n"
                                         "\tfont: 75 12pt \"微软雅黑\";\n"
                                         "\t\n"
                                         "\tcolor: rgb(255, 255, 255);\n"
                                         "}";

    // QString::fromStdString decodes the bytes as UTF-8, so non-ASCII file names from PathResolver
    // keep their characters.
    QString fromPath(const std::string& path) { return QString::fromStdString(path); }
}

// ownPlatform is declared before platform, so it is built first, and get() already returns the new
// DesktopPlatform when platform is initialised.
Launcher::Launcher(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags), ownPlatform(std::make_unique<DesktopPlatform>()), platform(ownPlatform.get())
{
    construct();
}

// ownPlatform stays empty here, so the window never deletes the caller's platform.
Launcher::Launcher(LauncherPlatform& platform, QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags), platform(&platform)
{
    construct();
}

Launcher::~Launcher() = default;

void Launcher::construct()
{
    // setupUi must run first: the connects below read the button pointers it fills in, and those
    // pointers are null until then.
    setupUi();
    // A missing or unreadable picture leaves the pixmap null: the window keeps its plain colour.
    background.load(fromPath(PathResolver::resolve(backgroundFile)));

    // The connections follow the order in which the buttons were added, from top to bottom:
    // windowed game, full-screen game, manual, readme, installer, web site.
    connect(ui.commandLinkButton, &QCommandLinkButton::clicked, this, &Launcher::windowRunGame);
    connect(ui.commandLinkButton_2, &QCommandLinkButton::clicked, this, &Launcher::fullSceneRunGame);
    connect(ui.commandLinkButton_3, &QCommandLinkButton::clicked, this, &Launcher::gameManual);
    connect(ui.commandLinkButton_4, &QCommandLinkButton::clicked, this, &Launcher::readMe);
    connect(ui.commandLinkButton_5, &QCommandLinkButton::clicked, this, &Launcher::setupDirectx);
    connect(ui.commandLinkButton_6, &QCommandLinkButton::clicked, this, &Launcher::visitWebSite);
}

void Launcher::setupUi()
{
    // A name the caller already set is kept; otherwise the window gets the form name, which is
    // also the translation context in retranslateUi.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("LauncherClass"));
    resize(windowWidth, windowHeight);
    setMinimumSize(QSize(windowWidth, windowHeight));
    setMaximumSize(QSize(windowWidth, windowHeight));

    // White links on the dark picture, whatever the window's state.
    QPalette linkPalette;
    QBrush white(QColor(255, 255, 255, 255));
    white.setStyle(Qt::SolidPattern);
    linkPalette.setBrush(QPalette::Active, QPalette::Link, white);
    linkPalette.setBrush(QPalette::Inactive, QPalette::Link, white);
    linkPalette.setBrush(QPalette::Disabled, QPalette::Link, white);
    // resizeEvent starts from this palette when it adds the picture, so these link colours stay in
    // effect.
    setPalette(linkPalette);

    QIcon icon;
    icon.addFile(QString::fromLatin1(iconResource), QSize(), QIcon::Normal, QIcon::Off);
    setWindowIcon(icon);

    ui.centralWidget = new QWidget(this);
    ui.centralWidget->setObjectName(QStringLiteral("centralWidget"));
    ui.verticalLayoutWidget = new QWidget(ui.centralWidget);
    ui.verticalLayoutWidget->setObjectName(QStringLiteral("verticalLayoutWidget"));
    // The column is 181 wide at x 490, ending at 671, 40 pixels short of the right edge; at 271
    // high from y 60, it reaches y 331 of 401.
    ui.verticalLayoutWidget->setGeometry(QRect(490, 60, 181, 271));
    ui.verticalLayout = new QVBoxLayout(ui.verticalLayoutWidget);
    ui.verticalLayout->setSpacing(6);
    ui.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    ui.verticalLayout->setContentsMargins(0, 0, 0, 0);

    // Each button is parented to the column widget and added to its layout, so Qt deletes it with
    // the window; the pointer is returned so it can be stored in ui.
    const auto addButton = [this](const char* name) {
        auto* button = new QCommandLinkButton(ui.verticalLayoutWidget);
        button->setObjectName(QString::fromLatin1(name));
        button->setStyleSheet(QString::fromUtf8(buttonStyleSheet));
        ui.verticalLayout->addWidget(button);
        return button;
    };
    ui.commandLinkButton = addButton("commandLinkButton");
    ui.commandLinkButton_2 = addButton("commandLinkButton_2");
    ui.commandLinkButton_3 = addButton("commandLinkButton_3");
    ui.commandLinkButton_4 = addButton("commandLinkButton_4");
    ui.commandLinkButton_5 = addButton("commandLinkButton_5");
    ui.commandLinkButton_6 = addButton("commandLinkButton_6");

    ui.label = new QLabel(ui.centralWidget);
    ui.label->setObjectName(QStringLiteral("label"));
    ui.label->setGeometry(QRect(10, 200, 341, 91));
    setCentralWidget(ui.centralWidget);

    // The texts are set only after every widget exists, because retranslateUi writes to each of
    // them.
    retranslateUi();
    QMetaObject::connectSlotsByName(this);
}

void Launcher::retranslateUi()
{
    // Every text goes through translate with the context "LauncherClass", so a translator loaded
    // for that context replaces it; without one, the given text is shown.
    const auto tr = [](const char* text) { return QCoreApplication::translate("LauncherClass", text, nullptr); };
    setWindowTitle(tr("Kestrion-测试版"));
    ui.commandLinkButton->setText(tr("窗口模式运行游戏"));
    ui.commandLinkButton_2->setText(tr("全屏模式运行游戏"));
    ui.commandLinkButton_3->setText(tr("游戏手册"));
    ui.commandLinkButton_4->setText(tr("自述文档"));
    ui.commandLinkButton_5->setText(tr("安装Directx9.0C"));
    ui.commandLinkButton_6->setText(tr("Tavrel官方网站"));
    // QLabel's default automatic format sees the markup, so this is shown as rich text with its
    // own fonts, sizes and red colour.
    ui.label->setText(tr(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
        "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\n"
        "p, li { white-space: pre-wrap; }\n"
        "</style></head><body style=\" font-family:'SimSun'; font-size:9pt; font-weight:400; "
        "font-style:normal;\">\n"
        "<p align=\"center\" style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
        "-qt-block-indent:0; text-indent:0px;\"><span style=\" font-size:20pt; font-weight:600; "
        "color:#ff0000;\">注意!</span></p>\n"
        "<p align=\"center\" style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
        "-qt-block-indent:0; text-indent:0px;\"><span style=\" font-size:14pt; font-weight:600; "
        "color:#ff0000;\">如果在进入战斗界面时程序崩溃,</span></p>\n"
        "<p align=\"center\" style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
        "-qt-block-indent:0; text-indent:0px;\"><span style=\" font-size:14pt; font-weight:600; "
        "color:#ff0000;\">请点击右侧按钮,安装Directx9.0C.</span></p></body></html>"));
}

void Launcher::resizeEvent(QResizeEvent* event)
{
    // The base handler runs first, so QMainWindow lays out its own widgets for the new size.
    QMainWindow::resizeEvent(event);
    // A null picture would become an empty texture brush and paint nothing at all; keep the plain colour.
    if (background.isNull())
        return;
    // The copy keeps the white link colours from setupUi and replaces only the Window brush. For
    // example, a 1024×576 picture is scaled to 711×401, ignoring its proportions and using smooth
    // filtering.
    QPalette stretched(palette());
    stretched.setBrush(QPalette::Window,
                       QBrush(background.scaled(event->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    setPalette(stretched);
}

void Launcher::runGame(const QStringList& arguments)
{
    // The game beside this program, not whatever "Kestrion" PATH or the working directory offers; it runs
    // in its bin/ folder because it opens its files relative to it.
    const QString binDir = QCoreApplication::applicationDirPath();
    // For example, a launcher at /opt/game/bin/launcher starts /opt/game/bin/ followed by
    // gameProgram, with /opt/game/bin as its working directory.
    platform->startProgram(binDir + "/" + gameProgram, arguments, binDir);
    // The window closes whether or not the start succeeded, since the result of startProgram is
    // not read.
    close();
}

void Launcher::openDocument(const char* path)
{
    // LauncherPlatform::openDocument reads a relative result against the current working
    // directory.
    platform->openDocument(fromPath(PathResolver::resolve(path)));
}

void Launcher::windowRunGame() { runGame(QStringList()); }

// The game receives fullSceneArgument as a single argument of its own; no shell splits it.
void Launcher::fullSceneRunGame() { runGame(QStringList{QString::fromLatin1(fullSceneArgument)}); }

void Launcher::gameManual() { openDocument(manualFile); }

void Launcher::readMe() { openDocument(readmeFile); }

void Launcher::setupDirectx()
{
    // The installer only exists where a Windows package put it; without it the button does nothing.
    if (!PathResolver::fileExists(directxSetupFile))
        return;
    // fileExists is given the raw constant, while the start uses the resolved path made absolute
    // against the working directory at the moment of the click, because startProgram needs a path
    // rather than a name to look up.
    const QString installer = QFileInfo(fromPath(PathResolver::resolve(directxSetupFile))).absoluteFilePath();
    platform->startProgram(installer, QStringList(), QDir::currentPath());
}

void Launcher::visitWebSite()
{
    // The settings file is read again on each click, so an edited launcher.ini takes effect
    // without a restart; the environment value is the one this process inherited.
    platform->openWebAddress(LauncherSettings::webSiteAddress(LauncherSettings::settingsFile()));
}
