// Swaps in the class and teacher views: the class of the selected lesson, the
// marks of where it may go, and the swap of two lessons of that class.

#include "session/timetable_store.h"
#include "engine/engine.h"
#include "platform/dialogs.h"
#include "session/school.h"
#include "timetable_window.h"
#include "view_support.h"

using namespace views;

// Colours the cells that the lesson at Row, Col could change places with. The class view already
// knows its class; the teacher view takes it from the clicked cell and stores it in Personal,
// where SwapSelectedLessons finds it. The result tells whether a class is settled, not whether a
// cell was marked.
bool C2课表查询::MarkPersonalSwapTargets(int Row, int Col)
{
    platform::FlexGrid &g = *MSFlexGrid1;
    // In the teacher view this turns true only after setClass, so an error before that returns
    // false and a later one true.
    bool classChosen = Personal.showsClass();
    try {
        if (!Personal.showsClass()) {
            const QStringList lines = cellLines(g.TextMatrix(Row, Col));
            QString cls;
            if (lines.size() == 1) {
                cls = classOfLine(lines[0]);
            } else {
                QString list;
                for (const QString &line : lines)
                    list += classOfLine(line) + CrLf;
                // The cell holds several classes at one time, and a swap moves lessons of just
                // one. The last line's class is offered as the default.
                cls = platform::dialogs().inputBox(
                    QStringLiteral("由于有多个班级冲突，如下冲突班级列表。请输入要调整的班级名称：") + CrLf + list,
                    QStringLiteral("输入班级名称"), classOfLine(lines.back()));
                if (cls.isEmpty()) {
                    platform::dialogs().msgBox(QStringLiteral("请输入班级名称后再试，谢谢!"),
                                               platform::MsgButtons::YesNo, platform::MsgIcon::Information,
                                               QStringLiteral("提示"));
                    return false;
                }
            }
            // The typed name may be unknown. No row then raises ViewError before setClass, so
            // Personal keeps its former class.
            auto rs = query(QStringLiteral("select 年级 from 教师课程 where 班级=? order by ID"), {cls});
            if (rs->RecordCount() == 0)
                throw ViewError(QStringLiteral("教师课程中没有此班级: ") + cls);
            Personal.setClass(rs->TextAt(0, 0), cls);
            classChosen = true;
        }

        const QString grade = Personal.grade(), cls = Personal.cls();
        const int day = Module2::WeekdayNumber(g.TextMatrix(0, Col));
        const int period = numberInCell(g, Row, 0);
        session::School &school = session::school();
        const datastore::Timetable &model = school.timetable();
        const datastore::RuleSet &ruleSet = school.rules();
        const QString selected = model.Item(datastore::Timetable::makeKey(grade, cls, day, period));
        // Nothing to move, yet the class is settled, hence true.
        if (selected.isEmpty())
            return true;
        // An entry reads subject, teacher, status, joined by underscores; value() gives an empty
        // text for a part that is absent.
        const QStringList s = selected.split(QLatin1Char('_'));
        const QString sSubject = s.value(0), sTeacher = s.value(1);

        for (int c = 1; c < g.Cols() && !g.TextMatrix(0, c).isEmpty(); ++c) {
            const int dc = Module2::WeekdayNumber(g.TextMatrix(0, c));
            const int periodsOfDay = ruleSet.GetPeriodInfo(grade, dc, 1);
            for (int r = 1; r < g.Rows(); ++r) {
                const int pr = numberInCell(g, r, 0);
                // Skips days on which the grade has no periods, and the selected cell itself.
                if (periodsOfDay < 1 || (r == Row && c == Col))
                    continue;
                const QString target = model.Item(datastore::Timetable::makeKey(grade, cls, dc, pr));
                if (target.isEmpty())
                    continue;
                const QStringList t = target.split(QLatin1Char('_'));
                // A fixed lesson gets no mark at all, neither possible nor refused.
                if (t.value(2) == FixedStatus)
                    continue;
                // Both directions count. For a swap of Monday 2 with Wednesday 4, the target's
                // teacher and subject are tested at Monday 2 and the selected ones at Wednesday 4;
                // one objection refuses the swap.
                const bool refused = ruleSet.IsTeacherBusy(model, t.value(0), t.value(1), day, period)
                                     || ruleSet.IsTeacherBusy(model, sSubject, sTeacher, dc, pr)
                                     || ruleSet.IsSlotBlocked(grade, cls, t.value(0), day, period)
                                     || ruleSet.IsSlotBlocked(grade, cls, sSubject, dc, pr);
                if (!refused)
                    setBack(g, r, c, TargetBlue);
                else if (foreAt(g, r, c) != ClashOrange)
                    g.setCellBackColor(RefusedViolet);
            }
        }
    } catch (const ViewError &e) {
        showError(e.description());
    }
    return classChosen;
}

// Exchanges the lesson remembered in Adjust with the one at Row, Col, for the class held in
// Personal. In the teacher view MarkPersonalSwapTargets must have set that class first.
void C2课表查询::SwapSelectedLessons(int Row, int Col)
{
    platform::FlexGrid &g = *MSFlexGrid1;
    try {
        const QString grade = Personal.grade(), cls = Personal.cls();
        const int d1 = Module2::WeekdayNumber(g.TextMatrix(0, Adjust.col())), p1 = numberInCell(g, Adjust.row(), 0);
        const int d2 = Module2::WeekdayNumber(g.TextMatrix(0, Col)), p2 = numberInCell(g, Row, 0);
        // The marks go before the store is asked, so a swap it turns down leaves none behind
        // either.
        clearPersonalMarks();
        setBack(g, Adjust.row(), Adjust.col(), White);
        g.setCellForeColor(WindowText);
        // A written swap redraws the view from the store (redrawView): a teacher's cell
        // then shows what 课表 holds, not the texts of the two clicked cells.
        if (!session::timetableStore().swap(grade, cls, d1, p1, d2, p2))
            throw ViewError(QStringLiteral("课表中找不到要交换的课，课表未改变"));
    } catch (const ViewError &e) {
        showError(e.description());
    }
}
