/*
 * Tests that the GUI's media loads cleanly and behaves as layouts and screens need: the skins, the
 * layer order, the fonts, the pointers, sideways-scrolling edit boxes and the render-to-texture
 * preview layer. Every test runs on the GuiTest fixture, which supplies the MyGUI singletons and
 * env() for rendering frames and taking screenshots. Each MyGuiLogCapture collects the problems
 * MyGUI logs while it is alive, so it is scoped to the one widget or layer under test. The
 * RTTLayer tests cover both the layer set up by the layers file and layers built from an in-memory
 * XML entry by loadLayer. The showcase test fills a ProbeScene over SkinShowcase.layout, takes a
 * screenshot and samples pixels from it.
 */
#include "ProbeScene.h"

#include "gui/RTTLayer.h"
#include "support/GuiTest.h"
#include "support/MyGuiLogCapture.h"
#include "support/TestPaths.h"

#include <MyGUI.h>
#include <MyGUI_ResourceTrueTypeFont.h>

#include <OgreColourValue.h>
#include <OgreDataStream.h>
#include <OgreImage.h>

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
    class GuiMedia : public GuiTest
    {
    protected:
        // Probe screens made in a test body write into this log, and their destructors also write
        // to it. As a fixture member it outlives those local screens.
        EventLog log;
    };

    /// The skin names the templates file offers to layouts, with the widget type each is made for.
    const std::pair<const char*, const char*> layoutSkins[] = {
        {"Window", "Window"},         {"WindowC", "Window"},         {"WindowPanel", "Window"},
        {"PanelSkin", "Widget"},      {"Dim", "Widget"},             {"Rule", "Widget"},
        {"Button", "Button"},         {"ButtonImage", "Button"},     {"TextBox", "TextBox"},
        {"TextBoxGold", "TextBox"},   {"TextBoxSmall", "TextBox"},   {"TextBoxLarge", "TextBox"},
        {"TextBoxTitle", "TextBox"},  {"EditBox", "EditBox"},        {"EditBoxEmpty", "EditBox"},
        {"WordWrapEmpty", "EditBox"}, {"ImageBox", "ImageBox"},      {"ProgressBar", "ProgressBar"},
        {"ListBox", "ListBox"},       {"MultiListBox", "MultiListBox"}, {"ScrollBarV", "ScrollBar"},
        {"ScrollBarH", "ScrollBar"},  {"PanelEmpty", "Widget"},
    };

    // Puts the widget on the "Main" layer at (10, 10), 200 x 40. The caller must destroy it
    // through Gui::destroyWidget.
    MyGUI::Widget* makeWidget(const std::string& type, const std::string& skin)
    {
        return MyGUI::Gui::getInstance().createWidgetT(type, skin, MyGUI::IntCoord(10, 10, 200, 40), MyGUI::Align::Default,
                                                       "Main");
    }
}

TEST_F(GuiMedia, everySkinOfferedToLayoutsShouldBuildAWidgetWithoutProblems)
{
    // Each skin gets its own capture, and the skin name is streamed into the failure, so a logged
    // problem points at the skin that caused it.
    for (const auto& [skin, type] : layoutSkins)
    {
        MyGuiLogCapture myguiLog;
        MyGUI::Widget* widget = makeWidget(type, skin);
        EXPECT_THAT(myguiLog.problems(), IsEmpty()) << skin;
        // The widget is destroyed inside the loop so that widgets don't pile up on "Main" between
        // skins.
        MyGUI::Gui::getInstance().destroyWidget(widget);
    }
}

TEST_F(GuiMedia, layersShouldStackInTheirDocumentedOrder)
{
    std::vector<std::string> names;
    // The enumerator gives the layers bottom first. In the expected list, "Back" is drawn lowest
    // and "Pointer" is drawn over everything.
    MyGUI::LayerManager::EnumeratorLayer layers = MyGUI::LayerManager::getInstance().getEnumerator();
    while (layers.next())
        names.push_back(layers.current()->getName());

    EXPECT_THAT(names, ElementsAre("Back", "Main", "Overlapped", "Middle", "Modal", "Popup", "Info", "Preview",
                                   "ToolTip", "Pointer"));
}

