#pragma once
// The class or the teacher timetable: one row per period, one column per weekday, read
// from 课表 and coloured by the whole-school view's conflict report. It keeps which of
// the two is on show, and the grade and class whose lessons a swap there moves (the
// shown class, or in the teacher view the class of the lesson clicked).

#include "platform/grid/flex_grid.h"

#include <QString>

class QWidget;

namespace views {

class WholeSchoolView;

class PersonalView {
public:
    PersonalView(QWidget &window, platform::FlexGrid &grid, const WholeSchoolView &colours);

    bool shown() const { return shown_; }
    bool showsClass() const { return showsClass_; }
    const QString &grade() const { return grade_; }
    const QString &cls() const { return cls_; }
    // The class or teacher drawn last.
    const QString &drawnName() const { return drawnName_; }

    // The grid is cleared for a class (true) or a teacher view; drawing follows.
    void show(bool classView);
    // Another view on show.
    void hide()
    {
        shown_ = false;
        showsClass_ = false;
    }
    // The class whose lessons the next swap moves.
    void setClass(const QString &grade, const QString &cls)
    {
        grade_ = grade;
        cls_ = cls;
    }

    // Draw the week of a class (with its teachers or without) or of a teacher (with
    // subjects or without). A failure shows its box and leaves the grid as far as drawn.
    void drawClass(const QString &cls, bool withTeachers);
    void drawTeacher(const QString &teacher, bool withSubjects);
    // Draws the class or teacher on show again, as it was drawn: the lists may hold
    // another name by now. False, drawing nothing, when 课表 no longer has them.
    bool redraw();

    // What a cell of the drawn week stands for; throws ViewError on a header that is
    // not a weekday or period.
    int dayOf(int col) const;
    int periodOf(int row) const;
    // The background the drawing gave a cell: grey at a period the day of its class
    // lacks, else white. Marks taken away leave it so.
    platform::ColorRef drawnBackgroundAt(int row, int col) const;

private:
    QWidget &window_;
    platform::FlexGrid &grid_;
    const WholeSchoolView &colours_;
    bool shown_ = false;
    bool showsClass_ = false;
    QString grade_, cls_;
    QString drawnName_; // the class or teacher drawn last
    bool drawnWithNames_ = false;
};

} // namespace views
