#pragma once
// The names a school has: subject groups and combined-class lists are read against
// its subjects and classes, so that a name holding "." or "/" stays one name, and
// every rule row is judged against its grades, classes, subjects, groups and teachers,
// and against what the school teaches: which class is taught which subject, in which
// grades a teacher teaches, and each grade's weekly count of a subject.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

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

    void addTeaching(const QString &grade, const QString &cls, const QString &subject, const QString &teacher);
    void addWeekly(const QString &grade, const QString &subject, const QString &lessons);
    // Whether 教师课程 has the class taught the subject.
    bool teaches(const QString &grade, const QString &cls, const QString &subject) const
    {
        return taught_.contains(classSubject(grade, cls, subject));
    }
    static QString gradeSubject(const QString &grade, const QString &subject) { return grade + QChar(0x1f) + subject; }
    // Without teaching rows there is nothing to judge rule rows against.
    bool knowsSchool() const { return !classesOfGrade.isEmpty(); }

    // The tables the names come from.
    enum Source : unsigned { SubjectHours = 1, Assignments = 2, AllSources = SubjectHours | Assignments };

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
};

} // namespace catalogue
