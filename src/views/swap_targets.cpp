// Whole-school adjustment: marking where the selected lesson may go within its
// class's row, and swapping two lessons of that row.

#include "session/timetable_store.h"
#include "engine/engine.h"
#include "session/school.h"
#include "timetable_window.h"
#include "view_support.h"

#include <QLineEdit>

using namespace views;

namespace {

// The whole-school column of a weekday and period, -1 when the grid has none.
int slotColumn(const platform::FlexGrid &g, int day, int period)
{
    for (int c = 2; c < g.Cols(); ++c)
        if (Module2::WeekdayNumber(g.TextMatrix(0, c)) == day && g.TextMatrix(1, c).toInt() == period)
            return c;
    return -1;
}

int classRow(const platform::FlexGrid &g, const QString &grade, const QString &cls)
{
    for (int r = 2; r < g.Rows(); ++r)
        if (g.TextMatrix(r, 0) == grade && g.TextMatrix(r, 1) == cls)
            return r;
    return -1;
}

} // namespace

void C2课表查询::MarkSwapTargets(int Row, int Col)
{
    platform::FlexGrid &g = *MSFlexGrid1;
    try {
        const QString grade = g.TextMatrix(Row, 0), cls = g.TextMatrix(Row, 1);
        const int day = Module2::WeekdayNumber(g.TextMatrix(0, Col));
        const int period = numberInCell(g, 1, Col);
        session::School &school = session::school();
        const datastore::Timetable &model = school.timetable();
        const datastore::RuleSet &ruleSet = school.rules();
        const QString selected = model.Item(datastore::Timetable::makeKey(grade, cls, day, period));
        if (selected.isEmpty())
            return;
        const QStringList s = selected.split(QLatin1Char('_'));
        const QString sSubject = s.value(0), sTeacher = s.value(1);
        const QString shownText = g.TextMatrix(Adjust.row(), Adjust.col());

        g.setRow(Row);
        for (int c = 2; c < g.Cols(); ++c) {
            if (g.TextMatrix(0, c).isEmpty())
                continue;
            const int dc = Module2::WeekdayNumber(g.TextMatrix(0, c));
            const int pc = numberInCell(g, 1, c);
            if (ruleSet.GetPeriodInfo(grade, dc, 1) < 1 || c == Col)
                continue;
            const QString target = model.Item(datastore::Timetable::makeKey(grade, cls, dc, pc));
            if (target.isEmpty())
                continue;
            const QStringList t = target.split(QLatin1Char('_'));
            const QString tSubject = t.value(0), tTeacher = t.value(1);
            if (t.value(2) == FixedStatus)
                continue;
            if (tSubject == shownText) {
                setBack(g, Row, c, SameTeacherGrey);
                continue;
            }
            // Both directions: the target's teacher at the selected time, and the
            // selected teacher at the target's time.
            const bool refused = ruleSet.IsTeacherBusy(model, tSubject, tTeacher, day, period)
                                 || ruleSet.IsTeacherBusy(model, sSubject, sTeacher, dc, pc)
                                 || ruleSet.IsSlotBlocked(grade, cls, tSubject, day, period)
                                 || ruleSet.IsSlotBlocked(grade, cls, sSubject, dc, pc);
            if (!refused)
                setFore(g, Row, c, TargetBlue);
            else if (foreAt(g, Row, c) != ClashOrange)
                g.setCellForeColor(RefusedViolet);
        }
        paintTeacherLessons(Text3->text(), Text2->text(), Text1->text(), SameTeacherGrey);
    } catch (const ViewError &e) {
        showError(e.description());
    }
}

void C2课表查询::SwapAndClearMarks(int Row, int Col)
{
    platform::FlexGrid &g = *MSFlexGrid1;
    try {
        const QString grade = g.TextMatrix(Row, 0), cls = g.TextMatrix(Row, 1);
        const int d1 = Module2::WeekdayNumber(g.TextMatrix(0, Adjust.col())), p1 = numberInCell(g, 1, Adjust.col());
        const int d2 = Module2::WeekdayNumber(g.TextMatrix(0, Col)), p2 = numberInCell(g, 1, Col);
        clearRowMarks(Row, Adjust.col(), true);
        const MarkedLesson &marked = Marks.lesson();
        paintTeacherLessons(marked.subject, marked.teacher, marked.cls, White);
        // A written swap redraws the view from the store (redrawView).
        if (!session::timetableStore().swap(grade, cls, d1, p1, d2, p2))
            throw ViewError(QStringLiteral("课表中找不到要交换的课，课表未改变"));
    } catch (const ViewError &e) {
        showError(e.description());
    }
}

void C2课表查询::clearRowMarks(int row, int selectedCol, bool resetSelectedText)
{
    platform::FlexGrid &g = *MSFlexGrid1;
    for (int c = 2; c < g.Cols(); ++c) {
        const ColorRef fore = foreAt(g, row, c);
        if (fore == TargetBlue || fore == RefusedViolet)
            g.setCellForeColor(WindowText);
        if (g.CellBackColor() == SameTeacherGrey)
            g.setCellBackColor(White);
    }
    if (resetSelectedText)
        setFore(g, row, selectedCol, WindowText);
    setBack(g, row, selectedCol, White);
}

void C2课表查询::paintTeacherLessons(const QString &subject, const QString &teacher,
                                     const std::optional<QString> &exceptClass, ColorRef background)
{
    platform::FlexGrid &g = *MSFlexGrid1;
    for (const session::StoredLesson &l : stored(session::timetableStore().teacherWeek(teacher))) {
        if (l.subject != subject || (exceptClass && l.cls == *exceptClass))
            continue;
        const int row = classRow(g, l.grade, l.cls);
        const int col = slotColumn(g, l.day, l.period);
        if (row >= 0 && col >= 0)
            setBack(g, row, col, background);
    }
}
