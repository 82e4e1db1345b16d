#pragma once

/// How a squad stands; the values are the ones stored in a squad's "Formation". Line infantry (squad type 0)
/// enters a battle in line, every other squad loose.
enum class Formation : int
{
    Line = 0,
    Circular = 1,
    Loose = 2
};
