#pragma once

#include "gui/GUIScene.h"

#include <string>

namespace MyGUI
{
    class EditBox;
    class ImageBox;
    class ProgressBar;
    class TextBox;
}

/// The loading screen of a battle: a picture, the map's name and description, a progress bar and the step
/// being loaded. The battle loader drives it: it moves the progress bar, sets `loadFinished` when the battle
/// is ready and then waits for `continueRequested`, which a click on the picture sets once loading has
/// finished. It does not fade.
class LoadScene : public GUIScene
{
public:
    static constexpr int SceneType = 4;

    /// Loads "Loadling.layout"; the picture covers the screen and shows backgroundTexture; the step text
    /// starts as the string-table text of loadingTextKey.
    LoadScene(int width, int height, const std::string& backgroundTexture, const std::string& loadingTextKey);

    void show(const std::string& argument) override {}
    void hide() override {}
    void update() override {}
    int getType() override { return SceneType; }

    void setBackgroundImage(const std::string& texture);
    /// The step being loaded, shown as given.
    void setLoadText(const std::string& text);
    /// The map's name, shown as given.
    void setMapName(const std::string& text);
    /// The map's description: the string-table text of key, wrapped by hand at the width of the box.
    void setMapInfo(const std::string& key);

    /// A click on the picture: asks to go on, but only once loading has finished.
    void onBackgroundClicked(MyGUI::Widget* sender);

    MyGUI::ProgressBar* getLoadProgress() const { return loadProgress; }
    MyGUI::TextBox* getLoadText() const { return loadText; }
    MyGUI::TextBox* getMapName() const { return mapName; }
    MyGUI::EditBox* getMapInfo() const { return mapInfo; }
    MyGUI::ImageBox* getBackgroundImage() const { return backgroundImage; }

    /// Set by the loader when the battle is ready.
    bool loadFinished;
    /// Set by a click after loading has finished; read by the loader.
    bool continueRequested;

private:
    MyGUI::ImageBox* backgroundImage;
    MyGUI::ProgressBar* loadProgress;
    MyGUI::TextBox* loadText;
    MyGUI::TextBox* mapName;
    MyGUI::EditBox* mapInfo;
};
