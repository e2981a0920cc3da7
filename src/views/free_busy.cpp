/*
 * Turns the texts of the choice boxes into a checked block of weekdays and periods, asks the
 * timetable store for the teachers busy or free in it, and puts a list of names on a sheet. No
 * state is shared: the caller passes the block and the names on.
 */
#include "free_busy.h"

#include "platform/workbook/workbook_writer.h"
#include "session/timetable_store.h"
#include "view_support.h"

namespace views {

namespace {

// Blanks around the number are accepted; an empty text or a word fails and leaves 0 in value.
bool readWhole(const QString &text, int &value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

} // namespace

std::variant<WeekBlock, QString> parseWeekBlock(const QString &firstDay, const QString &lastDay,
                                                const QString &firstPeriod, const QString &lastPeriod)
{
    WeekBlock b;
    if (!readWhole(firstDay, b.firstDay) || !readWhole(lastDay, b.lastDay))
        return QStringLiteral("请选择星期几!");
    if (!readWhole(firstPeriod, b.firstPeriod) || !readWhole(lastPeriod, b.lastPeriod))
        return QStringLiteral("请选择第几节!");
    // Equal ends pass, so 3 to 3 is one day.
    if (b.firstDay > b.lastDay)
        return QStringLiteral("请选择的起始星期不定!");
    if (b.firstPeriod > b.lastPeriod)
        return QStringLiteral("请选择的起始节数不定!");
    return b;
}

QStringList teachersInBlock(TeacherQuery kind, const WeekBlock &block)
{
    return stored(session::timetableStore().teachersInBlock(kind == TeacherQuery::Busy, block.firstDay,
                                                              block.lastDay, block.firstPeriod, block.lastPeriod));
}

void writeTeacherList(platform::SheetWriter &sheet, const QStringList &names)
{
    for (int i = 0; i < names.size(); ++i)
        sheet.setText(i + 2, 1, names[i]);
    sheet.setText(1, 1, QStringLiteral("老师姓名"));
    sheet.setUsedRangeBorders();
    sheet.autofitColumns();
}

} // namespace views
