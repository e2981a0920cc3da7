#pragma once
// The audit of a timetable against the rule rows it must honour, kept apart from the
// run's own count of lessons still to place: it reads the 固定科目 and 合班科目 rows and
// the lessons as they stand and judges each row, each class's weekly count per subject
// and each 固定科目 or 合班课 mark. The run corrects the marks of its timetable before
// saving it, then audits 课表 as stored for its completion text.

#include "lesson_balance.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace datastore {
class Database;
class RuleSet;
class Timetable;
} // namespace datastore

namespace engine {

struct AuditedLesson {
    QString grade, cls;
    int day = 0, period = 0;
    QString subject, teacher, status;
};

// The rule rows the audit judges by, read with SQL of its own; the weekly counts are
// the rule set's (科目课时 for every class of 教师课程).
class AuditRules {
public:
    // False when a table could not be read (the data store has said why).
    bool read(datastore::Database &db, const datastore::RuleSet &rules);

    struct FixedRow {
        QString place; // "第 3 行（编号 7）"
        QString grade, cls, subject;
        int day = 0, period = 0;
        std::vector<std::pair<QString, QString>> targets; // (grade, class) whose lesson stands there
    };
    struct CombinedRow {
        QString place;
        QString grade, subject, teacher;
        QStringList members; // the listed classes of the grade taught the subject, in list order
    };

    std::vector<FixedRow> fixed;
    std::vector<CombinedRow> combined;
    // The classes of 教师课程 whose grade 科目课时 does not hold, one entry a grade.
    QStringList classesWithoutWeekly;
    const datastore::RuleSet *weekly = nullptr;
    // The first teacher of each class and subject of the rows, by grade, class and subject.
    QHash<QString, QString> teacherOf;
};

// 课表 as stored: the lessons the rows and the marks concern, and how many lessons
// each class has of each subject ("grade_class_subject" → lessons).
struct StoredTimetable {
    std::vector<AuditedLesson> lessons;
    QHash<QString, int> placed;
};
// False when 课表 cannot be read.
bool readStoredTimetable(datastore::Database &db, StoredTimetable &out);

struct AuditFindings {
    QStringList rowsNotHonoured;      // one line per row (equal 合班科目 rows together): table, row, 编号, why
    std::vector<LessonGap> gaps;      // classes and subjects off their weekly count
    QStringList classesWithoutWeekly; // one entry a grade
    QStringList untrueMarks;          // cells marked 固定科目 or 合班课 where that is not so
};

AuditFindings auditTimetable(datastore::Database &db, const AuditRules &rules, const StoredTimetable &stored);

// Takes 固定科目 and 合班课 off the lessons of `grid` that are not so: a fixed lesson
// moved off its row's period, a combined lesson standing apart from its row's other
// classes. A moved fixed lesson that still stands together as a combined lesson gets
// that mark. Returns how many marks changed.
int correctMarks(const AuditRules &rules, datastore::Timetable &grid);

} // namespace engine
