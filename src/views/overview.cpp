/*
 * Page arithmetic on 1-based positions, and the store query for a subject's teachers.
 */
#include "overview.h"

#include "session/timetable_store.h"
#include "view_support.h"

namespace views {

int pageLast(int start, int count)
{
    // With 8 entries, start 1 gives 6 and start 7 gives 8, not 12.
    return start + TimetablesPerPage - 1 < count ? start + TimetablesPerPage - 1 : count;
}

bool hasNextPage(int start, int count) { return start + TimetablesPerPage - 1 < count; }

QStringList subjectTeachers(const QString &subject)
{
    return stored(session::timetableStore().teachersOfSubject(subject));
}

} // namespace views
