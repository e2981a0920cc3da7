#pragma once
// The invigilation arrangement engine: loads exams, rooms and teachers of main.db,
// gives every teacher a quota of exams, and arranges every room at every exam in
// one of three ways (random, same room, linked exams). The engine keeps everything it
// loads and the arrangement it makes; nothing of an arrangement is stored.
//
// Exams are addressed by their 0-based index in 科目序号 order; the lists of
// 不监考场次 and 指定监考场次 hold 1-based exam numbers (read by parseExamList).
// Rooms are known by their label (roomLabel).

#include "arrangement.h"
#include "platform/ordered_dict.h"
#include "platform/sql_connection.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace invigilation {

// A uniform random index in [0, n). Injectable so that tests are repeatable.
using RandomIndex = std::function<int(int n)>;
RandomIndex systemRandom();
RandomIndex seededRandom(quint32 seed);

struct RoomRecord {
    QString 试室;
    int 监考人数 = 0;
    QString 试室地点;
};

struct ExamRecord {
    QString 科目序号, 考试科目, 监考补助, 开始日期, 星期, 开始时间, 结束时间;
    QString 编号; // only to name the row in messages
};

struct TeacherRecord {
    QString 姓名;
    QString 任教科目;
    int Quota = 0;
    QString 指定监考场次;
    QString 不监考场次;
};

// The names of a cell: split at "/", so a teacher inside a joined cell is found.
QStringList cellNames(const QString &cell);

// A teacher's name as every part of an arrangement knows it: blanks typed at either
// end are no part of it, as a cell's names lose theirs.
QString teacherName(const QString &stored);
// Why a name cannot be seated, or "": a "/" in it could not be told from two names
// sharing a cell.
QString teacherNameProblem(const QString &name);

// What dragging one cell onto another would do. Nobody may sit twice at one exam, so
// such a drag is refused; the rules a drag breaks (an exam a teacher must not take,
// one a teacher must take, a room's seats) are listed, one line each, for the user
// to decide on.
struct SwapCheck {
    std::optional<QString> seatedTwice; // the text of the cell whose teacher would sit twice
    QStringList rulesBroken;
};

// LL: the invigilation arrangement engine of one arrangement window (its seats,
// teachers, quotas and fees).
class LL {
public:
    // Opens its own main.db connection and loads everything; ok() tells whether
    // the tables could be arranged.
    explicit LL(RandomIndex random = systemRandom());

    int TotalSlots = 0;

    bool LoadRooms();
    bool LoadExams();
    bool LoadTeachers();
    int RoomCount() const { return int(Rooms.size()); }
    // Resets the working teachers to the loaded ones, in table order.
    void ResetWorkTeachers();

    // Reads the tables afresh and gives out new quotas; the arrangement is dropped.
    // False (with lastError()) when the tables cannot be arranged: then the engine
    // holds no rooms, exams or teachers.
    bool Reload();
    // Whether the tables differ from what the engine last read.
    bool tablesChanged();

    // Reloads the tables, reassigns quotas, arranges at random and sums the fees.
    // False (with lastError()) when the tables cannot be arranged.
    bool FormatRnd();
    // Each room's exams dealt out to the teachers in working order. False (with
    // lastError()) when the tables could not be loaded.
    bool FormatEx1();
    // Moves each teacher's duties into the room of their first duty, starting from a
    // random arrangement when there is none or the tables changed; false as above.
    // An arrangement edited by hand is first brought within the rooms' seats and its
    // free seats filled; a room it cannot bring within its seats is named.
    bool FormatEx();
    // The names of a room at a 1-based exam number; the room text becomes its label.
    QString GetEx(QString &room, int exam) const;
    // Exchanges the names of two cells (rooms by label, 0-based exams), as the user
    // drags one onto the other, and sums the fees again. Across exams it is refused
    // when a teacher of one cell already sits at the other's exam: then the text of
    // the cell whose teachers would sit twice is returned and nothing changes.
    // Rules are not looked at: checkSwap tells which the exchange would break.
    std::optional<QString> swapCells(const QString &roomA, int examA, const QString &roomB, int examB);
    SwapCheck checkSwap(const QString &roomA, int examA, const QString &roomB, int examB) const;

    bool ok() const { return error_.isEmpty(); }
    const QString &lastError() const { return error_; }
    bool hasArrangement() const { return arrangement_.made; }
    const Arrangement &arrangement() const { return arrangement_; }
    // An arrangement made elsewhere (tests).
    void setResults(std::vector<ArrangementEntry> results);
    void setRandom(RandomIndex random) { random_ = std::move(random); }

