// The side panel's compact week of the clicked lesson's teacher.

#include "datastore/timetable.h"
#include "platform/dialogs.h"
#include "timetable_window.h"
#include "view_support.h"

#include <QLineEdit>

using namespace views;

void C2课表查询::ShowTeacherSideGrid()
{
    platform::FlexGrid &g = *MSFlexGrid3;
    try {
        g.Clear();
        const QString teacher = Text2->text();
        // A free period has no teacher: its empty name stands for no lesson.
        auto rs = teacher.isEmpty() ? nullptr
                                    : query(QStringLiteral("select * from 课表 where 教师=? order by ID"), {teacher});
        if (!rs || rs->RecordCount() == 0) {
            platform::dialogs().msgBox(QStringLiteral("找不到此教师的信息，或者数据有误！"));
            return;
        }
        drawWeekShape(g, QStringLiteral("星期"), &weekdayCharacter);
        g.setColAlignment(-1, platform::FlexGrid::AlignCenterCenter);
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            const int day = rs->Text(QStringLiteral("星期")).toInt();
            const int period = rs->Text(QStringLiteral("节数")).toInt();
            const QString cls = rs->Text(QStringLiteral("班级"));
            const QString existing = g.TextMatrix(period, day);
            const QString text = existing.isEmpty() ? cls : existing + CrLf + cls;
            g.setTextMatrix(period, day, text);
            const int needed = 250 * int(cellLines(text).size());
            if (g.RowHeight(period) < needed)
                g.setRowHeight(period, needed);
            colourLesson(g, period, day, rs->Text(QStringLiteral("状态")), ConflictReport,
                         Timetable::makeKey(rs->Text(QStringLiteral("年级")), cls, day, period));
        }
        g.setFixedRows(1);
        g.setColWidth(-1, 430);
        g.setRow(0);
        g.setCol(0);
    } catch (const ViewError &e) {
        showError(e.description());
    }
}
