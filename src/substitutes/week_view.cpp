#include "week_view.h"

#include "datastore/database.h"
#include "platform/dialogs.h"
#include "platform/grid/flex_grid.h"

using platform::FlexGrid;

namespace substitutes {

QString FormatWeekday(int weekday)
{
    static const QString names = QStringLiteral("一二三四五六日");
    if (weekday < 1 || weekday > 7)
        return {};
    return QStringLiteral("周") + names.at(weekday - 1);
}

namespace {

int largest(const QString &sql)
{
    const platform::RecordsetPtr rs = Module1::OpenRecordset(sql);
    return rs && rs->RecordCount() > 0 ? rs->TextAt(0, 0).toInt() : -1;
}

void failed(const QString &description)
{
    platform::dialogs().msgBox(QStringLiteral("Error:") + description, platform::MsgButtons::OK,
                               platform::MsgIcon::Exclamation, QStringLiteral("出错啦!"));
}

} // namespace

WeekShown showTeacherWeek(FlexGrid *grid, const QString &teacher, WeekLayout layout)
{
    const bool popup = layout == WeekLayout::Popup;
    WeekShown shown;
    grid->Clear();
    const platform::RecordsetPtr rs =
        Module1::OpenRecordset(QStringLiteral("select * from 课表 where 教师=? order by ID"), {teacher});
    if (!rs)
        return shown;
    // Free cells hold '' in 课表: the empty name is no teacher and has no lessons.
    if (rs->RecordCount() == 0 || teacher.isEmpty()) {
        platform::dialogs().msgBox(QStringLiteral("找不到此教师的信息，或者数据有误！"));
        return shown;
    }
    shown.found = true;

    const int days = largest(QStringLiteral("select max(星期) from 课表 "));
    if (days > 7) {
        failed(QStringLiteral("星期超出范围"));
        return shown;
    }
    if (days >= 0) {
        grid->setCols(days + 1);
        for (int d = 1; d <= days; ++d)
            grid->setTextMatrix(0, d, popup ? FormatWeekday(d).right(1) : FormatWeekday(d));
    }
    const int periods = largest(QStringLiteral("select max(节数) from 课表 "));
    if (periods >= 0) {
        shown.periods = periods;
        grid->setRows(periods + 1);
        for (int p = 1; p <= periods; ++p)
            grid->setTextMatrix(p, 0, QString::number(p));
    }
    grid->setColAlignment(-1, FlexGrid::AlignCenterCenter);

    const int lineHeight = 250;
    const int cls = rs->FieldIndex(QStringLiteral("班级")), subject = rs->FieldIndex(QStringLiteral("科目")),
              status = rs->FieldIndex(QStringLiteral("状态")), weekday = rs->FieldIndex(QStringLiteral("星期")),
              period = rs->FieldIndex(QStringLiteral("节数"));
    for (int r = 0; r < rs->RecordCount(); ++r) {
        const int p = rs->TextAt(r, period).toInt(), d = rs->TextAt(r, weekday).toInt();
        if (p < 1 || p >= grid->Rows() || d < 1 || d >= grid->Cols())
            continue;
        const QString old = grid->TextMatrix(p, d);
        QString text;
        if (popup)
            text = old.isEmpty() ? rs->TextAt(r, cls) : old + QStringLiteral("\r\n") + rs->TextAt(r, cls);
        else if (old.isEmpty())
            text = rs->TextAt(r, cls) + QStringLiteral("\r\n") + rs->TextAt(r, subject);
        else
            text = old + QStringLiteral("\r\n") + rs->TextAt(r, cls) + QLatin1Char(' ') + rs->TextAt(r, subject);
        grid->setTextMatrix(p, d, text);
        if (popup) {
            const int lines = int(text.count(QStringLiteral("\r\n"))) + 1;
            if (grid->RowHeight(p) < lines * lineHeight)
                grid->setRowHeight(p, lines * lineHeight);
        } else {
            shown.lastSubject = rs->TextAt(r, subject);
        }
        if (rs->TextAt(r, status) == QStringLiteral("固定科目")) {
            grid->setRow(p);
            grid->setCol(d);
            grid->setCellForeColor(kFixedLessonColour);
        }
    }
    grid->setTextMatrix(0, 0, QStringLiteral("星期"));
    grid->setFixedRows(1);
    grid->setColWidth(-1, popup ? 430 : 480);
    if (!popup)
        grid->setRowHeight(-1, 400);
    grid->setRow(0);
    grid->setCol(0);
    return shown;
}

} // namespace substitutes
