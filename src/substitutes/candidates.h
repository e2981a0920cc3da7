#pragma once
// Who can cover a lesson that an absent teacher misses: substitute teachers of the
// same class or of the same subject who are free at that date and period, and lessons
// of the same class whose places the absent teacher's lesson can trade with. Who
// teaches the class or the subject comes from the timetable in memory and its rule
// lookups; who is free, and the day totals, from the week as it stands (LessonPlan).
// Candidates are records: the lists on screen show labels made from them.

#include <QDate>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <vector>

namespace substitutes {

class LessonPlan;

// A teacher who can take the lesson: in that class and subject, with `count` lessons
// in the whole school on that date.
struct SubstituteCandidate {
    QString teacher, cls, subject;
    int count = 0;
    // How the drop-down shows it: "teacher-class-subject-count". Only shown, never read back.
    QString label() const;
    bool operator==(const SubstituteCandidate &) const = default;
};

// A lesson of the class that may trade places with the missed one: its teacher and
// subject at that weekday and period.
struct SwapCandidate {
    QString teacher, subject;
    int weekday = 0, period = 0;
    // "teacher-subject-weekday-period". Only shown, never read back.
    QString label() const;
    bool operator==(const SwapCandidate &) const = default;
};

using SubstituteCandidates = std::vector<SubstituteCandidate>;
using SwapCandidates = std::vector<SwapCandidate>;

// What the listing offers one row: substitutes in mode 代课, partners in mode 调课.
struct RowCandidates {
    SubstituteCandidates substitutes;
    SwapCandidates partners;
    bool empty() const { return substitutes.empty() && partners.empty(); }
};

// The teachers of the class who are free at that date and period, once per subject
// they teach it. Only main subjects (科目课时.主副课 "主") qualify unless minor
// subjects are allowed. `ok` turns false when the main-subject query fails.
SubstituteCandidates FindClassTeachers(const LessonPlan &plan, const QString &grade, const QString &cls,
                                       const QString &absentTeacher, const QDate &date, int p, bool allowMinor,
                                       bool *ok = nullptr);
// Every free teacher of the subject, once per class they teach it in.
SubstituteCandidates FindSubjectTeachers(const LessonPlan &plan, const QString &subject, const QDate &date, int p);

// The candidates of a substitution row in the order the list shows them: by count,
// then teacher, class and subject, in the system's text order.
void sortSubstitutes(SubstituteCandidates &candidates);

// The candidate list of a swap row: lessons of the class that may trade places with
// the lesson (grade, class, date, period p, teacher, subject). A partner lesson on
// weekday d is the one held on the first such day after the leave ends. Ordered by
// weekday, then teacher and subject in the system's text order, then period.
SwapCandidates swapCandidates(const LessonPlan &plan, const QString &grade, const QString &cls, const QDate &date,
                              int p, const QString &teacher, const QString &subject, const QDate &leaveEnd);

// Sorts texts in the system's text order (a sorted list box).
void sortAsText(QStringList &items);

} // namespace substitutes

// Carried as the data of the drop-down items that show them.
Q_DECLARE_METATYPE(substitutes::SubstituteCandidate)
Q_DECLARE_METATYPE(substitutes::SwapCandidate)
