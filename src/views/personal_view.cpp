/*
 * Draws the week of one class or teacher into a grid held by reference, and remembers the name and
 * option so that redraw can repeat it. show sets the mode beforehand; the draw methods do not set
 * it themselves. Lessons come from the timetable store, their colours draw on the whole-school
 * view's conflicts, and grey marks periods that the class's day lacks. Cells are turned back into
 * day and period through the header texts, so a week must be drawn before a cell can be asked
 * about.
 */
#include "personal_view.h"

#include "absent_periods.h"
#include "datastore/timetable.h"
#include "datastore/window_utils/window_utils.h"
#include "engine/engine.h"
#include "platform/dialogs.h"
#include "session/timetable_store.h"
#include "view_support.h"
#include "whole_school_view.h"

namespace views {

// Window, grid and colours are kept as references and must outlive this object.
PersonalView::PersonalView(QWidget &window, platform::FlexGrid &grid, const WholeSchoolView &colours)
    : window_(window), grid_(grid), colours_(colours)
{
}

void PersonalView::show(bool classView)
{
    shown_ = true;
    showsClass_ = classView;
    grid_.Clear();
}

int PersonalView::dayOf(int col) const { return Module2::WeekdayNumber(grid_.TextMatrix(0, col)); }
int PersonalView::periodOf(int row) const { return numberInCell(grid_, row, 0); }

// Works the colour out again from the absence rule instead of reading the grid, where a swap mark
// may cover it. In the teacher view a failed query counts as an empty week and gives white.
platform::ColorRef PersonalView::drawnBackgroundAt(int row, int col) const
{
    const int day = dayOf(col), period = periodOf(row);
    if (showsClass_)
        return periodAbsent(grade_, day, period) ? AbsentGrey : White;
    // A teacher's free periods stay white: only a lesson there has a class whose day counts.
    for (const session::StoredLesson &l :
         session::timetableStore().teacherWeek(drawnName_).value_or(std::vector<session::StoredLesson>{}))
        if (l.day == day && l.period == period && periodAbsent(l.grade, day, period))
            return AbsentGrey;
    return White;
}

bool PersonalView::redraw()
{
    // A run or an import may have taken the class or teacher away: nothing to draw, and
    // nothing wrong to say.
    const auto week = showsClass_ ? session::timetableStore().classWeek(drawnName_)
                                  : session::timetableStore().teacherWeek(drawnName_);
    // Only a successful but empty answer ends here. A failed query goes on to the draw method,
    // which asks again and shows the error.
    if (week && week->empty())
        return false;
    grid_.Clear();
    // The name passed is drawnName_ itself, by reference. The draw methods assign it to itself,
    // which is harmless, but clearing the field first would lose the name.
    showsClass_ ? drawClass(drawnName_, drawnWithNames_) : drawTeacher(drawnName_, drawnWithNames_);
    return true;
}

void PersonalView::drawClass(const QString &cls, bool withTeachers)
{
    platform::FlexGrid &g = grid_;
    drawnName_ = cls;
    drawnWithNames_ = withTeachers;
    try {
        const auto week = stored(session::timetableStore().classWeek(cls));
        if (week.empty())
            throw ViewError(QStringLiteral("课表中没有此班级"));
        // Needed before the grey marks below, which test each period against grade_.
        setClass(week.front().grade, cls);

        g.setRows(10);
        g.setCols(6);
        g.setColAlignment(-1, platform::FlexGrid::AlignCenterCenter);
        drawWeekShape(g, QStringLiteral("星  期"), &weekdayLabel);
        g.setColAlignment(-1, platform::FlexGrid::AlignCenterCenter);
        g.setRowHeight(-1, withTeachers ? 680 : 380);

        for (const session::StoredLesson &l : week) {
            g.setTextMatrix(l.period, l.day, withTeachers ? l.subject + CrLf + CrLf + l.teacher : l.subject);
            colourLesson(g, l.period, l.day, l.status, colours_.conflicts(),
                         datastore::Timetable::makeKey(l.grade, l.cls, l.day, l.period));
        }
        // Runs over free cells too, unlike the teacher view; the last argument tells whether the
        // cell holds a lesson.
        for (int c = 1; c < g.Cols(); ++c)
            for (int r = 1; r < g.Rows(); ++r)
                if (periodAbsent(grade_, dayOf(c), periodOf(r)))
                    markAbsentPeriod(g, r, c, !g.TextMatrix(r, c).isEmpty());
        移动窗体::AutoFitColumns(&window_, &g, 0);
        g.setFixedRows(1);
        g.setRow(0);
        g.setCol(0);
    } catch (const ViewError &e) {
        showError(e.description());
    }
}

void PersonalView::drawTeacher(const QString &teacher, bool withSubjects)
{
    platform::FlexGrid &g = grid_;
    drawnName_ = teacher;
    drawnWithNames_ = withSubjects;
    try {
        const auto week = stored(session::timetableStore().teacherWeek(teacher));
        if (week.empty()) {
            platform::dialogs().msgBox(QStringLiteral("找不到此教师的信息，或者数据有误！"));
            return;
        }
        // The grade of the first lesson only, as a teacher may have classes in several grades.
        // cls_ stays as it was until a lesson is clicked.
        grade_ = week.front().grade;
        drawWeekShape(g, QStringLiteral("星  期"), &weekdayLabel);
        g.setColAlignment(-1, platform::FlexGrid::AlignCenterCenter);

        for (const session::StoredLesson &l : week) {
            const int day = l.day, period = l.period;
            // Not empty when an earlier lesson of this loop fell in the same period. Without
            // subjects, classes 701 and 702 together give "701" and below it "702" with its
            // subject.
            const QString existing = g.TextMatrix(period, day);
            if (existing.isEmpty()) {
                g.setTextMatrix(period, day, withSubjects ? l.cls + QLatin1Char(' ') + l.subject : l.cls);
            } else {
                // A combined class or a clash: every further line names its subject.
                g.setTextMatrix(period, day, existing + CrLf + l.cls + QLatin1Char(' ') + l.subject);
                g.AutoSize(day);
            }
            // The key uses the lesson's own grade and class, which may change from one lesson to
            // the next.
            colourLesson(g, period, day, l.status, colours_.conflicts(),
                         datastore::Timetable::makeKey(l.grade, l.cls, day, period));
            // Free periods stay white: the teacher's classes may have days of other lengths.
            if (periodAbsent(l.grade, day, period))
                markAbsentPeriod(g, period, day, true);
        }
        g.setFixedRows(1);
        g.setRowHeight(-1, 880);
        移动窗体::AutoFitColumns(&window_, &g, 0);
        g.setRow(0);
        g.setCol(0);
    } catch (const ViewError &e) {
        showError(e.description());
    }
}

} // namespace views
