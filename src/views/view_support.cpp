/*
 * Gives the timetable views their shared ways to read the stored timetable, colour grid cells and
 * lay out a week. Failed reads, an empty timetable and bad numbers all become ViewError, which
 * unwinds the drawing up to whichever caller catches it. Colouring goes from a conflict report
 * entry to a colour and then, through the grid's current cell, onto the lesson.
 */
#include "view_support.h"

#include "datastore/database.h"
#include "session/timetable_store.h"
#include "platform/dialogs.h"
#include "platform/line_ends.h"

namespace views {

void showError(const QString &description)
{
    platform::dialogs().msgBox(QStringLiteral("Error:") + description, platform::MsgButtons::OK,
                               platform::MsgIcon::Exclamation, QStringLiteral("出错啦!"));
}

platform::RecordsetPtr query(const QString &sql, const QVariantList &values)
{
    platform::RecordsetPtr rs = Module1::OpenRecordset(sql, values);
    if (!rs)
        throw ViewError(QStringLiteral("查询失败"));
    return rs;
}

// Only 星期 selects the days; any other column name gets the periods. A failed read throws inside
// stored, before the test for an empty timetable.
int largestInTimetable(const QString &column)
{
    const auto size = stored(session::timetableStore().weekSize());
    if (size.days == 0)
        throw ViewError(QStringLiteral("课表中没有数据"));
    return column == QStringLiteral("星期") ? size.days : size.periods;
}

ColorRef conflictColour(const platform::OrderedDict<> &report, const QString &key)
{
    if (!report.Exists(key))
        return 0;
    // The code is the text before the first underscore: an entry starting "3_" gives "3" and so
    // UnavailableBlue.
    const QString code = report.Item(key).section(QLatin1Char('_'), 0, 0);
    if (code == QLatin1String("1"))
        return ClashOrange;
    if (code == QLatin1String("2"))
        return BlockedCyan;
    if (code == QLatin1String("3"))
        return UnavailableBlue;
    if (code == QLatin1String("4"))
        return ExclusionCrimson;
    return 0;
}

void colourLesson(platform::FlexGrid &grid, int row, int col, const QString &status,
                  const platform::OrderedDict<> &report, const QString &key)
{
    if (status == FixedStatus)
        setFore(grid, row, col, FixedLessonGreen);
    // Runs after the green so that a conflict wins over a fixed lesson; a result of 0 skips the
    // call and leaves the green in place.
    if (const ColorRef colour = conflictColour(report, key))
        setFore(grid, row, col, colour);
}

void setFore(platform::FlexGrid &grid, int row, int col, ColorRef colour)
{
    grid.setRow(row);
    grid.setCol(col);
    grid.setCellForeColor(colour);
}

void setBack(platform::FlexGrid &grid, int row, int col, ColorRef colour)
{
    grid.setRow(row);
    grid.setCol(col);
    grid.setCellBackColor(colour);
}

// Even this read moves the current cell, so a caller that still needs the old position must save
// Row() and Col() first.
ColorRef foreAt(platform::FlexGrid &grid, int row, int col)
{
    grid.setRow(row);
    grid.setCol(col);
    return grid.CellForeColor();
}

ColorRef backAt(platform::FlexGrid &grid, int row, int col)
{
    grid.setRow(row);
    grid.setCol(col);
    return grid.CellBackColor();
}

int numberInCell(const platform::FlexGrid &grid, int row, int col)
{
    bool ok = false;
    const int n = grid.TextMatrix(row, col).toInt(&ok);
    // toInt also returns 0 on failure, so only the flag tells a blank cell from a real "0".
    if (!ok)
        throw ViewError(QStringLiteral("节次不是数字: ") + grid.TextMatrix(row, col));
    return n;
}

// An empty text gives one empty line, so the list has at least one entry.
QStringList cellLines(const QString &text)
{
    return platform::withLineFeeds(text).split(QLatin1Char('\n'));
}


} // namespace views

#include "timetable_window.h"

namespace views {

QString weekdayCharacter(int day)
{
    static const QString names = QStringLiteral("一二三四五六日");
    // Guards the index below: day 1 reads position 0 (一), day 7 position 6 (日).
    if (day < 1 || day > 7)
        throw ViewError(QStringLiteral("无效的星期 %1").arg(day));
    return names[day - 1];
}

QString weekdayLabel(int day) { return QStringLiteral("星期") + weekdayCharacter(day); }

void drawWeekShape(platform::FlexGrid &grid, const QString &corner, QString (*label)(int day))
{
    grid.setTextMatrix(0, 0, corner);
    const int days = largestInTimetable(QStringLiteral("星期"));
    // One extra column holds the period numbers: 5 days make 6 columns, with labels in 1 to 5. The
    // size is set first so that those cells exist.
    grid.setCols(days + 1);
    for (int d = 1; d <= days; ++d)
        grid.setTextMatrix(0, d, label(d));
    const int periods = largestInTimetable(QStringLiteral("节数"));
    grid.setRows(periods + 1);
    for (int p = 1; p <= periods; ++p)
        grid.setTextMatrix(p, 0, QString::number(p));
}

} // namespace views