TEST_F(GuiMedia, fontsShouldDrawChineseTextAtIncreasingSizes)
{
    // Starting at 0 means the first font only needs a positive height. Each later font must be
    // strictly taller than the one before it.
    int previousHeight = 0;
    for (const char* name : {"Font.Small", "Font.Normal", "Font.Large", "Font.Title"})
    {
        // Passing false to castType makes it give nullptr, not throw, when the resource is not a
        // true-type font, so the assert below reports it by name.
        auto* font = MyGUI::ResourceManager::getInstance().getByName(name, false)->castType<MyGUI::ResourceTrueTypeFont>(false);
        ASSERT_NE(font, nullptr) << name;
        for (MyGUI::Char code : {MyGUI::Char(0x519B) /* 军 */, MyGUI::Char(0x3002) /* 。 */, MyGUI::Char(0xFF1A) /* ： */,
                                 MyGUI::Char(0x2014) /* — */, MyGUI::Char('A')})
        {
            const MyGUI::GlyphInfo* glyph = font->getGlyphInfo(code);
            ASSERT_NE(glyph, nullptr);
            EXPECT_EQ(glyph->codePoint, code) << name << " lacks " << code;
        }
        EXPECT_GT(font->getDefaultHeight(), previousHeight) << name;
        previousHeight = font->getDefaultHeight();
    }
}

TEST_F(GuiMedia, pointersShouldExistForTheArrowTheEditBeamAndLinks)
{
    // These are resource names, so each check only looks them up in the resource manager.
    for (const char* pointer : {"arrow", "beam", "hand", "link"})
        EXPECT_TRUE(MyGUI::ResourceManager::getInstance().isExist(pointer)) << pointer;
}

// The story text and the map description are wrapped by hand: a character is appended and, when the box has
// scrolled sideways, moved to a new line. That needs edit boxes that scroll sideways instead of wrapping.
TEST_F(GuiMedia, editBoxesShouldScrollSidewaysWhenALineOverflows)
{
    for (const char* skin : {"EditBox", "EditBoxEmpty"})
    {
        auto* edit = makeWidget("EditBox", skin)->castType<MyGUI::EditBox>();
        // Multi-line without word wrap: the text stays on one line until a newline is inserted, so
        // an overflowing line scrolls sideways.
        edit->setEditMultiLine(true);
        int appended = 0;
        while (edit->getHScrollPosition() == 0 && appended < 100)
        {
            edit->addText(MyGUI::UString("军"));
            ++appended;
        }
        EXPECT_NE(edit->getHScrollPosition(), 0u) << skin;
        // More than 5 appended characters means the box did not scroll at once, so its text area
        // has room for several characters.
        EXPECT_GT(appended, 5) << skin;
        MyGUI::Gui::getInstance().destroyWidget(edit);
    }
}

TEST_F(GuiMedia, previewLayerShouldDrawIntoItsTextureOnlyWhenItsContentChanges)
{
    // The cast gives nullptr, and the assert fails, if the "Preview" layer from the layers file is
    // not an RTTLayer.
    auto* layer = MyGUI::LayerManager::getInstance().getByName("Preview")->castType<RTTLayer>(false);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getTexture(), nullptr);
    EXPECT_EQ(layer->getTextureName(), "Kestrion.Preview");
    // The layer's texture is registered with the render manager under its name, so other code can
    // find it by that name alone.
    EXPECT_EQ(MyGUI::RenderManager::getInstance().getTexture("Kestrion.Preview"), layer->getTexture());
    EXPECT_EQ(layer->getTexture()->getWidth(), 512);
    EXPECT_EQ(layer->getTexture()->getHeight(), 256);

    ProbeScene showcase("showcase", 99, log, "SkinShowcase.layout");
    // Two frames give the freshly loaded layout the chance to draw into the texture at least once.
    env().renderFrames(2);
    const unsigned long drawn = layer->getRenderCount();
    EXPECT_GE(drawn, 1u);
    env().renderFrames(3);
    // The render count counts draws into the texture. Three more frames with no change must leave
    // it where it was.
    EXPECT_EQ(layer->getRenderCount(), drawn) << "nothing changed";

    MyGUI::TextBox* text = nullptr;
    showcase.getWidget(text, "PreviewText");
    text->setCaption("changed");
    env().renderFrames(1);
    // One caption change must cause exactly one redraw on the next frame, not none and not one per
    // frame.
    EXPECT_EQ(layer->getRenderCount(), drawn + 1);
}

