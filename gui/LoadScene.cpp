#include "gui/LoadScene.h"

#include "core/StringTable.h"
#include "gui/PictureFile.h"
#include "gui/TextWrap.h"
#include "platform/TextConverter.h"

#include <MyGUI.h>

namespace
{
    // MyGUI stops an edit box at 2048 characters; a long map description must not be cut off.
    constexpr size_t MapInfoMaxLength = 65536;
}

LoadScene::LoadScene(int width, int height, const std::string& backgroundTexture, const std::string& loadingTextKey)
    : GUIScene("Loadling.layout", width, height), loadFinished(false), continueRequested(false),
      backgroundImage(nullptr), loadProgress(nullptr), loadText(nullptr), mapName(nullptr), mapInfo(nullptr)
{
    getWidget(backgroundImage, "backgroundImage");
    getWidget(loadProgress, "loadProgress");
    getWidget(loadText, "loadText");
    getWidget(mapName, "MapName");
    getWidget(mapInfo, "MapInfo");

    backgroundImage->setSize(width, height);
    setBackgroundImage(backgroundTexture);
    backgroundImage->eventMouseButtonClick += MyGUI::newDelegate(this, &LoadScene::onBackgroundClicked);
    loadText->setCaption(StringTable::getSingleton().getString(loadingTextKey));

    // The description is wrapped by hand, so the box itself must neither wrap nor cut the text short.
    mapInfo->setEditMultiLine(true);
    mapInfo->setEditWordWrap(false);
    mapInfo->setEditReadOnly(true);
    mapInfo->setMaxTextLength(MapInfoMaxLength);
}

void LoadScene::setBackgroundImage(const std::string& texture)
{
    // MyGUI would end the program on a picture that cannot be read: such a picture is logged and left out.
    MyGUI::IntSize size;
    backgroundImage->setImageTexture(PictureFile::showableName(texture, size, "The loading screen"));
}

// Texts from maps and the loader are shown as they are: "#" starts no colour.
void LoadScene::setLoadText(const std::string& text) { loadText->setCaption(MyGUI::TextIterator::toTagsString(text)); }

void LoadScene::setMapName(const std::string& text) { mapName->setCaption(MyGUI::TextIterator::toTagsString(text)); }

void LoadScene::setMapInfo(const std::string& key)
{
    const std::u16string text =
        platform::TextConverter::ansiToUtf16(StringTable::getSingleton().getAnsiString(key));
    mapInfo->setCaption("");
    TextWrap::appendText(mapInfo, text);
}

void LoadScene::onBackgroundClicked(MyGUI::Widget*)
{
    if (loadFinished)
        continueRequested = true;
}
