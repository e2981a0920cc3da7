#pragma once
// Double lessons are two equal cells "连堂课" next to each other. Moves within a day
// must never leave the two halves apart; this tells whether a set of cell exchanges
// would.

#include "datastore/timetable.h"

#include <initializer_list>
#include <utility>

namespace engine {

// Whether exchanging the given pairs of periods of the class's day, one exchange after
// the other, leaves every double lesson of that day whole. Equal double cells next to
// each other pair off from the first of them; a double cell that had no partner before
// the exchanges does not count against them.
bool swapsKeepDoublesWhole(const datastore::Timetable &grid, const datastore::ClassRef &cls, int day,
                           std::initializer_list<std::pair<int, int>> exchanges);

// The period of the other half of the double lesson in the cell, or 0 when it has
// none: a run of equal double cells in a class's day pairs off two by two from its
// first period, and the last cell of a run of odd length is left alone.
int doublePartner(const datastore::Timetable &grid, int classId, int day, int period);

// Whether a double lesson may stand at periods first and first + 1 of a day of
// periodsOfDay periods whose morning has `morning`: both within the day, and not across
// the end of the morning.
constexpr bool doubleMayStartAt(int first, int periodsOfDay, int morning)
{
    return first >= 1 && first != morning && first < periodsOfDay;
}

// Whether the cell holds one half of a double lesson whose other half is next to it.
bool isPairedDouble(const datastore::Timetable &grid, const datastore::ClassRef &cls, int day, int period);

} // namespace engine
