#pragma once
// Correcting one class's lessons by hand: which of its lessons to list (those of
// subjects placed more or less often than 科目课时 requires, and its free periods),
// the teacher that follows a chosen subject, and writing the rows back to 课表.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace views {

// The subjects of ManualEntryItems ("科目_1" placed too often, "科目_2" too rarely),
// each followed by one blank, and the drop-down list text "|科目|科目…".
struct ManualEntrySubjects {
    QString tooOften, tooRarely, comboList;
};
ManualEntrySubjects splitManualEntryItems(const QStringList &items);

// A listed lesson: 年级, 班级, 星期, 节数, 科目, 教师, 状态 as texts.
using LessonRow = QStringList;

// The class's rows of 课表 whose subject is placed a number of times other than its
// weekly periods in the class's grade, or that are free, in ID order. A subject
// without a 科目课时 row for the grade is never listed. Throws ViewError.
std::vector<LessonRow> lessonsToCorrect(const QString &cls);

// The teacher of the subject in the class from 教师课程, or nothing.
std::optional<QString> assignedTeacher(const QString &subject, const QString &cls);

// Whether every listed row's cell of 课表 still holds the subject, teacher and status
// it was listed with: a swap since then makes writing the list back undo it.
bool stillAsListed(const std::vector<LessonRow> &listed);

// Updates 科目, 教师 and 状态 (without the blanks around them) of each row's 课表
// row, found by 年级, 班级, 星期 and 节数, in one transaction. A row without a
// subject is stored free, without teacher or status. Throws ViewError, before writing anything, when a weekday or
// period is no whole number or a subject is put at a period its day does not have
// (每天课时), and when the write fails (课表 stays as it was). A row as it stands in
// `asListed` (the list as read, row for row) is left as it is, neither judged nor
// written: a lesson left outside the week by a cut of 每天课时 does not stop the others.
void saveLessonRows(const std::vector<LessonRow> &rows, const std::vector<LessonRow> &asListed = {});

} // namespace views
