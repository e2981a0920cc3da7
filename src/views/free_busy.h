#pragma once
// Which teachers have a lesson, or have none, in a block of weekdays and periods of
// the stored timetable 课表, and the list of them as a workbook sheet.

#include <QString>
#include <QStringList>
#include <variant>

namespace platform {
class SheetWriter;
}

namespace views {

// Every weekday from firstDay to lastDay, and on each of them every period from
// firstPeriod to lastPeriod, both ends included.
struct WeekBlock {
    int firstDay = 0, lastDay = 0, firstPeriod = 0, lastPeriod = 0;
};

// The block that the four texts of the choice boxes name, or the message of the first
// check that fails. A text that is no whole number counts as not chosen.
std::variant<WeekBlock, QString> parseWeekBlock(const QString &firstDay, const QString &lastDay,
                                                const QString &firstPeriod, const QString &lastPeriod);

enum class TeacherQuery { Busy, Free };

// Busy: every teacher of 课表 with a row inside the block. Free: every teacher of 课表
// with none inside it. Throws ViewError when the query fails.
QStringList teachersInBlock(TeacherQuery kind, const WeekBlock &block);

// "老师姓名" in A1, the names from A2 down, every cell bordered, columns fitted.
void writeTeacherList(platform::SheetWriter &sheet, const QStringList &names);

} // namespace views
