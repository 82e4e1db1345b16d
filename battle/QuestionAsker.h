#pragma once

/// A sub-state that asks the player a question through a BattleMessageBoxState pushed above it and reads the
/// answer when it is on top again.
class QuestionAsker
{
public:
    /// 1 for Yes, 0 for No; set just before the question's sub-state pops itself.
    virtual void setAnswer(int answer) = 0;

protected:
    // Askers are owned and deleted as the sub-states they are.
    ~QuestionAsker() = default;
};
