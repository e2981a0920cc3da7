#pragma once
// The one way the windows read and write the stored timetable (课表). A free cell is
// stored with an empty subject and teacher: it is no lesson, no teacher and no subject,
// so no read here returns it, but the cells to correct by hand. A swap writes 课表 and the in-memory timetable together,
// or neither, and tells every open view through changed().
//
// Reads return std::nullopt when the database could not be read (the data store has
// already shown why).

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace catalogue {
struct SubjectOrder;
}

namespace session {

struct StoredLesson {
    QString grade, cls;
    int day = 0, period = 0;
    QString subject, teacher, status;
};

// A teacher's lessons at one time: one class, or every class of a combined lesson
// (or of a clash), in the order of 课表.
struct LessonsAtTime {
    int day = 0, period = 0;
    std::vector<StoredLesson> lessons;
    // The classes, each once, joined by `separator`.
    QString classes(const QString &separator) const;
    // Whether every lesson is of one subject.
    bool oneSubject() const;
};
// The lessons of a week grouped by time, the times in the order of their first lesson.
std::vector<LessonsAtTime> groupedByTime(const std::vector<StoredLesson> &week);

struct ClassRow {
    QString grade, cls;
};

// A teacher with the smallest 科目顺序 number of the subjects taught (null when none
// of them has one), for the workload lists.
struct TeacherOrder {
    QString teacher;
    QVariant smallestOrder;
    QString orderSubject; // the subject of that number, when the numbers were given
};

class School;

class TimetableStore : public QObject {
    Q_OBJECT
public:
    // The store of a school: its database and its timetable in memory.
    explicit TimetableStore(School &school) : school_(school) {}

    enum class TeacherListOrder { ByName, FirstLesson };

    // Every class of 课表 with its grade, in name order.
    std::optional<std::vector<ClassRow>> classRows() const;
    std::optional<QStringList> classes() const;
    std::optional<QStringList> subjects() const;
    std::optional<QStringList> teachers(TeacherListOrder order = TeacherListOrder::ByName) const;
    // Teachers ordered by the smallest order number of their subjects, then by their
    // first class and name.
    // The number of a subject is that of its first row of 科目顺序.
    std::optional<std::vector<TeacherOrder>> teachersBySubjectOrder() const;
    // The same by the numbers of `order`, each teacher with the subject of its number.
    std::optional<std::vector<TeacherOrder>> teachersBySubjectOrder(const catalogue::SubjectOrder &order) const;
    // The teachers of a subject, by the smallest class each teaches in any subject.
    std::optional<QStringList> teachersOfSubject(const QString &subject) const;
    // The weekdays and the periods that 课表 has cells for, in number order.
    std::optional<QStringList> weekdays() const;
    std::optional<QStringList> periods() const;
    // Teachers with (busy) or without (free) a lesson in the block of weekdays and
    // periods, in name order.
    std::optional<QStringList> teachersInBlock(bool busy, int firstDay, int lastDay, int firstPeriod,
                                               int lastPeriod) const;

    // Lessons in the order of 课表.
    std::optional<std::vector<StoredLesson>> classWeek(const QString &cls) const;
    std::optional<std::vector<StoredLesson>> teacherWeek(const QString &teacher) const;
    // The lesson of a class at a time; an empty lesson for a free cell.
    std::optional<StoredLesson> lessonAt(const QString &cls, int day, int period) const;
    // The cells of a class to correct by hand, in the order of 课表: the lessons of
    // subjects placed more or less often than 科目课时 asks, and the free cells (the one
    // read that returns them, since a free cell is where a missing lesson goes). A
    // period its day does not have (每天课时) is no free cell.
    std::optional<std::vector<StoredLesson>> cellsToCorrect(const QString &cls) const;
    // Lessons placed for a class, by subject.
    std::optional<QHash<QString, int>> lessonBalance(const QString &cls) const;
    // The largest weekday and period of 课表 (free cells count: they shape the week);
    // 0 and 0 when 课表 is empty.
    struct WeekSize {
        int days = 0, periods = 0;
    };
    std::optional<WeekSize> weekSize() const;

    // Writes the subject, teacher and status of each lesson, each without the blanks
    // around it, into its cell (grade, class, weekday, period) of 课表 in one
    // transaction, then reads the timetable in memory again. False, with 课表 as it
    // was, when a write fails or a lesson would stand at a period its day does not have.
    bool setLessons(const std::vector<StoredLesson> &lessons);

    // Exchanges the lessons of two times of a class in 课表 and in the in-memory
    // timetable, or in neither. False when either lesson is missing, a lesson would go
    // to a period its day does not have, or a write failed.
    bool swap(const QString &grade, const QString &cls, int day1, int period1, int day2, int period2);
    // Several such exchanges of one class made as one change (a double lesson moves
    // with its partner): all of them or none, and the views are told once. Each cell
    // takes part in one exchange at most, else nothing is written.
    struct Exchange {
        int day1 = 0, period1 = 0, day2 = 0, period2 = 0;
    };
    bool swap(const QString &grade, const QString &cls, const std::vector<Exchange> &exchanges);
    // Tells the views that 课表 changed by other means (a run, a manual entry).
    void notifyChanged() { emit changed(); }

signals:
    void changed();

private:
    // `numberOfSubject`: an SQL expression over 课表 m giving a lesson's number.
    std::optional<std::vector<TeacherOrder>> teachersByNumbers(const QString &numberOfSubject,
                                                               const QVariantList &values,
                                                               const QHash<int, QString> &subjectOf) const;
    School &school_;
};

// The store of the open school.
TimetableStore &timetableStore();

} // namespace session
