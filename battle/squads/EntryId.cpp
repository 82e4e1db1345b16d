#include "battle/squads/EntryId.h"

namespace
{
    // Marks the number a name stands for, when it is the letter followed by a number below the list's size
    // (a list of n names leaves one of 0 .. n free, so larger numbers never matter). "m01" stands for nothing:
    // its number would be written "m1".
    void markTaken(char letter, const std::vector<std::string>& names, std::vector<bool>& used)
    {
        for (const std::string& name : names)
        {
            if (name.size() < 2 || name[0] != letter || (name[1] == '0' && name.size() > 2))
                continue;
            size_t number = 0;
            bool digits = true;
            for (size_t i = 1; i < name.size() && digits; ++i)
            {
                const char c = name[i];
                digits = c >= '0' && c <= '9';
                number = number * 10 + static_cast<size_t>(c - '0');
                if (number >= used.size())
                    digits = false;
            }
            if (digits)
                used[number] = true;
        }
    }

    std::string firstFree(char letter, const std::vector<bool>& used)
    {
        size_t number = 0;
        while (number < used.size() && used[number])
            ++number;
        return letter + std::to_string(number);
    }
}

std::string EntryId::smallestFree(char letter, const std::vector<std::string>& taken)
{
    std::vector<bool> used(taken.size() + 1, false);
    markTaken(letter, taken, used);
    return firstFree(letter, used);
}

std::string EntryId::smallestFree(char letter, const std::vector<std::string>& taken,
                                  const std::vector<std::string>& alsoTaken)
{
    std::vector<bool> used(taken.size() + alsoTaken.size() + 1, false);
    markTaken(letter, taken, used);
    markTaken(letter, alsoTaken, used);
    return firstFree(letter, used);
}
