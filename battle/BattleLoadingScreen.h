#pragma once

#include <string>

/// The loading screen of a battle as its loader sees it, without the rules knowing the GUI: it shows the map
/// being loaded and the step under way, and, once loading has finished, waits for a key or a click to go on.
/// While it is open it takes the keyboard. The GUI side answers it and makes itself the current one; with none
/// (the rules tested without a GUI) a battle loads without a screen and goes on at once.
class BattleLoadingScreen
{
public:
    virtual ~BattleLoadingScreen() = default;

    static BattleLoadingScreen* getCurrent() { return current; }
    static void setCurrent(BattleLoadingScreen* screen) { current = screen; }

    /// The screen opens and takes the keyboard.
    virtual void open() = 0;
    /// The map's picture, its name (shown as given) and the string-table key of its description.
    virtual void showMap(const std::string& backgroundTexture, const std::string& name,
                         const std::string& infoKey) = 0;
    /// The progress bar at percent (0 to 100); text, the step under way, shown as given.
    virtual void showProgress(int percent, const std::string& text) = 0;
    /// Draws one frame now, so the screen shows before the long steps begin.
    virtual void renderNow() = 0;
    /// Loading is over: from now on a key or a click on the picture asks to go on.
    virtual void setFinished() = 0;
    /// Whether the player asked to go on since loading finished.
    virtual bool continueRequested() = 0;
    /// The screen goes and gives the keyboard back; nothing happens when it is not open.
    virtual void close() = 0;

private:
    static inline BattleLoadingScreen* current = nullptr;
};
