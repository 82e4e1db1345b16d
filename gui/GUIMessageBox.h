#pragma once

#include "gui/GUIScene.h"

#include <string>

namespace MyGUI
{
    class Button;
    class ImageBox;
    class TextBox;
    class Window;
}

/// A yes/no question over a dim background. It has no callback: the battle state that asked reads
/// `answered` and `result` once a frame and closes the box (type 8) when it has its answer.
class GUIMessageBox : public GUIScene
{
public:
    static constexpr int SceneType = 8;

    GUIMessageBox(int width, int height);

    /// Asks text (UTF-8, shown as it is: "#" starts no colour): the question is shown with Yes and No and
    /// the box waits for an answer.
    void show(const std::string& text) override;
    /// Tells text with a single button ("YesButton") that answers it; read like a question's answer. Over a
    /// question still waiting for its answer, the notice goes over it instead: its button answers the notice
    /// alone, and the question then comes back as it was, still unanswered.
    void showNotice(const std::string& text);
    /// A notice is up and its button not clicked yet.
    bool isNoticeShown() const { return noticeShown; }
    /// A question is up, not answered yet (it may be under a notice).
    bool isAsking() const;
    /// Hides the box; the answer stays readable.
    void hide() override;
    void update() override {}
    int getType() override { return SceneType; }

    void onYesClicked(MyGUI::Widget* sender);
    void onNoClicked(MyGUI::Widget* sender);

    /// Yes or No was clicked since the last show.
    bool answered;
    /// The answer: true for Yes.
    bool result;

private:
    void answer(bool yes);
    void open(const std::string& text, bool question);

    MyGUI::Button* yesButton;
    MyGUI::Button* noButton;
    MyGUI::TextBox* caption;
    MyGUI::ImageBox* dimBackground;
    MyGUI::Window* window;
    /// Where the layout puts Yes beside No; a notice centres it.
    int yesLeft;
    bool questionShown = false;
    bool noticeShown = false;
    /// A question waits under the notice; heldQuestion is its caption (tags form, UTF-8).
    bool questionHeld = false;
    std::string heldQuestion;
};
