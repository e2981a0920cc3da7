#pragma once
// The invigilation arrangement engine: loads exams, rooms and teachers of main.db,
// gives every teacher a quota of exams, and arranges every room at every exam in
// one of three ways (random, same room, linked exams). Nothing of an arrangement is
// stored; the window reads it through GetEx.
//
// Exams are addressed by their 0-based index in 科目序号 order; the lists of
// 不监考场次 and 指定监考场次 hold 1-based exam numbers joined with ",".

#include "platform/sql_connection.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace invigilation {

// A uniform random index in [0, n). Injectable so that tests are repeatable.
using RandomIndex = std::function<int(int n)>;
// The process's random source; tests replace it (an empty source restores it).
RandomIndex systemRandom();
void replaceSystemRandom(RandomIndex random);
RandomIndex seededRandom(quint32 seed);

struct RoomRecord {
    QString 试室;
    int 监考人数 = 0;
    QString 试室地点;
};

struct ExamRecord {
    QString 科目序号, 考试科目, 监考补助, 开始日期, 星期, 开始时间, 结束时间;
};

struct TeacherRecord {
    QString 姓名;
    QString 任教科目;
    int Quota = 0;
    QString 指定监考场次;
    QString 不监考场次;
};

struct ArrangementEntry {
    QString room;
    int exam = 0;
    QString names; // one name, names joined by "/", or ""
};

// The names of a cell: split at "/", so a teacher inside a joined cell is found.
QStringList cellNames(const QString &cell);
// The room label GetEx looks for: the numeric value with at least two digits.
QString roomLabel(const QString &roomText);

class LL {
public:
    // Opens its own main.db connection and loads everything; ok() tells whether
    // the tables could be arranged.
    explicit LL(RandomIndex random = systemRandom());

    int TotalSlots = 0;

    bool LoadRooms();
    bool LoadCustomers();
    bool LoadTeachers();
    int RoomCount() const { return int(Rooms.size()); }
    void FormatSex(bool b);

    // Reloads the tables, reassigns quotas, arranges at random and sums the fees.
    // False (with lastError()) when the tables cannot be arranged.
    bool FormatRnd();
    // Each room's exams dealt out to the teachers in working order, one per cell.
    void FormatEx1();
    // Moves each teacher's duties into the room of their first duty.
    void FormatEx();
    // The names of a room at a 1-based exam number; the room text becomes its label.
    QString GetEx(QString &room, int exam) const;

    bool ok() const { return error_.isEmpty(); }
    const QString &lastError() const { return error_; }
    bool hasArrangement() const { return !Results.empty(); }
    // An arrangement made elsewhere (tests).
    void setResults(std::vector<ArrangementEntry> results) { Results = std::move(results); }

    // Read access for the window and tests.
    const std::vector<RoomRecord> &rooms() const { return Rooms; }
    const std::vector<ExamRecord> &exams() const { return Exams; }
    const std::vector<TeacherRecord> &teachers() const { return Teachers; }
    const std::vector<TeacherRecord> &workTeachers() const { return WorkTeachers; }
    const std::vector<ArrangementEntry> &results() const { return Results; }
    int baseQuota() const { return BaseQuota; }
    int examCount() const { return ExamCount; }
    int teacherCount() const { return TeacherCount; }

private:
    bool AssignQuotas();
    bool LoadConstraints();
    static int CountSubstring(const QString &text, const QString &part);
    bool IsInExam(int exam, const QString &name) const;

    bool fail(const QString &error);
    platform::RecordsetPtr query(const QString &sql);
    QString &cell(int exam, int room) { return Grid[size_t(exam)][size_t(room)]; }
    void place(const QString &name, int exam, int room, bool append);
    void constrainedPass();
    void greedyPass();
    bool clashesAfterExchange(size_t j, size_t k) const;

    RandomIndex random_;
    QString error_;
    platform::SqlConnection Connection;
    std::vector<RoomRecord> Rooms;
    std::vector<ExamRecord> Exams;
    std::vector<TeacherRecord> Teachers;
    std::vector<ArrangementEntry> Results;
    std::vector<TeacherRecord> WorkTeachers;
    int TeacherCount = 0;
    int BaseQuota = 0;
    int ExamCount = 0;
    std::vector<std::vector<QString>> Grid; // exam × room
};

} // namespace invigilation
