#pragma once

#include <string>

/// The yes/no box a battle asks its questions in, without the rules knowing the GUI. The GUI side answers it
/// and makes itself the current one; with none (the rules tested without a GUI) no question can be asked.
class BattleQuestionBox
{
public:
    virtual ~BattleQuestionBox() = default;

    static BattleQuestionBox* getCurrent() { return current; }
    static void setCurrent(BattleQuestionBox* box) { current = box; }

    /// Opens the box with text and its Yes and No; false when no box could be opened.
    virtual bool ask(const std::string& text) = 0;
    /// Whether the open box has been answered since it was asked.
    virtual bool isAnswered() = 0;
    /// The answer: true for Yes.
    virtual bool answer() = 0;
    /// The box goes, if it is open.
    virtual void close() = 0;

private:
    static inline BattleQuestionBox* current = nullptr;
};
