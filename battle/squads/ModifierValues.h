#pragma once

#include "battle/squads/ModifierAttribute.h"

/// One modifier as code hands it to SquadDataManager::addModifier: its ModifierType, then one value per
/// attribute in ModifierAttribute order.
struct ModifierValues
{
    int type = 0;
    float attack = 0.0f;
    float rangedAttack = 0.0f;
    float defence = 0.0f;
    float formation = 0.0f;
    float initiative = 0.0f;
    float actionPoint = 0.0f;
    float detection = 0.0f;
    float covert = 0.0f;
    float injury = 0.0f;
    float conter = 0.0f;

    /// The value of a ModifierAttribute (0 .. 9); 0 outside.
    float value(int attribute) const
    {
        static constexpr float ModifierValues::*fields[ModifierAttribute::Count] = {
            &ModifierValues::attack,     &ModifierValues::rangedAttack, &ModifierValues::defence,
            &ModifierValues::formation,  &ModifierValues::initiative,   &ModifierValues::actionPoint,
            &ModifierValues::detection,  &ModifierValues::covert,       &ModifierValues::injury,
            &ModifierValues::conter};
        return attribute >= 0 && attribute < ModifierAttribute::Count ? this->*fields[attribute] : 0.0f;
    }
};
