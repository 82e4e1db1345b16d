#pragma once

#include "battle/BattleQuestionBox.h"

/// The battle's questions in the game's message box (screen type 8). Made at start-up beside the battle's
/// managers, it makes itself the current question box and stops being it when it goes.
class GUIQuestionBox : public BattleQuestionBox
{
public:
    GUIQuestionBox();
    ~GUIQuestionBox() override;

    GUIQuestionBox(const GUIQuestionBox&) = delete;
    GUIQuestionBox& operator=(const GUIQuestionBox&) = delete;

    bool ask(const std::string& text) override;
    bool isAnswered() override;
    bool answer() override;
    void close() override;
};
