#pragma once
// What the class or teacher view of the timetable grid keeps while it is on show:
// which of the two it is, and the grade and class whose lessons a swap there moves
// (the shown class, or in the teacher view the class of the lesson clicked).

#include <QString>

namespace views {

class PersonalView {
public:
    bool shown() const { return shown_; }
    bool showsClass() const { return showsClass_; }
    const QString &grade() const { return grade_; }
    const QString &cls() const { return cls_; }

    void show(bool classView)
    {
        shown_ = true;
        showsClass_ = classView;
    }
    // Another view on show.
    void hide()
    {
        shown_ = false;
        showsClass_ = false;
    }
    void setGrade(const QString &grade) { grade_ = grade; }
    void setClass(const QString &grade, const QString &cls)
    {
        grade_ = grade;
        cls_ = cls;
    }

private:
    bool shown_ = false;
    bool showsClass_ = false;
    QString grade_, cls_;
};

} // namespace views
