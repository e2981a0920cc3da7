#pragma once
// The subjects and classes a school has: subject groups and combined-class lists are
// read against them, so that a name holding "." or "/" stays one name.

#include <QSet>
#include <QString>

namespace platform {
class Recordset;
}

namespace catalogue {

struct KnownNames {
    QSet<QString> subjects; // of 科目课时 and 教师课程
    QSet<QString> classes;  // of 教师课程

    // The tables the names come from.
    enum Source : unsigned { SubjectHours = 1, Assignments = 2, AllSources = SubjectHours | Assignments };

    // The query of Database.db whose rows fromRows reads.
    static QString query(unsigned sources = AllSources);
    static KnownNames fromRows(const platform::Recordset &rows);
    // From the Database.db file at `path` (empty when it cannot be read).
    static KnownNames fromDatabase(const QString &path, unsigned sources = AllSources);
};

} // namespace catalogue
