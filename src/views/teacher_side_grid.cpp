// The side panel's compact week of the clicked lesson's teacher.

#include "datastore/timetable.h"
#include "session/timetable_store.h"
#include "platform/dialogs.h"
#include "timetable_window.h"
#include "view_support.h"

#include <QLineEdit>

using namespace views;

// Text2 must already hold the teacher's name when this is called. A ViewError is shown here and
// does not reach the caller.
void C2课表查询::ShowTeacherSideGrid()
{
    platform::FlexGrid &g = *MSFlexGrid3;
    try {
        // Comes before the early returns, so neither a free period nor an unknown teacher leaves
        // an earlier week in the grid.
        g.Clear();
        const QString teacher = Text2->text();
        // A free period has no teacher: nothing to show and nothing to complain about.
        if (teacher.isEmpty())
            return;
        const auto week = stored(session::timetableStore().teacherWeek(teacher));
        if (week.empty()) {
            platform::dialogs().msgBox(QStringLiteral("找不到此教师的信息，或者数据有误！"));
            return;
        }
        drawWeekShape(g, QStringLiteral("星期"), &weekdayCharacter);
        g.setColAlignment(-1, platform::FlexGrid::AlignCenterCenter);
        for (const session::StoredLesson &l : week) {
            const int day = l.day, period = l.period;
            const QString &cls = l.cls;
            const QString existing = g.TextMatrix(period, day);
            // Classes taught at the same time share the cell, one line each, in the order the
            // store returns them.
            const QString text = existing.isEmpty() ? cls : existing + CrLf + cls;
            g.setTextMatrix(period, day, text);
            // Three lines ask for 750. A later cell with one line asks for 250 and leaves the row
            // as it is.
            const int needed = 250 * int(cellLines(text).size());
            if (g.RowHeight(period) < needed)
                g.setRowHeight(period, needed);
            colourLesson(g, period, day, l.status, ConflictReport, datastore::Timetable::makeKey(l.grade, cls, day, period));
        }
        g.setFixedRows(1);
        g.setColWidth(-1, 430);
        g.setRow(0);
        g.setCol(0);
    } catch (const ViewError &e) {
        showError(e.description());
    }
}
