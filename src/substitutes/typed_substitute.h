#pragma once
// A 代课人 typed by hand instead of picked from the row's list: it must be a teacher of
// the school (教师课程), who then takes the row's own class and subject.

#include <QString>
#include <QStringList>

namespace substitutes {

class LessonPlan;

// Fills the substitute columns of grid row `r` for the typed name (blanks around it
// dropped), counting the teacher's lessons on the row's date in `plan`. Returns the
// refusal, naming the cell and the value, and leaves the row as it was; empty when
// the name was taken.
QString takeTypedSubstitute(QStringList &row, int r, const QString &typed, const LessonPlan &plan);

} // namespace substitutes
