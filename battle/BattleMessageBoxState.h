#pragma once

#include "battle/SubBattleState.h"

class BattleQuestionBox;
class QuestionAsker;

/// Asks the player whether to go on with a move that stopped ("IsContinueMove") and waits for the answer,
/// which it hands to the asker (the player's turn, just below it) before it pops itself.
class BattleMessageBoxState : public SubBattleState
{
public:
    static constexpr const char* QuestionKey = "IsContinueMove";

    /// Opens the question box with the question.
    explicit BattleMessageBoxState(QuestionAsker& player);
    /// The box goes with the question, also when the battle ends before it was answered.
    ~BattleMessageBoxState() override;

    /// Nothing until the box was answered; then the asker gets the answer and this pops itself. A question
    /// that could not be asked is answered No, so the move stops where it stopped.
    void update(int elapsedMs) override;

private:
    void closeBox();
    /// The box while the question is open, else null; looked up each time, as the box's owner may go first
    /// when the program ends during the question.
    BattleQuestionBox* messageBox() const;

    QuestionAsker& player;
    bool boxOpen = false;
};
