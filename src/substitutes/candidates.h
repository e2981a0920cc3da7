#pragma once
// Who can cover a lesson that an absent teacher misses: substitute teachers of the
// same class or of the same subject who are free at that date and period, and lessons
// of the same class whose places the absent teacher's lesson can trade with. Who
// teaches the class or the subject comes from the timetable in memory and its rule
// lookups; who is free, and the day totals, from the week as it stands (LessonPlan).

#include <QDate>
#include <QString>
#include <QStringList>

namespace substitutes {

class LessonPlan;

// Entries "count_teacher_class_subject", the count being the candidate's lessons in
// the whole school on that date. Only main subjects (科目课时.主副课 "主") qualify
// unless minor subjects are allowed. `ok` turns false when the main-subject query fails.
QStringList FindClassTeachers(const LessonPlan &plan, const QString &grade, const QString &cls,
                              const QString &absentTeacher, const QDate &date, int p, bool allowMinor,
                              bool *ok = nullptr);
// Entries "count_teacher_class_subject" for every free teacher of the subject, once
// per class they teach it in.
QStringList FindSubjectTeachers(const LessonPlan &plan, const QString &subject, const QDate &date, int p);

// The candidate list of a substitution row: the search's entries sorted as text,
// each turned into "teacher-class-subject-count", joined with "|".
QString substituteCandidateList(QStringList items);

// The candidate list of a swap row: lessons of the class that may trade places with
// the lesson (grade, class, date, period p, teacher, subject). A partner lesson on
// weekday d is the one held on the first such day after the leave ends. Entries
// "teacher-subject-weekday-period" joined with "|", ordered by weekday, then teacher,
// subject and period compared as text.
QString swapCandidateList(const LessonPlan &plan, const QString &grade, const QString &cls, const QDate &date, int p,
                          const QString &teacher, const QString &subject, const QDate &leaveEnd);

// Sorts texts in the system's text order (a sorted list box).
void sortAsText(QStringList &items);

} // namespace substitutes
