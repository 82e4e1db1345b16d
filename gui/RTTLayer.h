#pragma once

#include <MyGUI_OverlappedLayer.h>

#include <string>

namespace MyGUI
{
    class ITexture;
}

/// A MyGUI layer type, registered as "RTTLayer" (category "Layer"), that draws its widgets into a texture
/// instead of onto the screen. Declared in the layers file like any overlapped layer, with the properties
/// "TextureSize" (width and height, both non-zero) and "TextureName" (a generated name when absent); an
/// ImageBox shows the result by that texture name. The texture is drawn again only when the layer's
/// content has changed.
class RTTLayer : public MyGUI::OverlappedLayer
{
    MYGUI_RTTI_DERIVED(RTTLayer)

public:
    RTTLayer();
    ~RTTLayer() override;

    void deserialization(MyGUI::xml::ElementPtr node, MyGUI::Version version) override;
    void renderToTarget(MyGUI::IRenderTarget* target, bool update) override;
    void resizeView(const MyGUI::IntSize& viewSize) override;
    /// The texture's size: widgets on this layer are laid out inside the texture, not the window.
    const MyGUI::IntSize& getSize() const override;

    const std::string& getTextureName() const { return textureName; }
    /// Null when the layer was declared without a usable size.
    MyGUI::ITexture* getTexture() const { return texture; }
    /// How many times the texture has been drawn.
    unsigned long getRenderCount() const { return renderCount; }

private:
    void createTexture();

    MyGUI::IntSize textureSize;
    std::string textureName;
    MyGUI::ITexture* texture;
    unsigned long renderCount;
};
