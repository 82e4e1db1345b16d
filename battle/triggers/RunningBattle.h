#pragma once

#include <string>

/// The battle that is running, as the rules that fire its triggers reach it: a trigger script's wish to end the
/// battle (TriggerLib's "ChangeState") is handed to it. The battle state is the one there is; the triggers know
/// no more of it than this, so the rules below the battle's own states need none of them.
class RunningBattle
{
public:
    /// The deferred return to the story with argument (always the story, whatever the type); only the first
    /// request of a battle counts.
    virtual void requestStateChange(int type, const std::string& argument) = 0;

protected:
    RunningBattle() = default;
    ~RunningBattle() = default;
    RunningBattle(const RunningBattle&) = default;
    RunningBattle& operator=(const RunningBattle&) = default;
};
