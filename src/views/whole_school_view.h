#pragma once
// The whole-school timetable: every class in one row, every weekday and period in one
// column, drawn from the school's timetable and coloured by the conflict report, which
// this view computes on each drawing and the class and teacher views colour by too.

#include "platform/grid/flex_grid.h"
#include "platform/ordered_dict.h"

#include <QString>
#include <optional>

class QWidget;

namespace views {

struct Slot {
    int day = 0, period = 0;
};

class WholeSchoolView {
public:
    // The window is the one whose width the columns fit.
    WholeSchoolView(QWidget &window, platform::FlexGrid &grid);

    // Builds the grid from scratch, with the teacher under each subject or without.
    // A broken timetable row ends the drawing with the error box.
    void draw(bool withTeachers);
    // Whether the grid holds this view's drawing (and not a class or teacher week).
    bool shown() const;
    // Computes the conflict report again without drawing, for the class and teacher views.
    void refreshConflicts();
    const platform::OrderedDict<> &conflicts() const { return conflicts_; }

    // What a cell of the drawn grid stands for.
    QString gradeOf(int row) const { return grid_.TextMatrix(row, 0); }
    QString classOf(int row) const { return grid_.TextMatrix(row, 1); }
    // The subject shown in a cell, without the teacher's name under it.
    QString subjectAt(int row, int col) const;
    // Throws ViewError when the column is not a weekday and period.
    Slot slotOf(int col) const;

    // The conflict report's colour of a drawn lesson (0 for none), and the text colour
    // the drawing gave it: that colour, the fixed-lesson green or the window text.
    platform::ColorRef conflictColourAt(int row, int col) const;
    platform::ColorRef lessonColourAt(int row, int col) const;

    // The background the drawing gave a cell: grey at a period its day lacks, else
    // white. Marks taken away leave it so.
    platform::ColorRef drawnBackgroundAt(int row, int col) const;

    // Sets the background of a teacher's lessons of a subject, in every class or in
    // every class but one.
    void paintTeacherLessons(const QString &subject, const QString &teacher,
                             const std::optional<QString> &exceptClass, platform::ColorRef background);

private:
    int rowOfClass(const QString &grade, const QString &cls) const;
    int columnOfSlot(int day, int period) const;

    QWidget &window_;
    platform::FlexGrid &grid_;
    platform::OrderedDict<> conflicts_;
    bool withTeachers_ = false;
};

} // namespace views