    // Read access for the window and tests.
    const std::vector<RoomRecord> &rooms() const { return Rooms; }
    // Indexes into rooms() in 编号 order, the order the table lists them in.
    const std::vector<int> &roomsBy编号() const { return roomsBy编号_; }
    const std::vector<ExamRecord> &exams() const { return Exams; }
    const std::vector<TeacherRecord> &teachers() const { return Teachers; }
    const std::vector<TeacherRecord> &workTeachers() const { return WorkTeachers; }
    const std::vector<ArrangementEntry> &results() const { return arrangement_.seats; }
    int baseQuota() const { return BaseQuota; }
    int examCount() const { return ExamCount; }
    int teacherCount() const { return TeacherCount; }
    // 姓名 → 不监考场次 + "_" + 指定监考场次, for teachers with either list filled.
    const platform::OrderedDict<QString> &constraints() const { return TeacherConstraints; }
    // 考试科目 → the allowance of its first row by 编号.
    const QHash<QString, Cents> &subjectFees() const { return SubjectFees; }
    // What each invigilator of a 0-based exam earns.
    Cents examFee(int exam) const;
    // Exams a teacher may still be given in the arrangement being made.
    int quotaLeft(const QString &name) const { return TeacherQuota.Item(name); }
    // The quota each teacher had when the last arrangement began to be filled.
    const QHash<QString, int> &startQuotas() const { return startQuotas_; }

private:
    bool AssignQuotas();
    bool loadTables();
    bool LoadConstraints();
    void noteExamRowsThatDisagree();
    static int CountSubstring(const QString &text, const QString &part);
    bool IsInExam(int exam, const QString &name) const;

    bool fail(const QString &error);
    platform::RecordsetPtr query(const QString &sql);
    void capQuotasToWhatTeachersMayTake(bool records);

    // The work area of an arrangement: Grid cells and who sits at each exam.
    void startGrid();
    QString &cell(int exam, int room) { return Grid[size_t(exam)][size_t(room)]; }
    int seatsLeft(int exam, int room) const;
    bool mayTake(const QString &name, int exam) const;
    void place(const QString &name, int exam, int room);
    void constrainedPass();
    void greedyPass();
    void dealSameRoom();
    void placeDesignatedAnywhere(const QString &name);
    void fillLeftSeats();
    bool augmentOnce();
    void fillBeyondQuotas();
    QString freeWithFewestDuties(int exam, const QSet<QString> &seatedThere, const QHash<QString, int> &duties) const;
    void fitCellsToSeats();
    ArrangementEntry *freeSeatFor(const QString &name, int fromExam, bool otherExams);
    void fillShortCells();
    bool isKnownCell(const ArrangementEntry &entry) const;
    bool reloadIfStale();
    void clearTables();
    QString tablesSignature();
    void finish();
    void sumFees();
    int seatsOfRoom(const QString &label) const;
    void gridToSeats();
    void noteRulesNotKept();
    QString examName(int exam) const;
    bool exchangeBreaksRule(size_t j, size_t k) const;
    bool clashesAfterExchange(size_t j, size_t k) const;

    RandomIndex random_;
    QString error_;
    platform::SqlConnection Connection;
    std::vector<RoomRecord> Rooms;
    std::vector<int> roomsBy编号_;
    QString loadedSignature_; // the tables as last read, to tell when they changed
    QHash<QString, int> seatsByLabel_;
    std::vector<ExamRecord> Exams;
    std::vector<TeacherRecord> Teachers;
    std::vector<TeacherRecord> WorkTeachers;
    int TeacherCount = 0;
    int BaseQuota = 0;
    int ExamCount = 0;
    std::vector<std::vector<QString>> Grid; // exam × room
    std::vector<QSet<QString>> seatedAt_;   // per exam, everyone seated in some room

    platform::OrderedDict<QString> TeacherConstraints;
    QHash<QString, Cents> SubjectFees;
    // Exam rows that are no number or contradict each other, told with every arrangement.
    QStringList loadWarnings_;
    platform::OrderedDict<int> TeacherQuota;
    QHash<QString, QSet<int>> excluded_;   // 姓名 → 0-based exams
    QHash<QString, QList<int>> designated_; // 姓名 → 1-based exam numbers as listed
    QHash<QString, int> startQuotas_;

    Arrangement arrangement_;
};

} // namespace invigilation
