#include "adjustment_controller.h"

#include "personal_view.h"
#include "platform/dialogs.h"
#include "side_panel.h"
#include "view_support.h"
#include "whole_school_view.h"

namespace views {

AdjustmentController::AdjustmentController(platform::FlexGrid &grid, WholeSchoolView &wholeSchool,
                                           PersonalView &personal, const SidePanel &sidePanel)
    : grid_(grid), wholeSchool_(wholeSchool), personal_(personal), sidePanel_(sidePanel)
{
}

void AdjustmentController::click(int row, int col)
{
    if (personal_.shown())
        personalClick(row, col);
    else if (state_.adjusting())
        wholeSchoolClick(row, col);
    else
        highlightTeacherLessons(row, col);
}

void AdjustmentController::highlightTeacherLessons(int row, int col)
{
    if (marks_.isHighlighted(row, col))
        return;
    const MarkedLesson &marked = marks_.lesson();
    if (!marked.subject.isEmpty())
        wholeSchool_.paintTeacherLessons(marked.subject, marked.teacher, std::nullopt, White);
    const MarkedLesson clicked = sidePanel_.lesson();
    // A free period is no lesson: nothing to highlight.
    if (!clicked.subject.isEmpty() || !clicked.teacher.isEmpty())
        wholeSchool_.paintTeacherLessons(clicked.subject, clicked.teacher, std::nullopt, SameTeacherGrey);
    // The colouring moves the grid's current cell, and the mark keeps where it ended:
    // a second click on the same lesson, or one after a redraw, colours again.
    marks_.highlight(grid_.Row(), grid_.Col(), clicked);
}

void AdjustmentController::wholeSchoolClick(int row, int col)
{
    platform::FlexGrid &g = grid_;
    if (!state_.hasSelection()) {
        // The grey of a teacher highlighted before adjusting goes, so that the grey
        // marks one teacher only: the picked lesson's.
        const MarkedLesson &previous = marks_.lesson();
        if (!previous.subject.isEmpty())
            wholeSchool_.paintTeacherLessons(previous.subject, previous.teacher, std::nullopt, White);
        state_.pick(row, col);
        setBack(g, row, col, Highlight);
        marks_.mark(sidePanel_.lesson());
        MarkSwapTargets(row, col);
        state_.select();
        return;
    }
    if (row != state_.row())
        return;
    if (col == state_.col()) {
        state_.release();
        clearRowMarks(state_.row(), state_.col());
        const MarkedLesson clicked = sidePanel_.lesson();
        wholeSchool_.paintTeacherLessons(clicked.subject, clicked.teacher, clicked.cls, White);
        return;
    }
    std::optional<SwapExchanges> exchanges;
    try {
        const QString grade = wholeSchool_.gradeOf(row), cls = wholeSchool_.classOf(row);
        exchanges = confirmSwap(grade, cls, wholeSchool_.slotOf(state_.col()), wholeSchool_.slotOf(col));
        if (!exchanges)
            return;
    } catch (const ViewError &e) {
        showError(e.description());
        return;
    }
    SwapAndClearMarks(row, *exchanges);
    state_.release();
}

void AdjustmentController::personalClick(int row, int col)
{
    platform::FlexGrid &g = grid_;
    if (row < 1 || col < 1)
        return;
    if (!state_.hasSelection()) {
        state_.pick(row, col);
        if (g.TextMatrix(row, col).isEmpty())
            return;
        setBack(g, row, col, Highlight);
        if (MarkPersonalSwapTargets(row, col)) {
            state_.select();
        } else {
            // No class was chosen for the lesson: a later click must not swap the
            // lessons of whatever class was chosen before.
            setBack(g, row, col, personal_.drawnBackgroundAt(row, col));
        }
        return;
    }
    if (state_.isPicked(row, col)) {
        state_.release();
        clearPersonalMarks();
        setBack(g, state_.row(), state_.col(), personal_.drawnBackgroundAt(state_.row(), state_.col()));
        return;
    }
    std::optional<SwapExchanges> exchanges;
    try {
        const Slot from{personal_.dayOf(state_.col()), personal_.periodOf(state_.row())};
        const Slot to{personal_.dayOf(col), personal_.periodOf(row)};
        exchanges = confirmSwap(personal_.grade(), personal_.cls(), from, to);
        if (!exchanges)
            return;
    } catch (const ViewError &e) {
        showError(e.description());
        return;
    }
    SwapSelectedLessons(*exchanges);
    state_.release();
}

// The marks of a pick go; every lesson of the row shows the colour of the conflict
// report again.
void AdjustmentController::clearRowMarks(int row, int selectedCol)
{
    platform::FlexGrid &g = grid_;
    for (int c = 2; c < g.Cols(); ++c) {
        const ColorRef fore = foreAt(g, row, c);
        if (fore == TargetBlue || fore == RefusedViolet)
            g.setCellForeColor(wholeSchool_.lessonColourAt(row, c));
        if (g.CellBackColor() == SameTeacherGrey)
            g.setCellBackColor(wholeSchool_.drawnBackgroundAt(row, c));
    }
    setBack(g, row, selectedCol, wholeSchool_.drawnBackgroundAt(row, selectedCol));
}

void AdjustmentController::viewRedrawn()
{
    state_.release();
    marks_ = LessonMarks();
}

void AdjustmentController::clearPersonalMarks()
{
    platform::FlexGrid &g = grid_;
    for (int r = 1; r < g.Rows(); ++r)
        for (int c = 1; c < g.Cols(); ++c) {
            const ColorRef back = backAt(g, r, c);
            if (back == RefusedViolet || back == TargetBlue)
                g.setCellBackColor(personal_.drawnBackgroundAt(r, c));
        }
}

} // namespace views
