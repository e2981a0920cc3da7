#pragma once
// What the adjustment of the timetable grid holds between two clicks: whether the
// whole-school view is being adjusted, and the cell of the lesson picked first, which
// the next click swaps with or lets go. The class and teacher views swap without the
// adjust mode but keep their picked cell here too.

namespace views {

class Adjustment {
public:
    bool adjusting() const { return adjusting_; }
    bool hasSelection() const { return selected_; }
    // The cell picked last; it stays after the selection ends, so that ending the
    // adjustment can make it current again.
    int row() const { return row_; }
    int col() const { return col_; }
    bool isPicked(int row, int col) const { return row == row_ && col == col_; }

    void start() { adjusting_ = true; }
    // A new view or the end of adjusting: nothing stays selected.
    void stop()
    {
        adjusting_ = false;
        selected_ = false;
    }
    // A first click picks its cell; the lesson is selected once its swap targets are
    // marked, and let go after a swap or a second click on it.
    void pick(int row, int col)
    {
        row_ = row;
        col_ = col;
    }
    void select() { selected_ = true; }
    void release() { selected_ = false; }

private:
    bool adjusting_ = false;
    bool selected_ = false;
    int row_ = 0, col_ = 0;
};

} // namespace views
