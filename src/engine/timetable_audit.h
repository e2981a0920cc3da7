#pragma once
// The audit of a timetable against the rule rows it must honour, kept apart from the
// run's own count of lessons still to place: it reads the rule tables and the lessons
// as they stand and judges each 固定科目 and 合班科目 row, each class's weekly count per
// subject and each 固定科目 or 合班课 mark. The run corrects the marks of its timetable
// before saving it, then audits 课表 as stored for its completion text.

#include "lesson_balance.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace datastore {
class Database;
class Timetable;
} // namespace datastore

namespace engine {

struct AuditedLesson {
    QString grade, cls;
    int day = 0, period = 0;
    QString subject, teacher, status;
};

// The rule tables the audit judges by, read once with SQL of its own.
class AuditRules {
public:
    // False when a table could not be read (the data store has said why).
    bool read(datastore::Database &db);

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
    struct Weekly {
        QString grade, cls, subject;
        int lessons = 0;
    };

    std::vector<FixedRow> fixed;
    std::vector<CombinedRow> combined;
    std::vector<Weekly> weekly;         // every class of 教师课程 × its grade's 科目课时 rows
    QStringList classesWithoutWeekly;   // classes of 教师课程 whose grade 科目课时 does not hold
    // The first teacher of each class and subject in 教师课程, by grade, class and subject.
    const QHash<QString, QString> &teacherOf() const { return teacherOf_; }

private:
    QHash<QString, QString> teacherOf_;
};

struct AuditFindings {
    QStringList rowsNotHonoured;     // one line per row (equal 合班科目 rows together): table, row, 编号, why
    std::vector<LessonGap> gaps;     // classes and subjects off their weekly count
    QStringList classesWithoutWeekly; // display names
    QStringList untrueMarks;         // cells marked 固定科目 or 合班课 where that is not so
    bool clean() const
    {
        return rowsNotHonoured.isEmpty() && gaps.empty() && classesWithoutWeekly.isEmpty() && untrueMarks.isEmpty();
    }
};

// The lessons of 课表 as stored (free cells left out); false when it cannot be read.
bool readStoredLessons(datastore::Database &db, std::vector<AuditedLesson> &out);
// The lessons of a timetable in memory.
std::vector<AuditedLesson> lessonsOf(const datastore::Timetable &grid);

AuditFindings auditLessons(const AuditRules &rules, const std::vector<AuditedLesson> &lessons);

// Takes 固定科目 and 合班课 off the lessons of `grid` that are not so: a fixed lesson
// moved off its row's period, a combined lesson standing apart from its row's other
// classes. A moved fixed lesson that still stands together as a combined lesson keeps
// that mark. Returns how many marks changed.
int correctMarks(const AuditRules &rules, datastore::Timetable &grid);

} // namespace engine
