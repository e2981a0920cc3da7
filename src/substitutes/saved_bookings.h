#pragma once
// What the saved records of 调代课表 already ask of each teacher: the days of a
// recorded leave, and the lessons taken over by a substitute or moved by a swap.
// Proposals and saves consult it so that nobody is booked twice for one period and
// nobody on leave is asked to cover a lesson.

#include <QDate>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace substitutes {

// One saved record, in the words of the message that names it.
struct SavedRecord {
    int id = 0; // negative: row -id of the grid being saved
    QString type;    // 代课 or 调课
    QString teacher; // the absent teacher
    QString cls;
    QDate date; // 原上课日期
    int period = 0;
    QString subject;
    QString cover;  // 调课教师: the substitute or the swap partner
    QDate newDate;  // 新上课日期: where a swap moves the absent teacher's lesson
    int newPeriod = 0;
    QDate leaveStart, leaveEnd;

    // "编号5 代课 张三 1班 语文 2014-03-10 第2节"; "本次第2行 …" for a row being saved
    QString describe() const;
};

class SavedBookings {
public:
    // Reads every record; nullopt when the table cannot be read (already reported).
    static std::optional<SavedBookings> load();

    // The record that keeps the teacher at that date and period: a lesson taken over
    // or moved there. A teacher on leave that day is taken as well.
    const SavedRecord *booking(const QString &teacher, const QDate &date, int period) const;
    // The record of a lesson already recorded as missed: same teacher, class, date
    // and period.
    const SavedRecord *missedLesson(const QString &teacher, const QString &cls, const QDate &date, int period) const;

    void add(const SavedRecord &record);

private:
    static QString key(const QString &teacher, const QDate &date, int period);

    std::vector<SavedRecord> records_;
    QHash<QString, size_t> taken_;   // teacher|date|period -> record
    QHash<QString, size_t> missed_;  // teacher|class|date|period -> record
    QHash<QString, std::vector<size_t>> leaves_; // teacher -> their records
};

} // namespace substitutes
