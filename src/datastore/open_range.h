#pragma once
// A rectangle of weekdays and periods whose bounds come as texts; a side with a bound
// that is not a whole number (an empty column) covers everything on that side.

#include "name_match.h"

struct OpenRange {
    bool anyDay = true, anyPeriod = true;
    int dayFrom = 0, dayTo = 0, periodFrom = 0, periodTo = 0;

    // The four bounds are the "_"-parts first, first+1, first+2, first+3 of value.
    static OpenRange parse(QStringView value, int first)
    {
        OpenRange r;
        r.anyDay = !(names::readShort(names::part(value, first), r.dayFrom)
                     && names::readShort(names::part(value, first + 1), r.dayTo));
        r.anyPeriod = !(names::readShort(names::part(value, first + 2), r.periodFrom)
                        && names::readShort(names::part(value, first + 3), r.periodTo));
        return r;
    }

    bool covers(int day, int period) const
    {
        return (anyDay || (dayFrom <= day && day <= dayTo))
            && (anyPeriod || (periodFrom <= period && period <= periodTo));
    }
};
