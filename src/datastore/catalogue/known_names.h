#pragma once
// The names a school has: subject groups and combined-class lists are read against
// its subjects and classes, so that a name holding "." or "/" stays one name, and
// every rule row is judged against its grades, classes, subjects, groups and teachers,
// and against what the school teaches: which class is taught which subject by whom,
// in which grades a teacher teaches, each grade's weekly count of a subject, and the
// rows of the other rule tables that a row can contradict.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace platform {
class Recordset;
}

namespace catalogue {

struct KnownNames {
    QSet<QString> subjects; // of 科目课时 and 教师课程
    QSet<QString> classes;  // of 教师课程
    // What rule rows name, all of 教师课程 and 组合科目.
    QHash<QString, QSet<QString>> classesOfGrade;
    QSet<QString> teachers;
    QHash<QString, QStringList> groups; // 组合名称: the 科目 cell of each of its rows
    QHash<QString, QSet<QString>> gradesOfTeacher;
    QHash<QString, int> weeklyLessons; // of 科目课时, by gradeSubject(); the first row with a count
    QHash<QString, int> weeklyDoubles; // of 科目课时, by gradeSubject(); the first row with a count
    QSet<QString> dayGrades;           // the grades of 每天课时
    QSet<QString> hoursGrades;         // the grades of 科目课时

    // Rows of the other rule tables that a row is judged beside, cells as stored.
    struct FixedRow {
        QString grade, cls, subject;
        int day = 0, period = 0;
    };
    std::vector<FixedRow> fixedRows; // 固定科目 rows whose weekday and period are whole numbers
    struct CombinedRow {
        QString grade, subject, classes;
    };
    std::vector<CombinedRow> combinedRows; // 合班科目, in table order
    struct ExclusionRow {
        QString one, other;
        int dayFrom = 1, dayTo = 7, periodFrom = 1, periodTo = 99; // an empty bound leaves its end open
    };
    std::vector<ExclusionRow> exclusions; // 教师互斥

    void addTeaching(const QString &grade, const QString &cls, const QString &subject, const QString &teacher);
    void addWeekly(const QString &grade, const QString &subject, const QString &lessons, const QString &doubles = {});
    void addFixed(const QString &grade, const QString &cls, const QString &day, const QString &period,
                  const QString &subject);
    void addExclusion(const QStringList &cells); // 教师1, 教师2, 星期几, 至星期几, 第几节, 至几节
    // Whether 教师课程 has the class taught the subject.
    bool teaches(const QString &grade, const QString &cls, const QString &subject) const
    {
        return taught_.contains(classSubject(grade, cls, subject));
    }
    // Whether the class has lessons of the subject to place: taught it, and a weekly count above 0.
    bool hasLessons(const QString &grade, const QString &cls, const QString &subject) const
    {
        return teaches(grade, cls, subject) && weeklyLessons.value(gradeSubject(grade, subject)) > 0;
    }
    // The teacher of the first 教师课程 row of the class and subject, as the run takes it.
    QString teacherOf(const QString &grade, const QString &cls, const QString &subject) const
    {
        return teacherOf_.value(classSubject(grade, cls, subject));
    }
    // The grades in which the teacher has lessons to place.
    QSet<QString> lessonGradesOf(const QString &teacher) const;
    static QString gradeSubject(const QString &grade, const QString &subject) { return grade + QChar(0x1f) + subject; }
    // Without teaching rows there is nothing to judge rule rows against.
    bool knowsSchool() const { return !classesOfGrade.isEmpty(); }

    // The tables the names come from; 组合科目 and 教师互斥 always.
    enum Source : unsigned {
        SubjectHours = 1,
        Assignments = 2,
        DayHours = 4,
        FixedLessons = 8,
        CombinedLessons = 16,
        AllSources = 31
    };
    // The tables whose rows are judged in the same pass as the table at hand: a
    // contradiction between the two is named once, on their side.
    unsigned judgedAlongside = 0;

    // The query of Database.db whose rows fromRows reads.
    static QString query(unsigned sources = AllSources);
    static KnownNames fromRows(const platform::Recordset &rows);
    // From the Database.db file at `path` (empty when it cannot be read).
    static KnownNames fromDatabase(const QString &path, unsigned sources = AllSources);

private:
    static QString classSubject(const QString &grade, const QString &cls, const QString &subject)
    {
        return grade + QChar(0x1f) + cls + QChar(0x1f) + subject;
    }
    QSet<QString> taught_;
    QHash<QString, QString> teacherOf_;
    QHash<QString, QSet<QString>> gradeSubjectsOfTeacher_;
};

} // namespace catalogue
