#pragma once
// Paging six timetables at a time through the classes of 课表 or the teachers of a
// subject, and the lists the pages go through.

#include <QString>
#include <QStringList>

namespace views {

constexpr int TimetablesPerPage = 6;

// The 1-based position of the last entry of the page that starts at `start`.
int pageLast(int start, int count);
// Whether a page follows the one that starts at `start`.
bool hasNextPage(int start, int count);

// The teachers of a subject in 课表, ordered by the smallest class each teaches in
// any subject. Throws ViewError when the query fails.
QStringList subjectTeachers(const QString &subject);

} // namespace views
