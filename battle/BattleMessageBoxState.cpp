/*
 * Runs a yes/no question as a sub-state. The constructor asks the question through the current
 * question box, and each update checks whether it has been answered. Once it has, the answer goes
 * to the asker as 1 for Yes or 0, and the sub-state pops itself.
 */
#include "battle/BattleMessageBoxState.h"

#include "battle/BattleQuestionBox.h"
#include "battle/BattleState.h"
#include "battle/QuestionAsker.h"
#include "core/GameLog.h"
#include "core/StringTable.h"

BattleMessageBoxState::BattleMessageBoxState(QuestionAsker& player)
    : player(player)
{
    BattleQuestionBox* box = BattleQuestionBox::getCurrent();
    // boxOpen stays false when there is no box or ask fails, so the first update answers 0 without
    // waiting.
    boxOpen = box != nullptr && box->ask(StringTable::getSingleton().getString(QuestionKey));
    if (!boxOpen)
        GameLog::critical("The question whether to go on with the move could not be asked: the move stops.");
}

BattleMessageBoxState::~BattleMessageBoxState() { closeBox(); }

BattleQuestionBox* BattleMessageBoxState::messageBox() const
{
    return boxOpen ? BattleQuestionBox::getCurrent() : nullptr;
}

void BattleMessageBoxState::closeBox()
{
    BattleQuestionBox* box = messageBox();
    boxOpen = false;
    if (box != nullptr)
        box->close();
}

void BattleMessageBoxState::update(int)
{
    int answer = 0;
    if (BattleQuestionBox* box = messageBox())
    {
        if (!box->isAnswered())
            return;
        answer = box->answer() ? 1 : 0;
    }
    player.setAnswer(answer);
    // The box goes before the asker resumes: it may ask again at once, and would find this box still open.
    closeBox();
    if (owner != nullptr)
        owner->popSubState();
}
