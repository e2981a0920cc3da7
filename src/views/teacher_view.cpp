// The teacher timetable: one row per period, one column per weekday, each cell the
// classes the teacher teaches then, coloured like the whole-school view.

#include "datastore/timetable.h"
#include "session/timetable_store.h"
#include "datastore/window_utils/window_utils.h"
#include "platform/dialogs.h"
#include "timetable_window.h"
#include "view_support.h"

#include <QCheckBox>
#include <QComboBox>

using namespace views;

// Also run by the teacher step buttons, which select the next name in Combo2 first. The box is
// editable, so a typed name that matches no teacher can arrive here and ends in the message for an
// empty week.
void C2课表查询::Command3_Click()
{
    // The placeholder the box starts with; fillNames() keeps it while no name is chosen.
    if (Combo2->currentText() == QStringLiteral("选人")) {
        platform::dialogs().msgBox(QStringLiteral("请选择您要查询的教师!"));
        return;
    }
    platform::FlexGrid &g = *MSFlexGrid1;
    try {
        setPersonalViewState(false);
        const auto week = stored(session::timetableStore().teacherWeek(Combo2->currentText()));
        if (week.empty()) {
            platform::dialogs().msgBox(QStringLiteral("找不到此教师的信息，或者数据有误！"));
            return;
        }
        // Relies on the check for an empty week above. A teacher of several grades is represented
        // by the grade of the first lesson.
        Personal.setGrade(week.front().grade);
        drawWeekShape(g, QStringLiteral("星  期"), &C2课表查询::WeekdayLabel);
        g.setColAlignment(-1, platform::FlexGrid::AlignCenterCenter);

        const bool withSubject = Check3->isChecked();
        for (const session::StoredLesson &l : week) {
            const int day = l.day, period = l.period;
            const QString &cls = l.cls, &subject = l.subject;
            const QString existing = g.TextMatrix(period, day);
            if (existing.isEmpty()) {
                // Check3 decides only about the first line of a cell, so with it off a single
                // lesson shows just its class.
                g.setTextMatrix(period, day, withSubject ? cls + QLatin1Char(' ') + subject : cls);
            } else {
                // A combined class or a clash: every further line names its subject.
                g.setTextMatrix(period, day, existing + CrLf + cls + QLatin1Char(' ') + subject);
                g.AutoSize(day);
            }
            colourLesson(g, period, day, l.status, ConflictReport, datastore::Timetable::makeKey(l.grade, cls, day, period));
        }
        g.setFixedRows(1);
        // Set after the loop, so this one height replaces whatever a row was given while its cells
        // were filled.
        g.setRowHeight(-1, 880);
        移动窗体::AutoFitColumns(this, &g, 0);
        g.setRow(0);
        g.setCol(0);
    } catch (const ViewError &e) {
        showError(e.description());
    }
}
