/*
 * Implements a MyGUI layer that draws its widgets into a render-target texture instead of the
 * screen. deserialization reads the base layer's settings, then TextureSize and TextureName, and
 * creates the texture once both are known. renderToTarget later draws the base layer into that
 * texture and ignores the screen target it is handed. resizeView and getSize both use the texture
 * size, so widgets are laid out in the texture, not the window.
 */
#include "gui/RTTLayer.h"

#include <MyGUI_Diagnostic.h>
#include <MyGUI_ITexture.h>
#include <MyGUI_RenderManager.h>
#include <MyGUI_XmlDocument.h>

RTTLayer::RTTLayer() : texture(nullptr), renderCount(0) {}

RTTLayer::~RTTLayer()
{
    // The texture is destroyed only while the render manager still exists; at shutdown it may
    // already be gone.
    if (texture != nullptr && MyGUI::RenderManager::getInstancePtr() != nullptr)
        MyGUI::RenderManager::getInstance().destroyTexture(texture);
}

void RTTLayer::deserialization(MyGUI::xml::ElementPtr node, MyGUI::Version version)
{
    // The base layer reads its own settings first; only then are the Property children scanned for
    // this layer's two keys.
    OverlappedLayer::deserialization(node, version);

    MyGUI::xml::ElementEnumerator property = node->getElementEnumerator();
    while (property.next("Property"))
    {
        const std::string key = property->findAttribute("key");
        const std::string value = property->findAttribute("value");
        if (key == "TextureSize")
            textureSize = MyGUI::IntSize::parse(value);
        else if (key == "TextureName")
            textureName = value;
    }
    // With no TextureName the name comes from the layer's name: a layer "Map" gets the texture
    // "RTTLayer_Map".
    if (textureName.empty())
        textureName = "RTTLayer_" + getName();
    createTexture();
}

void RTTLayer::createTexture()
{
    // A missing or zero size leaves texture null, so each later renderToTarget returns at once and
    // the layer shows nothing.
    if (textureSize.width <= 0 || textureSize.height <= 0)
    {
        MYGUI_LOG(Error, "RTTLayer '" << getName() << "': TextureSize '" << textureSize.print()
                                      << "' is not a size; the layer draws nothing");
        return;
    }
    MyGUI::RenderManager& render = MyGUI::RenderManager::getInstance();
    texture = render.createTexture(textureName);
    texture->createManual(textureSize.width, textureSize.height, MyGUI::TextureUsage::RenderTarget,
                          MyGUI::PixelFormat::R8G8B8A8);
}

void RTTLayer::renderToTarget(MyGUI::IRenderTarget* target, bool update)
{
    if (texture == nullptr)
        return;
    // The texture keeps what was drawn into it: draw again only when something on the layer changed.
    const bool firstTime = renderCount == 0;
    // The first draw always happens, so the texture is filled once even if the layer never reports
    // a change.
    if (!update && !firstTime && !isOutOfDate())
        return;
    MyGUI::IRenderTarget* textureTarget = texture->getRenderTarget();
    if (textureTarget == nullptr)
        return;
    textureTarget->begin();
    // The base layer draws into the texture's target; update is forced on the first draw so every
    // widget is drawn.
    OverlappedLayer::renderToTarget(textureTarget, update || firstTime);
    textureTarget->end();
    ++renderCount;
}

void RTTLayer::resizeView(const MyGUI::IntSize& viewSize)
{
    // A new window size does not change the texture the widgets are laid out in.
    OverlappedLayer::resizeView(textureSize);
}

const MyGUI::IntSize& RTTLayer::getSize() const
{
    return textureSize;
}
