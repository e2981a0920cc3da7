#pragma once
// What a click on a lesson of the timetable grid does. In the whole-school view it
// greys the clicked teacher's lessons of that subject; while adjusting there, and
// always in the class and teacher views, a first click picks a lesson and marks where
// it may go, and a second click swaps it (asking first when the swap breaks a rule)
// or lets it go. Swaps go through the timetable store, whose signal redraws the view.

#include "adjustment.h"
#include "lesson_marks.h"
#include "platform/grid/flex_grid.h"
#include "session/timetable_store.h"
#include "whole_school_view.h"

#include <optional>

namespace views {

// The cells of one class that a swap exchanges: one pair, or two for a double lesson
// moving with its partner.
using SwapExchanges = std::vector<session::TimetableStore::Exchange>;

class WholeSchoolView;
class PersonalView;
class SidePanel;

class AdjustmentController {
public:
    AdjustmentController(platform::FlexGrid &grid, WholeSchoolView &wholeSchool, PersonalView &personal,
                         const SidePanel &sidePanel);

    bool adjusting() const { return state_.adjusting(); }
    bool hasSelection() const { return state_.hasSelection(); }
    // The cell picked last, which stays after the selection ends.
    int pickedRow() const { return state_.row(); }
    int pickedCol() const { return state_.col(); }

    // Adjusting the whole-school view starts; a new view or its end lets the picked
    // lesson go.
    void start() { state_.start(); }
    void stop() { state_.stop(); }
    // The grid was drawn again: no pick, mark or highlight is on it any more.
    void viewRedrawn();

    // A click on the movable cell (row, col) of the view on show; the whole-school
    // view's side panel is already filled for it.
    void click(int row, int col);

private:
    // The whole-school view's swap targets of the picked lesson, and the swap.
    void MarkSwapTargets(int Row, int Col);
    void SwapAndClearMarks(int Row, const SwapExchanges &exchanges);
    // The class and teacher views' swap targets; false when the teacher view's class
    // choice was abandoned: nothing is selected.
    bool MarkPersonalSwapTargets(int Row, int Col);
    void SwapSelectedLessons(const SwapExchanges &exchanges);
    // What a swap of the class's lessons at the two times exchanges, once it may be
    // made: a swap the rules refuse, or one that moves a fixed, double or combined
    // lesson, asks first, naming the arranged lessons it moves; nothing when the user
    // says no. A double lesson that can move whole with its partner does so without a
    // question. The same judgement colours the targets, so a light-blue one never asks.
    std::optional<SwapExchanges> confirmSwap(const QString &grade, const QString &cls, Slot from, Slot to);

    void wholeSchoolClick(int row, int col);
    void personalClick(int row, int col);
    void highlightTeacherLessons(int row, int col);
    void clearRowMarks(int row, int selectedCol);
    void clearPersonalMarks();

    platform::FlexGrid &grid_;
    WholeSchoolView &wholeSchool_;
    PersonalView &personal_;
    const SidePanel &sidePanel_;
    Adjustment state_;
    LessonMarks marks_;
};

} // namespace views
