#pragma once

#include "battle/BattleLoadingScreen.h"
#include "gui/InputListener.h"

class LoadScene;

/// A battle's loading screen in the game's loading screen (screen type 4). Made at start-up beside the battle's
/// managers, it makes itself the current loading screen and stops being it when it goes. While the screen is
/// open it is on the input listener stack, so a key press once loading has finished asks to go on (unless the
/// save/load window is open over it).
class GUILoadingScreen : public BattleLoadingScreen, public InputListener
{
public:
    GUILoadingScreen();
    ~GUILoadingScreen() override;

    GUILoadingScreen(const GUILoadingScreen&) = delete;
    GUILoadingScreen& operator=(const GUILoadingScreen&) = delete;

    void open() override;
    void showMap(const std::string& backgroundTexture, const std::string& name, const std::string& infoKey) override;
    void showProgress(int percent, const std::string& text) override;
    void renderNow() override;
    void setFinished() override;
    bool continueRequested() override;
    void close() override;

    bool keyPressed(const OIS::KeyEvent& event) override;
    bool keyReleased(const OIS::KeyEvent&) override { return false; }
    bool mouseMoved(const OIS::MouseEvent&) override { return false; }
    bool mousePressed(const OIS::MouseEvent&, OIS::MouseButtonID) override { return false; }
    bool mouseReleased(const OIS::MouseEvent&, OIS::MouseButtonID) override { return false; }

    bool isListening() const { return listening; }

private:
    /// The open loading screen, or null.
    static LoadScene* scene();

    bool listening = false;
    bool finished = false;
    bool continueKey = false;
};
