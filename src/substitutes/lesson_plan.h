#pragma once
// Who teaches what, in which class, at a date and period: the stored timetable (课表)
// for the date's weekday, with the saved records of 调代课表 applied in ID order. A
// cover hands the lesson to the substitute, a swap exchanges the two lessons (only
// while the record still holds: a saved record whose lesson a swap or a run moved, or
// whose substitute or partner is busy then, is untrue and moves nothing, so that the
// lesson stays with the absent teacher and her leave lists it again), and every record
// keeps its teacher absent in the periods of its leave (the whole day unless the leave
// names periods), with or without lessons. The leave listing, the candidate lists, the
// save's clash test and the week views all read this one answer, kept indexed by date
// and teacher as the records are applied.

#include "leave_range.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace session {
struct StoredLesson;
}

namespace substitutes {

// One saved record, in the words of the message that names it.
struct SavedRecord {
    int id = 0; // negative: row -id of the grid being saved
    QString type;    // 代课 or 调课
    QString grade;
    QString teacher; // the absent teacher
    QString cls;
    QDate date; // 原上课日期
    int period = 0;
    QString subject;
    QString cover;        // 调课教师: the substitute or the swap partner
    QString coverSubject; // 调课科目
    QDate newDate;        // 新上课日期: where a swap moves the absent teacher's lesson
    int newPeriod = 0;
    QDate leaveStart, leaveEnd;
    LeaveRange leavePeriods; // of each day of the leave

    bool isSwap() const;
    // A leave without a lesson: the teacher is away, no lesson moves.
    bool leaveOnly() const { return period <= 0 && cls.isEmpty(); }
    // "编号5 代课 张三 1班 语文 2014-03-10 第2节"; "本次第2行 …" for a row being saved
    QString describe() const;
};

// A saved record that 课表 as it stands contradicts, and why.
struct UntrueRecord {
    SavedRecord record;
    QString why;
};

struct PlannedLesson {
    QString grade, cls, subject, teacher, status;
    int period = 0;
    int movedBy = 0;      // the record that put the teacher here; 0: as in 课表
    QString handedOverBy; // the teacher who held it before that record
};

class LessonPlan {
public:
    LessonPlan() = default;
    // The timetable's lessons, weekday by weekday; free cells are left out.
    explicit LessonPlan(const std::vector<session::StoredLesson> &timetable);

    // 课表 and every saved record; nullopt when either cannot be read (already reported).
    static std::optional<LessonPlan> load();
    // Every record of 调代课表 in ID order.
    static std::optional<std::vector<SavedRecord>> loadRecords();

    // Applies the record and returns what it contradicts: a lesson that its teacher
    // and subject no longer hold, a cover or partner who is absent or teaching elsewhere
    // then. A record whose lessons do not stand where it names them, and a saved record
    // (ID > 0) contradicted in any way, is untrue: only its leave applies (the lessons
    // stay with whoever holds them now). A row being saved is applied all the same, so
    // that the rows after it see it.
    QStringList apply(const SavedRecord &record);

    // The lesson of the class at that date and period; null when there is none.
    const PlannedLesson *lessonAt(const QString &cls, const QDate &date, int period) const;
    // The lessons of the date, ordered by class (as 课表 lists them) and period. The
    // lists stay valid until the next apply().
    const std::vector<PlannedLesson> &lessonsOn(const QDate &date) const;
    const std::vector<PlannedLesson> &lessonsOf(const QString &teacher, const QDate &date) const;
    // The classes the teacher holds at that date and period.
    QStringList classesOf(const QString &teacher, const QDate &date, int period) const;

    // The record whose leave keeps the teacher away at that date and period; null when present.
    const SavedRecord *absence(const QString &teacher, const QDate &date, int period) const;
    // Neither absent that day nor holding a lesson at that period.
    bool isFree(const QString &teacher, const QDate &date, int period) const;

    // What the saved records contradicted while the plan was loaded.
    const QStringList &problems() const { return problems_; }
    // The saved records applied so far that 课表 contradicts, in ID order.
    const std::vector<UntrueRecord> &untrueRecords() const { return untrue_; }
    // Every record applied so far with the dates of its leave, in order.
    const std::vector<SavedRecord> &leaves() const { return leaves_; }

private:
    // One date's lessons, in the order of lessonsOn(), and the same lessons by teacher.
    struct Day {
        std::vector<PlannedLesson> lessons;
        QHash<QString, std::vector<PlannedLesson>> byTeacher;
    };

    static QString slotKey(const QString &cls, int period);
    void put(const QDate &date, const PlannedLesson &lesson);
    Day &day(const QDate &date) const;
    bool before(const PlannedLesson &a, const PlannedLesson &b) const;
    void insertSorted(std::vector<PlannedLesson> &lessons, const PlannedLesson &lesson) const;
    // Why the teacher cannot take a lesson at that date and period; empty when free.
    // Lessons handed over by `from` at the same time are one combined lesson.
    QString unavailable(const QString &teacher, const QDate &date, int period, const QString &from) const;
    QString notHeld(const PlannedLesson *lesson, const QString &teacher, const QString &subject, const QString &cls,
                    const QDate &date, int period) const;
    QString recordText(int id) const;

    QHash<int, QHash<QString, PlannedLesson>> base_;      // weekday -> class|period -> lesson
    QHash<QDate, QHash<QString, PlannedLesson>> changed_; // date -> class|period -> lesson
    QHash<QString, int> classRank_;                       // class -> its place in 课表
    std::vector<SavedRecord> leaves_;
    QHash<QString, std::vector<size_t>> leavesOf_; // teacher -> index in leaves_
    QHash<int, QString> applied_; // record ID -> its description
    // Built on a date's first use and kept up to date by put(); a map, so that the lists
    // handed out stay where they are while other dates are added.
    mutable std::map<QDate, Day> days_;
    QStringList problems_;
    std::vector<UntrueRecord> untrue_;
};

} // namespace substitutes
