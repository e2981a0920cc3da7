#pragma once
// Every broken rule of a timetable, for the tests that swap lessons at random: a swap
// made without a question must add none.

#include "datastore/timetable.h"
#include "session/school.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace testsupport {

inline QString part(const QString &value, int i) { return value.section(QLatin1Char('_'), i, i); }

// Every broken rule of a timetable, as comparable texts: a teacher in two classes at
// once (the classes of one combined row of the subject are one lesson), a subject in
// a blocked time, a teacher at an unavailable time or with an excluded colleague.
inline QSet<QString> problemsOf(const datastore::Timetable &grid)
{
    const datastore::RuleSet &rules = session::school().rules();
    QSet<QString> problems;
    QHash<QString, QStringList> byTeacherTime;
    for (int i = 0; i < grid.Count(); ++i) {
        const QString &value = grid.ItemAt(i);
        const datastore::Timetable::CellRef &ref = grid.RefAt(i);
        if (value.isEmpty() || ref.classId < 0)
            continue;
        const datastore::ClassRef &cls = grid.classes().byId(ref.classId);
        const QString subject = part(value, 0), teacher = part(value, 1);
        const QString at = QStringLiteral("%1@%2/%3").arg(teacher).arg(ref.day).arg(ref.period);
        byTeacherTime[at] << cls.grade + QLatin1Char('|') + cls.cls + QLatin1Char('|') + subject;
        if (rules.IsSlotBlocked(ref.classId, subject, ref.day, ref.period))
            problems << QStringLiteral("blocked ") + cls.cls + QLatin1Char(' ') + at;
        if (rules.IsTeacherUnavailable(teacher, ref.day, ref.period))
            problems << QStringLiteral("unavailable ") + at;
        if (rules.ViolatesTeacherExclusionInWeek(grid, teacher, ref.day, ref.period))
            problems << QStringLiteral("exclusion ") + at;
    }
    for (auto it = byTeacherTime.cbegin(); it != byTeacherTime.cend(); ++it) {
        if (it.value().size() < 2)
            continue;
        const QStringList first = it.value().front().split(QLatin1Char('|'));
        const QStringList *combined = rules.CombinedClassesOf(first[0], first[2], first[1]);
        bool oneLesson = combined != nullptr;
        for (const QString &c : it.value()) {
            const QStringList p = c.split(QLatin1Char('|'));
            oneLesson = oneLesson && p[0] == first[0] && p[2] == first[2] && combined->contains(p[1]);
        }
        if (!oneLesson)
            problems << QStringLiteral("clash ") + it.key();
    }
    return problems;
}

} // namespace testsupport
