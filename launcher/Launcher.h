#pragma once

#include <QMainWindow>
#include <QPixmap>

#include <memory>

class LauncherPlatform;
class QCommandLinkButton;
class QLabel;
class QResizeEvent;
class QVBoxLayout;

/// The window the player starts first: a background picture, a column of six buttons (the game windowed or
/// full screen, the manual, the readme, the DirectX installer, the maker's web site) and a warning text.
/// The two game buttons close it; the others leave it open. What a button starts or opens is not checked
/// afterwards: a failure shows nothing here (the desktop layer logs it).
class Launcher : public QMainWindow
{
    Q_OBJECT

public:
    /// The file names the buttons use. Paths are relative to the working directory and go through the
    /// game's path helper; the game program lies beside the launcher's own program file.
    static const char* const gameProgram;
    static const char* const fullSceneArgument;
    static const char* const manualFile;
    static const char* const readmeFile;
    static const char* const directxSetupFile;
    static const char* const backgroundFile;
    static const char* const iconResource;

    /// Starts and opens through the desktop.
    explicit Launcher(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    /// Starts and opens through platform, which must outlive the window.
    explicit Launcher(LauncherPlatform& platform, QWidget* parent = nullptr,
                      Qt::WindowFlags flags = Qt::WindowFlags());
    ~Launcher() override;

public slots:
    void windowRunGame();
    void fullSceneRunGame();
    void gameManual();
    void readMe();
    void setupDirectx();
    void visitWebSite();

protected:
    /// Stretches the background over the new size, so the picture always fills the client area.
    void resizeEvent(QResizeEvent* event) override;

private:
    /// The widgets of the form "LauncherClass", in the order the form builds them.
    struct LauncherClass
    {
        QWidget* centralWidget = nullptr;
        QWidget* verticalLayoutWidget = nullptr;
        QVBoxLayout* verticalLayout = nullptr;
        QCommandLinkButton* commandLinkButton = nullptr;
        QCommandLinkButton* commandLinkButton_2 = nullptr;
        QCommandLinkButton* commandLinkButton_3 = nullptr;
        QCommandLinkButton* commandLinkButton_4 = nullptr;
        QCommandLinkButton* commandLinkButton_5 = nullptr;
        QCommandLinkButton* commandLinkButton_6 = nullptr;
        QLabel* label = nullptr;
    };

    void construct();
    void setupUi();
    void retranslateUi();
    void runGame(const QStringList& arguments);
    void openDocument(const char* path);

    std::unique_ptr<LauncherPlatform> ownPlatform;
    LauncherPlatform* platform;
    LauncherClass ui;
    QPixmap background;
};
