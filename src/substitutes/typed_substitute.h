#pragma once
// Names typed into E代课, read as every typed name is: the absent teacher of the
// teacher box, and a 代课人 typed by hand instead of picked from the row's list. Each
// must be a teacher of the school (教师课程); a 代课人 then takes the row's own class
// and subject. Blanks alone are no name: a lesson so left has no cover.

#include <QString>
#include <QStringList>

namespace substitutes {

class LessonPlan;

// Why the text of the teacher box names no absent teacher to store a leave for: it is
// empty or blank, holds a character no name may hold, or names no teacher of 教师课程.
// Names what the box holds; empty when the name is a teacher of the school.
QString absentTeacherRefusal(const QString &boxText);

// Fills the substitute columns of grid row `r` for the typed name, read as every typed
// name is (blanks around it dropped), counting the teacher's lessons on the row's date
// in `plan`; a text of blanks empties them. Returns the refusal, naming the cell and
// the value, and leaves the row as it was; empty when the text was taken.
QString takeTypedSubstitute(QStringList &row, int r, const QString &text, const LessonPlan &plan);

} // namespace substitutes
