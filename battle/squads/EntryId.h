#pragma once

#include <string>
#include <vector>

/// Names of the entries of a list inside a record (modifiers "m", effects "e", particles "p", triggers "T"):
/// the list's letter followed by a decimal number without leading zeros. Entries keep their names for life, so
/// gaps left by removals are filled again by later additions.
class EntryId
{
public:
    /// The letter followed by the smallest number N >= 0 that no name of any of the lists given bears.
    static std::string smallestFree(char letter, const std::vector<std::string>& taken);
    static std::string smallestFree(char letter, const std::vector<std::string>& taken,
                                    const std::vector<std::string>& alsoTaken);
};