TEST_F(GuiMedia, previewLayerShouldNotTakeThePointer)
{
    ProbeScene showcase("showcase", 99, log, "SkinShowcase.layout");
    // Inside the preview panel's place on its own layer, outside every other widget.
    EXPECT_EQ(MyGUI::LayerManager::getInstance().getWidgetFromPoint(20, 20), nullptr);
}

namespace
{
    /// A layer of our type, read from a layers-file entry with these properties.
    RTTLayer* loadLayer(const std::string& name, const std::vector<std::pair<std::string, std::string>>& properties)
    {
        // Builds the same element a layers file would hold: a Layer with a name attribute and one
        // Property child for each key/value pair. It then makes an RTTLayer through the "Layer"
        // factory and deserialises it. The caller owns the result and deletes it.
        MyGUI::xml::Document document;
        MyGUI::xml::ElementPtr root = document.createRoot("Layer");
        root->addAttribute("name", name);
        for (const auto& [key, value] : properties)
        {
            MyGUI::xml::ElementPtr property = root->createChild("Property");
            property->addAttribute("key", key);
            property->addAttribute("value", value);
        }
        auto* layer = MyGUI::FactoryManager::getInstance().createObject("Layer", "RTTLayer")->castType<RTTLayer>();
        layer->deserialization(root, MyGUI::Version(1, 2));
        return layer;
    }
}

TEST_F(GuiMedia, layerWithoutTextureNameShouldMakeOneAndFreeItsTexture)
{
    RTTLayer* layer = loadLayer("Scratch", {{"TextureSize", "64 32"}});

    // With no TextureName property, the name is built from the layer name: "Scratch" becomes
    // "RTTLayer_Scratch".
    EXPECT_EQ(layer->getTextureName(), "RTTLayer_Scratch");
    ASSERT_NE(layer->getTexture(), nullptr);
    EXPECT_EQ(layer->getTexture()->getWidth(), 64);
    EXPECT_EQ(layer->getTexture()->getHeight(), 32);
    // The layer's size follows the texture size from "64 32".
    EXPECT_EQ(layer->getSize(), MyGUI::IntSize(64, 32));
    EXPECT_EQ(MyGUI::RenderManager::getInstance().getTexture("RTTLayer_Scratch"), layer->getTexture());

    delete layer;
    // Deleting the layer also takes its texture out of the render manager, so a lookup by the same
    // name finds nothing.
    EXPECT_EQ(MyGUI::RenderManager::getInstance().getTexture("RTTLayer_Scratch"), nullptr);
}

TEST_F(GuiMedia, layerWithoutAUsableSizeShouldSaySoAndDrawNothing)
{
    // The four cases are empty, zero width, zero height and not numbers. Each must leave no
    // texture and log exactly one problem, even with a TextureName given.
    for (const char* size : {"", "0 32", "64 0", "nonsense"})
    {
        MyGuiLogCapture myguiLog;
        RTTLayer* layer = loadLayer("Broken", {{"TextureSize", size}, {"TextureName", "Broken.Texture"}});
        EXPECT_EQ(layer->getTexture(), nullptr) << size;
        EXPECT_EQ(myguiLog.problems().size(), 1u) << size;
        delete layer;
    }
}

