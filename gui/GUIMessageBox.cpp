/*
 * Runs a dim-backdrop box that either asks a yes/no question or tells a one-button notice, and the
 * asker polls `answered` and `result` rather than getting a callback. Both kinds go through open,
 * which sets the caption, the buttons and the flags. A notice raised while a question waits keeps
 * the question's caption, and answering the notice reopens the question unanswered. Only answer
 * marks the box answered.
 */
#include "gui/GUIMessageBox.h"

#include "core/StringTable.h"

#include <MyGUI.h>

GUIMessageBox::GUIMessageBox(int width, int height)
    : GUIScene("MessageBox.layout", width, height), answered(false), result(false), yesButton(nullptr),
      noButton(nullptr), caption(nullptr), dimBackground(nullptr), window(nullptr), yesLeft(0)
{
    getWidget(yesButton, "Yes");
    getWidget(noButton, "No");
    getWidget(caption, "Caption");
    getWidget(dimBackground, "BG");
    getWidget(window, "Window");

    StringTable& strings = StringTable::getSingleton();
    yesButton->setCaption(strings.getString("Yes"));
    noButton->setCaption(strings.getString("No"));
    yesButton->eventMouseButtonClick += MyGUI::newDelegate(this, &GUIMessageBox::onYesClicked);
    noButton->eventMouseButtonClick += MyGUI::newDelegate(this, &GUIMessageBox::onNoClicked);

    dimBackground->setSize(width, height);
    window->setPosition((width - window->getWidth()) / 2, (height - window->getHeight()) / 2);
    // Taken before any open moves Yes, so a question can put it back beside No after a notice has
    // centred it.
    yesLeft = yesButton->getLeft();
}

void GUIMessageBox::show(const std::string& text)
{
    questionHeld = false;
    open(text, true);
}

void GUIMessageBox::showNotice(const std::string& text)
{
    if (isAsking() && !noticeShown)
    {
        questionHeld = true;
        heldQuestion = caption->getCaption().asUTF8();
        open(text, false);
        // Over whatever opened since the question was asked (the window whose failure it tells).
        MyGUI::LayerManager::getInstance().upLayerItem(dimBackground);
        return;
    }
    questionHeld = false;
    open(text, false);
}

// questionHeld keeps this true while a notice covers the question, even though open(text, false)
// has cleared questionShown.
bool GUIMessageBox::isAsking() const { return !answered && (questionShown || questionHeld); }

void GUIMessageBox::open(const std::string& text, bool question)
{
    StringTable& strings = StringTable::getSingleton();
    caption->setCaption(MyGUI::TextIterator::toTagsString(MyGUI::UString(text)));
    noButton->setVisible(question);
    yesButton->setCaption(strings.getString(question ? "Yes" : "YesButton"));
    // Centring example: a parent client width of 300 and a button 80 wide gives a left of (300 -
    // 80) / 2 = 110.
    const int parentWidth = yesButton->getParent() != nullptr ? yesButton->getParent()->getClientCoord().width : 0;
    yesButton->setPosition(question ? yesLeft : (parentWidth - yesButton->getWidth()) / 2, yesButton->getTop());
    dimBackground->setVisible(true);
    answered = false;
    questionShown = question;
    noticeShown = !question;
}

void GUIMessageBox::hide() { dimBackground->setVisible(false); }

void GUIMessageBox::onYesClicked(MyGUI::Widget*) { answer(true); }

void GUIMessageBox::onNoClicked(MyGUI::Widget*) { answer(false); }

void GUIMessageBox::answer(bool yes)
{
    // Only the notice is answered here: answered and result stay as they were, so the polling
    // asker keeps waiting.
    if (noticeShown && questionHeld)
    {
        // The notice was told over a question: the question comes back, still waiting for its own answer. Its
        // caption is already in tags form.
        questionHeld = false;
        // The held caption is already in tags form, so it is set directly; passing it through open
        // would escape it a second time.
        open(std::string(), true);
        caption->setCaption(MyGUI::UString(heldQuestion));
        return;
    }
    questionShown = false;
    noticeShown = false;
    answered = true;
    result = yes;
    hide();
}
