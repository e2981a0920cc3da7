#pragma once
// The rule tables of a RuleSet, one per table of Database.db: the map that records
// what was loaded (insertion-ordered, with the keys and values the lookups were
// always described in) and the index that answers a lookup in a few hash probes.

#include "class_registry.h"
#include "open_range.h"
#include "platform/ordered_dict.h"

#include <QHash>
#include <QStringList>
#include <vector>

namespace ruleload {
class Loader;
}

namespace rules {

// Periods per day, parts of the day and school days of every grade (每天课时).
struct PeriodTables {
    struct DayInfo {
        int periods = 0;
        bool hasPeriods = false;
        int parts[3] = {0, 0, 0}; // morning, afternoon, evening
        bool hasParts = false;
    };
    struct GradeInfo {
        int maxPeriods = 0;
        bool hasMax = false;
        int schoolDays = 7;
        QHash<int, DayInfo> days;
    };

    platform::OrderedDict<> maxByGrade, periodsByDay, dayParts, schoolDays;
    int doubleSlots = 0;
    QHash<QString, GradeInfo> index;

    void load(ruleload::Loader &loader);
    int periodInfo(const QString &grade, int day, int kind) const;
};

// The remaining-periods entry of a class and subject.
struct Remaining {
    int count = 0;
    int doubles = 0; // 0 also when the stored part is not a number
    int required = 0; // the weekly count as loaded, before any lesson was placed
};

// Subjects named by the remaining-periods keys of a grade, each with the number of
// keys that name it, in the order the subjects first occur.
struct SubjectCount {
    QString subject;
    int keys = 0;
};

// Weekly lessons of every class and subject (科目课时 × 教师课程): "grade_class_subject"
// → "count_doubles_main". A scheduling run counts down its own copy.
struct RemainingTable {
    platform::OrderedDict<> map;
    QHash<QString, Remaining> index;
    QHash<QString, std::vector<SubjectCount>> subjectsByGrade;

    void load(ruleload::Loader &loader);
    const Remaining *find(const QString &grade, const QString &cls, const QString &subject) const;
    int count(const QString &grade, const QString &cls, const QString &subject) const;
    bool decrement(const QString &grade, const QString &cls, const QString &subject, int amount);
};

// Fixed lessons (固定科目) and teaching assignments (教师课程).
struct AssignmentTables {
    platform::OrderedDict<> fixed;
    platform::OrderedDict<> assignments;
    // teacher → subject → classes, and teacher → classes of every subject, both in map order.
    QHash<QString, QHash<QString, std::vector<datastore::ClassRef>>> bySubject;
    QHash<QString, std::vector<datastore::ClassRef>> byTeacher;

    void loadFixed(ruleload::Loader &loader);
    void loadAssignments(ruleload::Loader &loader, datastore::ClassRegistry &classes);
};

// Blocked times (固定不安排).
struct BlockedTable {
    struct Rect {
        int dayFrom, dayTo, periodFrom, periodTo;
    };
    platform::OrderedDict<> map;
    std::vector<QHash<QString, std::vector<Rect>>> byClass; // class number → subject → rectangles

    void load(ruleload::Loader &loader, datastore::ClassRegistry &classes);
    bool blocked(int classId, const QString &subject, int day, int period) const;
};

// Teacher-unavailable times (教师特定安排).
struct UnavailableTable {
    platform::OrderedDict<> map;
    QHash<QString, std::vector<OpenRange>> byTeacher;

    void load(ruleload::Loader &loader);
    bool unavailable(const QString &teacher, int day, int period) const;
};

// Teacher exclusions (教师互斥), each row stored under both teachers.
struct ExclusionTable {
    struct Exclusion {
        QString partner;
        OpenRange range;
    };
    platform::OrderedDict<> map;
    QHash<QString, std::vector<Exclusion>> byTeacher;

    void load(ruleload::Loader &loader);
};

// Combined classes (合班科目).
struct CombinedTable {
    platform::OrderedDict<> map;
    QHash<QString, std::vector<QStringList>> byGradeSubject; // grade_subject → class lists in key order

    void load(ruleload::Loader &loader);
    const QStringList *find(const QString &grade, const QString &subject, const QString &cls) const;
    // The class lists of the grade and subject, in key order (none when it has no row).
    const std::vector<QStringList> &rowsOf(const QString &grade, const QString &subject) const;
};

} // namespace rules
