#pragma once
// The lists of exam numbers a teacher row holds (不监考场次, 指定监考场次), read the
// same way by the arrangement and by the workbook import.

#include <QList>
#include <QString>
#include <optional>

namespace invigilation {

// The 1-based exam numbers of a list, in the order written. Numbers are separated by
// commas (half or full width), semicolons (half or full width) or 、, blanks around
// them allowed. Nothing, with the first entry that is no exam number in `bad`, when
// an entry is no whole number from 1 to `examCount` (no upper limit when it is 0).
std::optional<QList<int>> parseExamList(const QString &list, int examCount, QString *bad);

// What is wrong with a list that could not be read: `where` names the row
// ("《教师名单》第 3 行"), then the teacher, the list and the entry.
QString examListError(const QString &where, const QString &teacher, const QString &column, const QString &bad,
                      int examCount);

} // namespace invigilation
