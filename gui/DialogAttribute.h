#pragma once

#include <string>

/// The look of the story stage's dialog box: one process-wide record (StoryScriptLibrary::dialogAttribute)
/// that the library's setters change and the stage shows when a script asks for it ("SetText",
/// "SetDialogAttribute"). Rectangles of the text and the speaker's name are relative to the dialog box,
/// whose own rectangle is in screen pixels. At program start every number is 0 and every text empty.
struct DialogAttribute
{
    struct Rect
    {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
    };

    struct Colour
    {
        float r = 0.0f;
        float g = 0.0f;
        float b = 0.0f;
    };

    Rect textRect;
    std::string textBgImage;
    Rect textBgRect;
    Rect roleNameRect;
    Colour textColour;
    Colour roleNameColour;
    std::string textFont;
    std::string roleNameFont;
};
