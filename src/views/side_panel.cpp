/*
 * Fills the side panel for one cell of the whole-school view: three grids and three text boxes.
 * Class and subject come from the drawn view, lessons and placed counts from the timetable store,
 * and required counts from a query. The text boxes also hold state, since the teacher's week is
 * looked up by the name in the teacher box and lesson() reads all three back. The class part lets
 * a ViewError through to the caller, while the teacher part shows its own.
 */
#include "side_panel.h"

#include "absent_periods.h"
#include "datastore/rule_load.h"
#include "datastore/timetable.h"
#include "platform/dialogs.h"
#include "session/timetable_store.h"
#include "readable_text.h"
#include "view_support.h"
#include "whole_school_view.h"

#include <QHash>
#include <QLineEdit>

namespace views {

void SidePanel::fill(const WholeSchoolView &view, int row, int col)
{
    // Stored before anything below can throw, so refill() returns to this cell even after a failed
    // fill.
    row_ = row;
    col_ = col;
    const QString cls = view.classOf(row);
    parts_.cls->setText(cls);
    parts_.subject->setText(view.subjectAt(row, col));
    fillClassWeek(cls);
    fillBalance(cls);
    const Slot slot = view.slotOf(col);
    // Must come before fillTeacherWeek(), which takes the teacher's name from this box and not
    // from a parameter.
    parts_.teacher->setText(stored(session::timetableStore().lessonAt(cls, slot.day, slot.period)).teacher);
    fillTeacherWeek(view);
}

void SidePanel::refill(const WholeSchoolView &view)
{
    // The cell is remembered by position only, so if rows have shifted the panel shows the class
    // now standing in that row. The window's redrawView() catches this error and hides the panel.
    if (view.classOf(row_).isEmpty())
        throw ViewError(QStringLiteral("课表中没有此班级"));
    fill(view, row_, col_);
}

MarkedLesson SidePanel::lesson() const
{
    return {parts_.subject->text(), parts_.teacher->text(), parts_.cls->text()};
}

// Compact week: the first character of each subject.
void SidePanel::fillClassWeek(const QString &cls)
{
    platform::FlexGrid &week = *parts_.classWeek;
    week.Clear();
    const auto lessons = stored(session::timetableStore().classWeek(cls));
    week.setRows(10);
    week.setCols(6);
    week.setColAlignment(-1, platform::FlexGrid::AlignCenterCenter);
    drawWeekShape(week, QStringLiteral("星期"), &weekdayCharacter);
    // Period and day serve directly as row and column, with row 0 and column 0 left to the
    // headings: day 2, period 3 lands in row 3, column 2.
    for (const session::StoredLesson &l : lessons)
        week.setTextMatrix(l.period, l.day, l.subject.left(1));
    // The grade is read from the first lesson, so a class without lessons gets no absent marks.
    // The loop follows the text above because it passes on whether a lesson stands in the absent
    // period.
    if (!lessons.empty())
        for (int d = 1; d < week.Cols(); ++d)
            for (int p = 1; p < week.Rows(); ++p)
                if (periodAbsent(lessons.front().grade, d, p))
                    markAbsentPeriod(week, p, d, !week.TextMatrix(p, d).isEmpty());
    week.setColWidth(-1, 430);
    week.setRowHeight(-1, 250);
    week.setRow(0);
    week.setCol(0);
}

// Lesson balance: required against placed, and the subjects to correct by hand.
void SidePanel::fillBalance(const QString &cls)
{
    platform::FlexGrid &balance = *parts_.balance;
    balance.Clear();
    // Emptied before the query, so a failure further down cannot leave subjects of the class shown
    // before.
    manualEntryItems_.clear();
    // The weekly counts as 科目课时 and 教师课程 now hold them, not as the last run took them.
    auto required = query(QStringLiteral("select * from (") + ruleload::kWeeklyCountsOfClasses
                              + QStringLiteral(") where 班级=? order by 年级 COLLATE ZH,科目 COLLATE ZH"),
                          {cls});
    const QHash<QString, int> placedCount = stored(session::timetableStore().lessonBalance(cls));
    balance.setCols(6);
    balance.setRows(required->RecordCount() + 1);
    balance.setColAlignment(-1, platform::FlexGrid::AlignCenterCenter);
    const QStringList headers = {"班级", "科目", "课时", "已排", "连堂", "主副"};
    for (int c = 0; c < 6; ++c)
        balance.setTextMatrix(0, c, headers[c]);
    int i = 1;
    for (required->MoveFirst(); !required->Eof(); required->MoveNext(), ++i) {
        const QString subject = required->Text(QStringLiteral("科目"));
        const QString periods = required->Text(QStringLiteral("课时"));
        // A subject with no placed lesson is missing from the hash and counts as 0. The reverse
        // case gets no row, as the loop runs over the required subjects only.
        const QString count = QString::number(placedCount.value(subject, 0));
        balance.setTextMatrix(i, 0, required->Text(QStringLiteral("班级")));
        balance.setTextMatrix(i, 1, subject);
        balance.setTextMatrix(i, 2, periods);
        balance.setTextMatrix(i, 3, count);
        // Compared as text. The count is plain digits, so a value that is no number cannot equal
        // it and reaches the check below.
        if (periods != count) {
            bool ok = false;
            const int wanted = periods.toInt(&ok);
            if (!ok)
                throw ViewError(QStringLiteral("课时不是数字: ") + periods);
            // With 5 periods required, 3 placed give the subject the ending _2 and 6 placed give
            // _1.
            manualEntryItems_ << subject + (wanted > count.toInt() ? QStringLiteral("_2") : QStringLiteral("_1"));
            setBack(balance, i, 2, UnbalancedRed);
            setBack(balance, i, 3, UnbalancedRed);
        }
        balance.setTextMatrix(i, 4, required->Text(QStringLiteral("连堂课")));
        balance.setTextMatrix(i, 5, required->Text(QStringLiteral("主副课")));
    }
    balance.setColWidth(-1, 470);
    balance.setRowHeight(-1, 260);
    keepTextReadable(balance);
}

// The compact week of the clicked lesson's teacher, coloured like the whole-school view.
void SidePanel::fillTeacherWeek(const WholeSchoolView &view)
{
    // A ViewError is shown at the end of this method and not passed on, so the class week and
    // balance already filled stay on screen.
    platform::FlexGrid &g = *parts_.teacherWeek;
    try {
        // Cleared ahead of the early returns, so a free period does not keep the previous
        // teacher's week.
        g.Clear();
        const QString teacher = parts_.teacher->text();
        // A free period or a lesson without a teacher: nothing to show and nothing to
        // complain about.
        if (datastore::isNobody(teacher))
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
            const QString existing = g.TextMatrix(period, day);
            const QString text = existing.isEmpty() ? l.cls : existing + CrLf + l.cls;
            g.setTextMatrix(period, day, text);
            // Two classes in one cell need 2 x 250 = 500. The height is only ever raised here, so
            // a row ends up fitting its fullest day.
            const int needed = 250 * int(cellLines(text).size());
            if (g.RowHeight(period) < needed)
                g.setRowHeight(period, needed);
            // Called per lesson and not per cell: two classes sharing a cell have different keys.
            colourLesson(g, period, day, l.status, view.conflicts(),
                         datastore::Timetable::makeKey(l.grade, l.cls, day, period));
        }
        g.setFixedRows(1);
        g.setColWidth(-1, 430);
        keepTextReadable(g);
        g.setRow(0);
        g.setCol(0);
    } catch (const ViewError &e) {
        showError(e.description());
    }
}

} // namespace views
