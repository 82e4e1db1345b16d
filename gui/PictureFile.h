#pragma once

#include <MyGUI_Types.h>

#include <string>

/// Pictures that screens show by name. MyGUI ends the program when a texture it is given cannot be loaded,
/// so a screen asks here first and shows a picture only when the engine can read it.
class PictureFile
{
public:
    /// The pixel size of a picture: from the texture the engine already has, else from the image file in the
    /// resource groups (read and decoded). False, with a file that cannot be decoded logged, when it is
    /// neither.
    static bool pixelSize(const std::string& name, MyGUI::IntSize& size);

    /// name, with size set, when it can be shown; else the empty name, logged with what (who asked), so that
    /// a widget never takes a texture that does not exist. The empty name stays empty.
    static std::string showableName(const std::string& name, MyGUI::IntSize& size, const char* what);
};
