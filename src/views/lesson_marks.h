#pragma once
// The lesson marked last in the whole-school grid, by a highlight of a teacher's
// lessons or by a first adjusting click: the next mark takes its colours away first.

#include <QString>
#include <utility>

namespace views {

struct MarkedLesson {
    QString subject, teacher, cls;
};

class LessonMarks {
public:
    const MarkedLesson &lesson() const { return lesson_; }
    bool isHighlighted(int row, int col) const { return row == row_ && col == col_; }

    void mark(MarkedLesson lesson) { lesson_ = std::move(lesson); }
    void highlight(int row, int col, MarkedLesson lesson)
    {
        row_ = row;
        col_ = col;
        lesson_ = std::move(lesson);
    }

private:
    MarkedLesson lesson_;
    int row_ = 0, col_ = 0;
};

} // namespace views