TEST_F(GuiMedia, showcaseShouldRenderEverySkin)
{
    ProbeScene scene("showcase", 99, log, "SkinShowcase.layout");
    MyGUI::MultiListBox* list = nullptr;
    scene.getWidget(list, "DeployList");
    // Three columns, 200, 90 and 150 pixels wide. Each row below fills column 0 through addItem
    // and columns 1 and 2 as sub-items.
    list->addColumn("部队", 200);
    list->addColumn("状态", 90);
    list->addColumn("位置", 150);
    const char* squads[][3] = {{"虎豹骑", "已部署", "(3, 7)"}, {"青州兵", "未部署", "—"}, {"陷阵营", "已部署", "(5, 9)"},
                               {"白马义从", "未部署", "—"}, {"大戟士", "未部署", "—"}};
    for (const auto& row : squads)
    {
        list->addItem(MyGUI::UString(row[0]));
        // The row just added is the last one, so its index is the count minus one: 0 for the first
        // squad, 4 for the fifth.
        const size_t index = list->getItemCount() - 1;
        list->setSubItemNameAt(1, index, MyGUI::UString(row[1]));
        list->setSubItemNameAt(2, index, MyGUI::UString(row[2]));
    }
    // Selecting the third row and the second order puts the selected-item skins into the
    // screenshot.
    list->setIndexSelected(2);
    MyGUI::ListBox* orders = nullptr;
    scene.getWidget(orders, "OrderList");
    for (const char* order : {"移动", "横阵", "圆阵", "散阵", "齐射", "冲锋", "坚守", "撤退"})
        orders->addItem(MyGUI::UString(order));
    orders->setIndexSelected(1);
    MyGUI::EditBox* story = nullptr;
    scene.getWidget(story, "StoryText");
    story->setCaption(MyGUI::UString("探马来报：敌军三万，已过黄河。\n先锋张郃率轻骑五千，沿河东进，意在断我粮道。\n"
                                     "军师以为，当分兵守白马，主力屯官渡，以逸待劳。\n诸将听令：明日五更造饭，平明出战。"
                                     "\n营中粮草仅够十日之用。\n各营不得喧哗，违令者斩。"));
    MyGUI::EditBox* dialog = nullptr;
    scene.getWidget(dialog, "DialogText");
    dialog->setCaption(MyGUI::UString("【曹操】\n孤之大业，在此一战。众将士，随我出击！"));
    MyGUI::EditBox* edit = nullptr;
    scene.getWidget(edit, "NameEdit");
    // Key focus puts the name edit into its focused look for the picture.
    MyGUI::InputManager::getInstance().setKeyFocusWidget(edit);
    MyGUI::Button* start = nullptr;
    scene.getWidget(start, "StartButton");
    const MyGUI::IntCoord at = start->getAbsoluteCoord();
    MyGUI::InputManager::getInstance().injectMouseMove(at.left + 20, at.top + 20, 0);

    // The screenshot is written to a scratch directory and read back from the same path for the
    // pixel checks.
    const std::string path = testpaths::makeScratchDir("gui_showcase") + "/showcase.png";
    env().screenshot(path);

    Ogre::Image shot;
    Ogre::DataStreamPtr file(new Ogre::FileStreamDataStream(new std::ifstream(path, std::ios::binary)));
    shot.load(file, "png");
    // Spot checks on the picture: the panel's dark blue inside the window, the lit button's bronze.
    const Ogre::ColourValue panel = shot.getColourAt(320, 460, 0);
    EXPECT_LT(panel.r, 0.2f);
    EXPECT_GT(panel.b, panel.r);
    // The sample point is 6 pixels in from the button's left edge, halfway down, so it falls on
    // the button's face.
    const Ogre::ColourValue button = shot.getColourAt(at.left + 6, at.top + at.height / 2, 0);
    EXPECT_GT(button.r, button.b) << "bronze, not blue";
}
