#pragma once
// Who can cover a lesson that an absent teacher misses: substitute teachers of the
// same class or of the same subject who are free at that slot, and lessons of the
// same class whose places the absent teacher's lesson can trade with. All read the
// school's timetable in memory and its rule lookups, never 课表.

#include <QString>
#include <QStringList>

namespace substitutes {

// Entries "count_teacher_class_subject", the count being the candidate's lessons in
// the whole school on weekday w. Only main subjects (科目课时.主副课 "主") qualify
// unless minor subjects are allowed. `ok` turns false when the main-subject query fails.
QStringList FindClassTeachers(const QString &grade, const QString &cls, const QString &absentTeacher, int w, int p,
                              bool allowMinor, bool *ok = nullptr);
// Entries "count_teacher_class_subject" for every teacher of the subject, once per
// class they teach it in.
QStringList FindSubjectTeachers(const QString &grade, const QString &cls, const QString &absentTeacher,
                                const QString &subject, int w, int p);

// The candidate list of a substitution row: the search's entries sorted as text,
// each turned into "teacher-class-subject-count", joined with "|".
QString substituteCandidateList(QStringList items);

// The candidate list of a swap row: lessons of the class that may trade places with
// the lesson (grade, class, weekday w, period p, teacher, subject), as
// "teacher-subject-weekday-period" joined with "|", ordered by weekday, then teacher,
// subject and period compared as text.
QString swapCandidateList(const QString &grade, const QString &cls, int w, int p, const QString &teacher,
                          const QString &subject);

// Sorts texts in the system's text order (a sorted list box).
void sortAsText(QStringList &items);

} // namespace substitutes
