#pragma once
// The rules of a school: the rule tables of Database.db loaded once into maps with
// their indexes, never changed afterwards, and the lookups that say whether a lesson
// may stand in a slot. A lookup costs a few hash probes and never touches the
// database. Lookups that depend on where other lessons stand take the timetable.
//
// Loaders report a failure with the error description alone (title "出错啦") and
// stop; the rule set then holds what was read before the failure.

#include "rule_tables.h"
#include "timetable.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace datastore {

class Database;

class RuleSet {
public:
    // Loads every rule table in the order the scheduling run needs them. The rule
    // set numbers its classes in `classes` (the registry its timetables share).
    static std::shared_ptr<const RuleSet> Load(datastore::Database &db,
                                               std::shared_ptr<ClassRegistry> classes = std::make_shared<ClassRegistry>());

    // How many loader failures were shown while loading.
    int LoadFailures() const { return loadFailures_; }
    // The database the rules were read from (a scheduling run reads and writes there).
    datastore::Database &Database() const { return *db_; }
    ClassRegistry &Classes() const { return *classes_; }
    const std::shared_ptr<ClassRegistry> &SharedClasses() const { return classes_; }

    // The maps as loaded.
    const platform::OrderedDict<> &MaxPeriodsByGrade() const { return periods_.maxByGrade; }
    const platform::OrderedDict<> &PeriodsByDay() const { return periods_.periodsByDay; }
    const platform::OrderedDict<> &DayPartPeriods() const { return periods_.dayParts; }
    const platform::OrderedDict<> &SchoolDaysByGrade() const { return periods_.schoolDays; }
    const platform::OrderedDict<> &RemainingPeriods() const { return remaining_.map; }
    const platform::OrderedDict<> &FixedSubjects() const { return assignments_.fixed; }
    const platform::OrderedDict<> &TeacherAssignments() const { return assignments_.assignments; }
    const platform::OrderedDict<> &BlockedTimes() const { return blocked_.map; }
    const platform::OrderedDict<> &TeacherSpecificTimes() const { return unavailable_.map; }
    const platform::OrderedDict<> &TeacherExclusions() const { return exclusions_.map; }
    const platform::OrderedDict<> &CombinedClasses() const { return combined_.map; }

    // Half the morning plus half the afternoon periods of the first 每天课时 row.
    int DoubleSlotsPerDay() const { return periods_.doubleSlots; }
    // Kinds: 0 most periods of a day, 1 periods of the day, 2 morning, 3 afternoon,
    // 4 evening, 5 school days (7 for an unknown grade); 0 otherwise.
    int GetPeriodInfo(const QString &grade, int day, int kind) const { return periods_.periodInfo(grade, day, kind); }
    // Whether the grade's day has that period: 每天课时 gives each day its count, and a
    // day without a row has none. A lesson past it stands outside the week.
    bool DayHasPeriod(const QString &grade, int day, int period) const
    {
        return period >= 1 && period <= GetPeriodInfo(grade, day, 1);
    }
    // The weekly lessons of a class and subject as loaded (0 when unknown).
    int GetRemainingPeriods(const QString &grade, const QString &cls, const QString &subject) const
    {
        return remaining_.count(grade, cls, subject);
    }
    const rules::RemainingTable &RemainingTable() const { return remaining_; }

    bool IsSlotBlocked(const QString &grade, const QString &cls, const QString &subject, int day, int period) const;
    bool IsSlotBlocked(int classId, const QString &subject, int day, int period) const
    {
        return blocked_.blocked(classId, subject, day, period);
    }
    // Nobody (a lesson without a teacher) is never unavailable.
    bool IsTeacherUnavailable(const QString &teacher, int day, int period) const
    {
        return !isNobody(teacher) && unavailable_.unavailable(teacher, day, period);
    }
    // Whether an exclusion partner of the teacher teaches in the slot.
    bool ViolatesTeacherExclusion(const Timetable &grid, const QString &teacher, int day, int period) const;
    // True when the teacher may not teach the subject at that weekday and period.
    bool IsTeacherBusy(const Timetable &grid, const QString &subject, const QString &teacher, int day,
                       int period) const;
    // The same test for a week people have worked on: a lesson the teacher or an
    // exclusion partner holds at that time in a class of no 教师课程 row of theirs
    // (typed in by hand) counts too. Nobody (a lesson without a teacher) is never busy.
    // For the windows; the run places only what 教师课程 says.
    bool IsTeacherBusyInWeek(const Timetable &grid, const QString &subject, const QString &teacher, int day,
                             int period) const;
    // Whether an exclusion partner of the teacher holds a lesson in the slot, in any
    // class, typed in by hand too.
    bool ViolatesTeacherExclusionInWeek(const Timetable &grid, const QString &teacher, int day, int period) const;

    // The class list of the combined-class row naming the class, or the single
    // element "NULL"; the pointer form gives nullptr instead.
    QStringList GetCombinedClasses(const QString &grade, const QString &subject, const QString &cls) const;
    const QStringList *CombinedClassesOf(const QString &grade, const QString &subject, const QString &cls) const
    {
        return combined_.find(grade, subject, cls);
    }
    // Whether two lessons at one time are one combined lesson, whatever status the
    // timetable gives them: the same subject and teacher (somebody) in two classes of
    // one grade that a 合班科目 row of the subject names both (two rows may share
    // classes).
    bool OneCombinedLesson(const ClassRef &a, const QString &lessonA, const ClassRef &b, const QString &lessonB) const;
    // Whether the lesson of the class at that time is one combined lesson with the
    // lesson of another class there.
    bool SharesCombinedLesson(const Timetable &grid, int classId, int day, int period) const;

    // The teacher's classes in the subject, in the order base, base_1, … of
    // TeacherAssignments; nullptr when the teacher has none.
    const std::vector<datastore::ClassRef> *TeacherClasses(const QString &teacher, const QString &subject) const;
    // Every class the teacher teaches, in TeacherAssignments order (a class taught in
    // several subjects comes several times); nullptr when none.
    const std::vector<datastore::ClassRef> *ClassesOfTeacher(const QString &teacher) const;
    const std::vector<rules::SubjectCount> &SubjectsOfGrade(const QString &grade) const;

private:
    RuleSet() = default;

    datastore::Database *db_ = nullptr;
    std::shared_ptr<ClassRegistry> classes_;
    int loadFailures_ = 0;
    rules::PeriodTables periods_;
    rules::RemainingTable remaining_;
    rules::AssignmentTables assignments_;
    rules::BlockedTable blocked_;
    rules::UnavailableTable unavailable_;
    rules::ExclusionTable exclusions_;
    rules::CombinedTable combined_;
};

} // namespace datastore
