#pragma once

class GUIScene;

/// Makes the screen of one SceneType. GUISystem keeps one per type, owns it, and asks it for a screen the
/// first time that type is opened.
class GUISceneFactory
{
public:
    virtual ~GUISceneFactory() = default;

    /// A new screen sized for a window of width x height pixels; the caller owns it.
    virtual GUIScene* create(int width, int height) = 0;
};
