#pragma once
// Short forms the engine uses to read cells and ask the rule lookups by class number.

#include "datastore/name_match.h"
#include "datastore/rule_index.h"
#include "datastore/rule_model.h"

namespace engine {

inline GridModel &grid() { return Module2::ScheduleGrid(); }

// A cell's value; a cell the grid does not hold reads as free ("").
inline const QString &cellText(const ClassRef &cls, int day, int period)
{
    static const QString none;
    const QString *v = grid().Cell(cls.id, day, period);
    return v ? *v : none;
}

inline bool isBlocked(const ClassRef &cls, const QString &subject, int day, int period)
{
    return rules::isSlotBlocked(cls.id, subject, day, period);
}

inline bool isBusy(const QString &subject, const QString &teacher, int day, int period)
{
    return Module2::IsTeacherBusy(subject, teacher, day, period);
}

inline QString joinCell(const QString &subject, const QString &teacher, const QString &status)
{
    return subject + QLatin1Char('_') + teacher + QLatin1Char('_') + status;
}

inline const QString kDouble = QStringLiteral("连堂课");
inline const QString kFixed = QStringLiteral("固定科目");
inline const QString kCombined = QStringLiteral("合班课");

} // namespace engine
