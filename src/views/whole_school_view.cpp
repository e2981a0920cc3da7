/*
 * Draws the whole school's week into a grid and later answers questions about single cells from
 * the text that the grid holds. draw() sets the layout the other methods rely on: weekday and
 * period in rows 0 and 1, grade and class in columns 0 and 1, lessons from row 2 and column 2 on.
 * Timetable and conflict keys are rebuilt from those headings, so the cell methods make sense only
 * while this drawing is in the grid, which shown() tells. The conflict report and the teacher flag
 * are kept between calls and must match what was drawn.
 */
#include "whole_school_view.h"

#include "absent_periods.h"
#include "datastore/window_utils/window_utils.h"
#include "engine/clashes.h"
#include "engine/engine.h"
#include "session/school.h"
#include "session/timetable_store.h"
#include "view_support.h"

namespace views {

namespace {
// Also serves as the mark of this view: shown() looks for this exact text in row 1, column 0.
const QString Corner = QStringLiteral("总  课\r\n\r\n程  表");
}

WholeSchoolView::WholeSchoolView(QWidget &window, platform::FlexGrid &grid) : window_(window), grid_(grid) {}

void WholeSchoolView::refreshConflicts()
{
    // The report is a snapshot. A later change to the timetable shows in it only after this method
    // or draw() has run again.
    session::School &school = session::school();
    conflicts_ = Module2::CheckConflicts(school.rules(), school.timetable());
}

void WholeSchoolView::draw(bool withTeachers)
{
    platform::FlexGrid &g = grid_;
    try {
        g.Clear();
        withTeachers_ = withTeachers;
        const int days = largestInTimetable(QStringLiteral("星期"));
        const int periods = largestInTimetable(QStringLiteral("节数"));
        const auto classRows = stored(session::timetableStore().classRows());
        const int classCount = int(classRows.size());
        g.setCols(days * periods + 2);
        g.setRows(classCount + 2);

        for (int d = 1; d <= days; ++d) {
            const QString dayLabel = weekdayLabel(d);
            for (int p = 1; p <= periods; ++p) {
                // Days follow each other in blocks of periods, after the two heading columns. With
                // 8 periods, day 2 period 3 stands in column 1 * 8 + 3 + 1 = 12.
                const int col = (d - 1) * periods + p + 1;
                g.setTextMatrix(0, col, dayLabel);
                g.setTextMatrix(1, col, QString::number(p));
            }
        }
        g.setMergeCells(1);
        // Each period's column carries its day label, so equal neighbours merge into one heading
        // while slotOf() can still read the day from any lesson column.
        g.setMergeRow(0, true);

        const datastore::Timetable &model = session::school().timetable();
        // Must come before the cells are filled, because colourLesson() takes its colours from
        // this report.
        refreshConflicts();
        for (int c = 0; c < classCount; ++c) {
            const int row = c + 2;
            const QString &cls = classRows[size_t(c)].cls, &grade = classRows[size_t(c)].grade;
            g.setTextMatrix(row, 0, grade);
            g.setTextMatrix(row, 1, cls);
            const int classId = model.classes().find(grade, cls);
            for (int d = 1; d <= days; ++d)
                for (int p = 1; p <= periods; ++p) {
                    const QString *value = model.Cell(classId, d, p);
                    // A period can have no entry at all or an entry that stands for a free cell;
                    // both stay without text.
                    const bool lesson = value && !datastore::isFreeCell(*value);
                    const int col = (d - 1) * periods + p + 1;
                    if (lesson) {
                        // A value is subject, teacher and status joined by underscores. Empty
                        // fields count, so "A__" still splits into three parts; "A_B" gives two
                        // and ends the drawing before the corner, widths and fixed rows are set.
                        const QStringList parts = value->split(QLatin1Char('_'));
                        if (parts.size() < 3)
                            throw ViewError(QStringLiteral("课表数据有误: ") + *value);
                        // The double line break is what subjectAt() cuts at, so both must use the
                        // same separator.
                        g.setTextMatrix(row, col, withTeachers ? parts[0] + CrLf + CrLf + parts[1] : parts[0]);
                        colourLesson(g, row, col, parts[2], conflicts_,
                                     datastore::Timetable::makeKey(grade, cls, d, p));
                    }
                    // Checked for free cells too, since a period the day lacks is marked whether
                    // or not a lesson stands in it.
                    if (periodAbsent(grade, d, p))
                        markAbsentPeriod(g, row, col, lesson);
                }
        }

        g.setTextMatrix(0, 0, Corner);
        g.setTextMatrix(1, 0, Corner);
        g.setTextMatrix(0, 1, QStringLiteral("星 期"));
        g.setTextMatrix(1, 1, QStringLiteral("节 次"));
        g.setMergeCells(1);
        // Merges the two corner cells into one, and likewise the neighbouring rows of one grade.
        g.setMergeCol(0, true);

        移动窗体::AutoFitColumns(&window_, &g, 0);
        g.setColAlignment(-1, platform::FlexGrid::AlignCenterCenter);
        g.setFixedRows(2);

        // Sets all rows at once, so the lower height of the period row has to follow it.
        g.setRowHeight(-1, withTeachers ? 720 : 480);
        g.setRowHeight(1, 300);
        // Column 0 keeps its fitted width, and so does the class column when teachers are not
        // shown.
        for (int col = withTeachers ? 1 : 2; col < g.Cols(); ++col)
            g.setColWidth(col, withTeachers ? 720 : 420);
        g.setWordWrap(!withTeachers);
    } catch (const ViewError &e) {
        showError(e.description());
    }
}

// The row count is tested first so that row 1 is read only when it exists.
bool WholeSchoolView::shown() const { return grid_.Rows() > 1 && grid_.TextMatrix(1, 0) == Corner; }

QString WholeSchoolView::subjectAt(int row, int col) const
{
    const QString shown = grid_.TextMatrix(row, col);
    // A cell without the separator, such as an empty one, comes back whole.
    return withTeachers_ ? shown.section(CrLf + CrLf, 0, 0) : shown;
}

Slot WholeSchoolView::slotOf(int col) const
{
    // Reads the headings instead of reversing the column formula, so the number of periods need
    // not be known here.
    return {Module2::WeekdayNumber(grid_.TextMatrix(0, col)), numberInCell(grid_, 1, col)};
}

platform::ColorRef WholeSchoolView::conflictColourAt(int row, int col) const
{
    const Slot slot = slotOf(col);
    return conflictColour(conflicts_, datastore::Timetable::makeKey(gradeOf(row), classOf(row), slot.day, slot.period));
}

platform::ColorRef WholeSchoolView::lessonColourAt(int row, int col) const
{
    // A conflict outranks the fixed-lesson green; 0 means that the report has no colour for this
    // lesson.
    if (const ColorRef colour = conflictColourAt(row, col))
        return colour;
    const Slot slot = slotOf(col);
    const QString value = session::school().timetable().Item(
        datastore::Timetable::makeKey(gradeOf(row), classOf(row), slot.day, slot.period));
    // Field 2 is the status. Unlike draw(), a value with fewer fields is no error here: section()
    // then gives an empty string.
    return value.section(QLatin1Char('_'), 2, 2) == FixedStatus ? FixedLessonGreen : WindowText;
}

int WholeSchoolView::columnOfSlot(int day, int period) const
{
    // Starts after the grade and class columns; -1 means that the slot is not in the drawn grid.
    for (int c = 2; c < grid_.Cols(); ++c)
        if (Module2::WeekdayNumber(grid_.TextMatrix(0, c)) == day && grid_.TextMatrix(1, c).toInt() == period)
            return c;
    return -1;
}

int WholeSchoolView::rowOfClass(const QString &grade, const QString &cls) const
{
    // Grade and class must both match, so equal class names in two grades stay apart.
    for (int r = 2; r < grid_.Rows(); ++r)
        if (grid_.TextMatrix(r, 0) == grade && grid_.TextMatrix(r, 1) == cls)
            return r;
    return -1;
}

platform::ColorRef WholeSchoolView::drawnBackgroundAt(int row, int col) const
{
    // Worked out from the slot, not read from the cell, whose present background may be a mark.
    const Slot slot = slotOf(col);
    return periodAbsent(gradeOf(row), slot.day, slot.period) ? AbsentGrey : White;
}

void WholeSchoolView::paintTeacherLessons(const QString &subject, const QString &teacher,
                                          const std::optional<QString> &exceptClass, platform::ColorRef background)
{
    for (const session::StoredLesson &l : stored(session::timetableStore().teacherWeek(teacher))) {
        if (l.subject != subject || (exceptClass && l.cls == *exceptClass))
            continue;
        const int row = rowOfClass(l.grade, l.cls);
        const int col = columnOfSlot(l.day, l.period);
        // Taking a mark away leaves a period the day lacks grey, as drawn.
        const bool absent = background == White && periodAbsent(l.grade, l.day, l.period);
        // The lessons come from the store, not from the grid, so one without a drawn row or column
        // is passed over.
        if (row >= 0 && col >= 0)
            setBack(grid_, row, col, absent ? AbsentGrey : background);
    }
}

} // namespace views
