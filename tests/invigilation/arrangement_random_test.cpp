// Random examination periods (rooms of 1 to 3 seats, quotas, exclusions, designated
// exams, 编号 and 科目序号 drawn in independent orders, names typed with blanks at
// either end) arranged in all three ways: each fills every seat some allowed teacher
// is free for (an independent max-flow bound), exceeds the quotas only by what that
// bound needs, seats nobody twice or against a rule, never puts more names in a room
// than it has seats, and names its exams, rules and fees under one key. Random drags
// then ask exactly when they break a rule, and the fees stay the hand sum of the
// table. Drags forced past their questions, then linked, leave no room over its seats
// unnamed and call no seat unfillable while a teacher allowed there is free. Imported
// one after another under open windows, then arranged and dragged there, each period
// is what the table, the engine, the fee window and the export all show.

#include "window_fixture.h"

#include "invigilation/arrangement_engine.h"
#include "invigilation/arrangement_window.h"
#include "invigilation/fees_window.h"
#include "invigilation/import_window.h"

#include <QSet>
#include <algorithm>
#include <numeric>
#include <random>

using namespace invigilationtest;
using invigilation::Cents;
using invigilation::LL;
using platform::FlexGrid;

namespace {

struct Teacher {
    QString name;
    QString typed; // the name as the school typed it, blanks and all
    QSet<int> excluded;   // exams by number − 1 (科目序号 order)
    QSet<int> designated; // the same
};

// Exams are held in 科目序号 order; each also has its own 编号.
struct Exam {
    int 编号 = 0;
    QString subject;
    Cents allowance = 0; // as stored in its row
};

struct Period {
    std::vector<int> seats; // per room
    std::vector<Exam> exams;
    std::vector<Teacher> teachers;
    int seatsPerExam() const { return std::accumulate(seats.begin(), seats.end(), 0); }
    // What a teacher earns at an exam: the allowance of the subject's first row by 编号.
    Cents fee(int exam) const
    {
        const Exam *first = nullptr;
        for (const Exam &e : exams) {
            if (e.subject == exams[size_t(exam)].subject && (!first || e.编号 < first->编号))
                first = &e;
        }
        return first->allowance;
    }
    const Teacher *teacher(const QString &name) const
    {
        for (const Teacher &t : teachers) {
            if (t.name == name)
                return &t;
        }
        return nullptr;
    }
};

// Written with every separator a school might type.
QString examList(const QSet<int> &exams, std::mt19937 &rng)
{
    static const QStringList separators = {",", "，", ";", "；", "、", " , "};
    QList<int> sorted(exams.begin(), exams.end());
    std::sort(sorted.begin(), sorted.end());
    QStringList parts;
    for (int e : sorted)
        parts << QString::number(e + 1);
    return parts.join(separators[int(rng() % separators.size())]);
}

Period randomPeriod(std::mt19937 &rng)
{
    auto upTo = [&rng](int n) { return int(rng() % unsigned(n)); };
    Period p;
    const int exams = 1 + upTo(5);
    std::vector<int> numbers(static_cast<size_t>(exams));
    std::iota(numbers.begin(), numbers.end(), 1);
    std::shuffle(numbers.begin(), numbers.end(), rng);
    for (int e = 0; e < exams; ++e) {
        // Now and then a subject written twice, at another allowance.
        const QString subject = e > 0 && upTo(6) == 0 ? p.exams[size_t(upTo(e))].subject : QStringLiteral("科目%1").arg(e + 1);
        p.exams.push_back({numbers[size_t(e)], subject, Cents(1250 * (1 + upTo(4)))});
    }
    p.seats.resize(size_t(1 + upTo(4)));
    for (int &s : p.seats)
        s = 1 + upTo(3);
    const int teachers = 1 + upTo(10);
    std::vector<int> designatedAt(size_t(exams), 0);
    for (int t = 0; t < teachers; ++t) {
        static const QStringList blanks = {"", "", " ", "  ", "\u3000", "\t"};
        const QString name = QStringLiteral("师%1").arg(t + 1, 2, 10, QLatin1Char('0'));
        Teacher teacher{name, blanks[upTo(int(blanks.size()))] + name + blanks[upTo(int(blanks.size()))], {}, {}};
        for (int e = 0; e < exams; ++e) {
            if (upTo(4) == 0)
                teacher.excluded.insert(e);
            // No more designated at an exam than it has seats, so every designation can be kept.
            else if (upTo(5) == 0 && designatedAt[size_t(e)] < p.seatsPerExam()) {
                teacher.designated.insert(e);
                ++designatedAt[size_t(e)];
            }
        }
        p.teachers.push_back(teacher);
    }
    return p;
}

// The rows of the three tables as a school fills them in, in 编号 order as an import
// writes the sheets.
struct TableRows {
    std::vector<std::vector<QVariant>> exams, rooms, teachers;
};

TableRows tableRows(const Period &p, std::mt19937 &rng)
{
    TableRows rows;
    std::vector<size_t> by编号(p.exams.size());
    std::iota(by编号.begin(), by编号.end(), 0);
    std::sort(by编号.begin(), by编号.end(), [&](size_t a, size_t b) { return p.exams[a].编号 < p.exams[b].编号; });
    for (size_t e : by编号) {
        rows.exams.push_back({p.exams[e].编号, twoDigits(int(e) + 1), p.exams[e].subject,
                              double(p.exams[e].allowance) / 100, "2027-01-10", "星期日", "8:00", "10:00"});
    }
    for (size_t r = 0; r < p.seats.size(); ++r) {
        // Room numbers as a school might type them: 1, "01" or "1".
        const int n = int(r) + 1;
        const QVariant label = r % 3 == 0 ? QVariant(n) : r % 3 == 1 ? QVariant(twoDigits(n)) : QVariant(QString::number(n));
        rows.rooms.push_back({n, label, p.seats[r], ""});
    }
    for (size_t t = 0; t < p.teachers.size(); ++t) {
        const Teacher &teacher = p.teachers[t];
        rows.teachers.push_back({int(t) + 1, teacher.typed, "语文", QVariant(), examList(teacher.excluded, rng),
                                 examList(teacher.designated, rng)});
    }
    return rows;
}

void store(const Period &p, std::mt19937 &rng)
{
    platform::SqlConnection db;
    ASSERT_TRUE(db.open(连监考::MainDbPath()));
    // Thousands of periods: no waiting for the disk.
    db.execute("pragma synchronous = off");
    db.execute("pragma journal_mode = memory");
    ASSERT_TRUE(db.beginTransaction());
    const TableRows rows = tableRows(p, rng);
    for (const auto &[table, tableRows] : {std::pair{"考试科目", &rows.exams}, {"监考设置", &rows.rooms}, {"教师名单", &rows.teachers}}) {
        db.execute(QStringLiteral("delete from %1").arg(table));
        for (const auto &row : *tableRows) {
            const QString markers = QStringList(qsizetype(row.size()), QStringLiteral("?")).join(',');
            db.execute(QStringLiteral("insert into %1 values (%2)").arg(table, markers), QVariantList(row.begin(), row.end()));
        }
    }
    ASSERT_TRUE(db.commit()) << db.lastError().toStdString();
}

// The most seats any filling can fill: every designation kept, then a max-flow from
// the teachers (what is left of their quota, or no limit) to the exams they may take
// (what is left of their seats).
constexpr int kNoQuota = 1 << 20;
int maxFillable(const Period &p, const QHash<QString, int> &quotas)
{
    const int n = int(p.teachers.size());
    const int E = int(p.exams.size());
    const int source = 0, sink = 1 + n + E;
    std::vector<std::vector<int>> cap(size_t(sink + 1), std::vector<int>(size_t(sink + 1), 0));
    int designated = 0;
    std::vector<int> seatsLeft(size_t(E), p.seatsPerExam());
    for (int t = 0; t < n; ++t) {
        const Teacher &teacher = p.teachers[size_t(t)];
        designated += int(teacher.designated.size());
        for (int e : teacher.designated)
            --seatsLeft[size_t(e)];
        cap[0][size_t(1 + t)] = std::max(0, quotas.value(teacher.name, kNoQuota) - int(teacher.designated.size()));
        for (int e = 0; e < E; ++e) {
            if (!teacher.excluded.contains(e) && !teacher.designated.contains(e))
                cap[size_t(1 + t)][size_t(1 + n + e)] = 1;
        }
    }
    for (int e = 0; e < E; ++e)
        cap[size_t(1 + n + e)][size_t(sink)] = seatsLeft[size_t(e)];
    int flow = 0;
    for (;;) {
        std::vector<int> parent(size_t(sink + 1), -1);
        parent[0] = 0;
        std::vector<int> queue = {source};
        for (size_t head = 0; head < queue.size() && parent[size_t(sink)] < 0; ++head) {
            const int u = queue[head];
            for (int v = 0; v <= sink; ++v) {
                if (parent[size_t(v)] < 0 && cap[size_t(u)][size_t(v)] > 0) {
                    parent[size_t(v)] = u;
                    queue.push_back(v);
                }
            }
        }
        if (parent[size_t(sink)] < 0)
            return designated + flow;
        for (int v = sink; v != source; v = parent[size_t(v)]) {
            --cap[size_t(parent[size_t(v)])][size_t(v)];
            ++cap[size_t(v)][size_t(parent[size_t(v)])];
        }
        ++flow;
    }
}

// The rules a drag of cell A onto cell B would break, by the period's own lists:
// an exclusion or designation across exams, or a room given more names than seats.
int rulesBrokenByDrag(const Period &p, int roomA, int examA, const QString &namesA, int roomB, int examB,
                      const QString &namesB)
{
    int broken = 0;
    auto moving = [&](const QString &names, int room, int from, int toRoom, int to) {
        const QStringList list = invigilation::cellNames(names);
        broken += list.size() > p.seats[size_t(toRoom)] && toRoom != room ? 1 : 0;
        if (from == to)
            return;
        for (const QString &name : list) {
            const Teacher *t = p.teacher(name);
            broken += t && t->excluded.contains(to) ? 1 : 0;
            broken += t && t->designated.contains(from) ? 1 : 0;
        }
    };
    moving(namesA, roomA, examA, roomB, examB);
    moving(namesB, roomB, examB, roomA, examA);
    return broken;
}

class RandomPeriods : public MainDbTest {
protected:
    // Checks the arrangement the engine holds; false after the first failure.
    bool check(const LL &ll, const Period &p, const QString &what)
    {
        const std::string where = what.toStdString();
        // The exams under one key: the engine's exam k is the period's k-th by 科目序号.
        EXPECT_EQ(ll.exams().size(), p.exams.size()) << where;
        for (size_t e = 0; e < std::min(ll.exams().size(), p.exams.size()); ++e) {
            EXPECT_EQ(ll.exams()[e].考试科目, p.exams[e].subject) << where;
            EXPECT_EQ(ll.examFee(int(e)), p.fee(int(e))) << where;
        }
        const int E = int(p.exams.size());
        const auto &seats = ll.arrangement().seats;
        int filled = 0;
        int shortCells = 0; // each named once in the message
        std::vector<QSet<QString>> seated(static_cast<size_t>(E));
        std::vector<int> emptyAt(static_cast<size_t>(E), 0);
        QHash<QString, int> duties;
        for (const auto &entry : seats) {
            const QStringList names = invigilation::cellNames(entry.names);
            const int room = entry.room.toInt() - 1;
            EXPECT_LE(names.size(), p.seats[size_t(room)]) << where << " room " << entry.room.toStdString();
            filled += int(names.size());
            shortCells += names.size() < p.seats[size_t(room)] ? 1 : 0;
            emptyAt[size_t(entry.exam)] += std::max(0, p.seats[size_t(room)] - int(names.size()));
            for (const QString &name : names) {
                EXPECT_FALSE(seated[size_t(entry.exam)].contains(name)) << where << " " << name.toStdString();
                seated[size_t(entry.exam)].insert(name);
                ++duties[name];
            }
        }
        int excess = 0;
        QStringList overQuota;
        for (const Teacher &t : p.teachers) {
            for (int e : t.excluded)
                EXPECT_FALSE(seated[size_t(e)].contains(t.name)) << where;
            for (int e : t.designated)
                EXPECT_TRUE(seated[size_t(e)].contains(t.name)) << where;
            // A seat is left empty only where every teacher allowed there already sits there.
            for (int e = 0; e < E; ++e) {
                if (emptyAt[size_t(e)] > 0 && !t.excluded.contains(e))
                    EXPECT_TRUE(seated[size_t(e)].contains(t.name)) << where << " exam " << e << " " << t.name.toStdString();
            }
            const int quota = ll.startQuotas().value(t.name);
            excess += std::max(0, duties.value(t.name) - std::max(quota, int(t.designated.size())));
            if (duties.value(t.name) > quota)
                overQuota << t.name;
        }
        const int bound = maxFillable(p, {});
        EXPECT_EQ(filled, bound) << where;
        // Beyond the quotas only by what the seats nobody else could take need.
        EXPECT_EQ(excess, bound - maxFillable(p, ll.startQuotas())) << where;
        const QString problems = ll.arrangement().problems.join('\n');
        EXPECT_EQ(problems.count("缺"), shortCells) << where;
        for (const QString &name : overQuota)
            EXPECT_TRUE(problems.contains(name + "（定额")) << where << " " << problems.toStdString();
        EXPECT_EQ(problems.count("（定额"), overQuota.size()) << where << " " << problems.toStdString();
        return !HasFailure();
    }

    // Random drags answered yes or no at random: a question exactly when the drag
    // breaks a rule, the table unchanged after no, and every teacher's fee the hand
    // sum of the cells.
    bool dragAndSumFees(LL &ll, const Period &p, std::mt19937 &rng, const QString &what)
    {
        const int E = int(p.exams.size());
        const int R = int(p.seats.size());
        auto names = [&](int room, int exam) { return ll.arrangement().names(twoDigits(room + 1), exam); };
        for (int i = 0; i < 6; ++i) {
            const int roomA = int(rng() % unsigned(R)), examA = int(rng() % unsigned(E));
            const int roomB = int(rng() % unsigned(R)), examB = int(rng() % unsigned(E));
            const QString a = names(roomA, examA), b = names(roomB, examB);
            const auto check = ll.checkSwap(twoDigits(roomA + 1), examA, QString::number(roomB + 1), examB);
            if (check.seatedTwice)
                continue;
            ++drags;
            const int broken = rulesBrokenByDrag(p, roomA, examA, a, roomB, examB, b);
            EXPECT_EQ(check.rulesBroken.size(), broken) << what.toStdString() << " " << check.rulesBroken.join('|').toStdString();
            asked += check.rulesBroken.isEmpty() ? 0 : 1;
            if (!check.rulesBroken.isEmpty() && rng() % 2 == 0) {
                EXPECT_EQ(names(roomA, examA), a);
                continue;
            }
            EXPECT_EQ(ll.swapCells(twoDigits(roomA + 1), examA, QString::number(roomB + 1), examB), std::nullopt);
            EXPECT_EQ(names(roomA, examA), b);
            EXPECT_EQ(names(roomB, examB), a);
        }
        QHash<QString, Cents> byHand;
        for (int r = 1; r <= R; ++r) {
            for (int e = 0; e < E; ++e) {
                QString room = QString::number(r);
                for (const QString &name : invigilation::cellNames(ll.GetEx(room, e + 1)))
                    byHand[name] += p.fee(e);
            }
        }
        EXPECT_EQ(ll.arrangement().fees, byHand) << what.toStdString();
        return !HasFailure();
    }

    // Random drags, each forced whatever rule it breaks (a drag that would seat someone
    // twice is refused, as the window refuses it). Whether a room then holds more
    // names than seats.
    bool forceDrags(LL &ll, const Period &p, std::mt19937 &rng)
    {
        const int E = int(p.exams.size());
        const int R = int(p.seats.size());
        for (int i = 0; i < 8; ++i) {
            const QString roomA = twoDigits(int(rng() % unsigned(R)) + 1), roomB = twoDigits(int(rng() % unsigned(R)) + 1);
            const int examA = int(rng() % unsigned(E)), examB = int(rng() % unsigned(E));
            if (!ll.checkSwap(roomA, examA, roomB, examB).seatedTwice)
                ll.swapCells(roomA, examA, roomB, examB);
        }
        for (const auto &entry : ll.arrangement().seats) {
            if (invigilation::cellNames(entry.names).size() > p.seats[size_t(entry.room.toInt() - 1)])
                return true;
        }
        return false;
    }

    // After linking a hand-edited arrangement: nobody sits twice at one exam; a room
    // holds more names than seats only where the message names it, and only while
    // every room of that exam is full; a seat is left empty only where the message
    // names it and every teacher allowed at that exam already sits there; the fees are
    // the hand sum of the cells.
    bool checkLinkedAfterHandEdits(const LL &ll, const Period &p, const QString &what)
    {
        const std::string where = what.toStdString();
        const int E = int(p.exams.size());
        const QStringList problems = ll.arrangement().problems;
        auto named = [&](const QString &room, int exam, const QString &text) {
            const QString cell = QStringLiteral("试室 %1 第%2场").arg(room).arg(exam + 1);
            return std::any_of(problems.begin(), problems.end(),
                               [&](const QString &line) { return line.startsWith(cell) && line.contains(text); });
        };
        std::vector<QSet<QString>> seated(static_cast<size_t>(E));
        std::vector<bool> crowdedAt(static_cast<size_t>(E)), shortAt(static_cast<size_t>(E));
        QHash<QString, Cents> byHand;
        int shortCells = 0;
        for (const auto &entry : ll.arrangement().seats) {
            const QStringList names = invigilation::cellNames(entry.names);
            const int seats = p.seats[size_t(entry.room.toInt() - 1)];
            for (const QString &name : names) {
                EXPECT_FALSE(seated[size_t(entry.exam)].contains(name)) << where << " " << name.toStdString();
                seated[size_t(entry.exam)].insert(name);
                byHand[name] += p.fee(entry.exam);
            }
            if (names.size() > seats) {
                crowdedAt[size_t(entry.exam)] = true;
                EXPECT_TRUE(named(entry.room, entry.exam, entry.names))
                    << where << " room " << entry.room.toStdString() << " holds " << entry.names.toStdString() << " unnamed";
            }
            if (names.size() < seats) {
                shortAt[size_t(entry.exam)] = true;
                ++shortCells;
                EXPECT_TRUE(named(entry.room, entry.exam, "缺")) << where << " room " << entry.room.toStdString();
            }
        }
        for (int e = 0; e < E; ++e) {
            EXPECT_FALSE(crowdedAt[size_t(e)] && shortAt[size_t(e)]) << where << " exam " << e;
            if (!shortAt[size_t(e)])
                continue;
            for (const Teacher &t : p.teachers) {
                if (!t.excluded.contains(e))
                    EXPECT_TRUE(seated[size_t(e)].contains(t.name))
                        << where << " exam " << e << ": " << t.name.toStdString() << " is free there";
            }
        }
        EXPECT_EQ(problems.join('\n').count("缺"), shortCells) << where;
        EXPECT_EQ(ll.arrangement().fees, byHand) << where;
        return !HasFailure();
    }

    int drags = 0;
    int asked = 0;
    int crowdedByHand = 0;
};

TEST_F(RandomPeriods, EveryLayoutFillsAllThatCanBeFilledWithinTheRules)
{
    constexpr quint32 kPeriods = 3000;
    for (quint32 seed = 1; seed <= kPeriods; ++seed) {
        std::mt19937 rng(seed);
        const Period p = randomPeriod(rng);
        store(p, rng);
        LL ll(invigilation::seededRandom(seed));
        ASSERT_TRUE(ll.ok()) << seed << ": " << ll.lastError().toStdString();
        const QString name = QStringLiteral("seed %1").arg(seed);
        ASSERT_TRUE(ll.FormatRnd());
        if (!check(ll, p, name + " random") || !dragAndSumFees(ll, p, rng, name + " random, drags"))
            return;
        ASSERT_TRUE(ll.FormatRnd());
        ASSERT_TRUE(ll.FormatEx());
        if (!check(ll, p, name + " linked"))
            return;
        ASSERT_TRUE(ll.FormatEx1());
        if (!check(ll, p, name + " same room"))
            return;
        ASSERT_TRUE(ll.FormatEx());
        if (!check(ll, p, name + " same room, linked") || !dragAndSumFees(ll, p, rng, name + " same room, drags"))
            return;
        // Forced drags over a random arrangement or a same-room one, seed by seed.
        const bool random = seed % 2 == 1;
        ASSERT_TRUE(random ? ll.FormatRnd() : ll.FormatEx1());
        crowdedByHand += forceDrags(ll, p, rng) ? 1 : 0;
        ASSERT_TRUE(ll.FormatEx());
        if (!checkLinkedAfterHandEdits(ll, p, name + (random ? " random" : " same room") + ", forced drags, linked"))
            return;
    }
    // The drags reach both kinds: those that keep the rules and those that ask.
    EXPECT_GT(asked, drags / 10);
    EXPECT_LT(asked, drags);
    // Hundreds of the linked layouts start from a room over its seats.
    EXPECT_GT(crowdedByHand, 200);
}

class RandomImports : public WindowTest {
protected:
    // The table lists the period's rooms and exams and the cells the engine holds; the
    // summary counts them; the fee window pays each teacher of 教师名单, by the name
    // without its blanks, the hand sum of the table; the export copies the table.
    // Seats left short are named in the message of an arrangement (a drag says nothing).
    enum class Step { Imported, Arranged, Dragged };
    bool agree(监考安排 *w, 监考费用 *fees, const Period &p, const QString &what, Step step, bool exportToo)
    {
        const std::string where = what.toStdString();
        const invigilation::LL &ll = w->engine();
        const FlexGrid *grid = w->MSFlexGrid1;
        const int R = int(p.seats.size()), E = int(p.exams.size());
        EXPECT_EQ(int(ll.rooms().size()), R) << where;
        EXPECT_EQ(grid->Rows(), R + 4) << where;
        EXPECT_EQ(grid->Cols(), E + 2) << where;
        if (HasFailure())
            return false;
        EXPECT_EQ(w->Label1->text(), QStringLiteral("   本次考试共安排:%1 试室， 考试科目:%2 科，监考需要 %3 人次。")
                                         .arg(R)
                                         .arg(E)
                                         .arg(E * p.seatsPerExam()))
            << where;
        EXPECT_EQ(w->Label2->text(), QString::number(p.teachers.size())) << where;
        QHash<QString, Cents> byHand;
        int shortCells = 0;
        for (int r = 0; r < R; ++r) {
            EXPECT_EQ(invigilation::roomLabel(grid->TextMatrix(r + 4, 0)), twoDigits(r + 1)) << where;
            for (int e = 0; e < E; ++e) {
                const QString text = grid->TextMatrix(r + 4, e + 2);
                EXPECT_EQ(text, ll.arrangement().names(twoDigits(r + 1), e)) << where << " " << r << "," << e;
                const QStringList names = invigilation::cellNames(text);
                EXPECT_EQ(text, names.join('/')) << where;
                shortCells += names.size() < p.seats[size_t(r)] ? 1 : 0;
                for (const QString &name : names) {
                    EXPECT_NE(p.teacher(name), nullptr) << where << " " << name.toStdString();
                    byHand[name] += p.fee(e);
                }
            }
        }
        EXPECT_EQ(w->arrangement() != nullptr, step != Step::Imported) << where;
        if (step == Step::Arranged)
            EXPECT_EQ(ll.arrangement().problems.join('\n').count("缺"), shortCells) << where;
        if (w->arrangement())
            EXPECT_EQ(ll.arrangement().fees, byHand) << where;
        else
            EXPECT_TRUE(byHand.isEmpty()) << where;
        const FlexGrid *list = fees->MSFlexGrid1;
        EXPECT_EQ(list->Rows(), int(p.teachers.size()) + 1) << where;
        for (int t = 0; t < std::min(int(p.teachers.size()), list->Rows() - 1); ++t) {
            const QString &name = p.teachers[size_t(t)].name;
            EXPECT_EQ(list->TextMatrix(t + 1, 1), name) << where;
            EXPECT_EQ(list->TextMatrix(t + 1, 2), byHand.contains(name) ? invigilation::feeText(byHand[name]) : QString())
                << where << " " << name.toStdString();
        }
        if (exportToo) {
            const int before = int(shell.openedFiles().size());
            click(w->Command2);
            EXPECT_EQ(int(shell.openedFiles().size()), before + 1) << where;
            platform::WorkbookReader book;
            EXPECT_TRUE(!shell.openedFiles().isEmpty() && book.open(shell.openedFiles().last())) << where;
            const platform::WorkbookSheet *sheet = book.sheetAt(0);
            EXPECT_NE(sheet, nullptr) << where;
            for (int r = 4; sheet && r < grid->Rows(); ++r)
                for (int c = 0; c < grid->Cols(); ++c)
                    EXPECT_EQ(sheet->cell(r + 2, c + 1).text, grid->TextMatrix(r, c)) << where << " " << r << "," << c;
        }
        return !HasFailure();
    }
};

TEST_F(RandomImports, TableEngineFeesAndExportAgreeAfterEveryImportAndArrangement)
{
    constexpr quint32 kImports = 40;
    std::mt19937 first(0);
    store(randomPeriod(first), first);
    auto *w = open<监考安排>("监考安排");
    ASSERT_NE(w, nullptr);
    auto *fees = openFees(w);
    ASSERT_NE(fees, nullptr);
    auto *import = open<数据导入>("数据导入");
    ASSERT_NE(import, nullptr);
    // Yes to every question: an arrangement not exported is given up for the import,
    // and a drag that breaks a rule is forced.
    dialogs.onMsgBox = [](const platform::ScriptedDialogs::Question &q) -> std::optional<platform::MsgAnswer> {
        if (q.buttons == platform::MsgButtons::YesNo)
            return platform::MsgAnswer::Yes;
        return std::nullopt;
    };
    FlexGrid *grid = w->MSFlexGrid1;
    for (quint32 seed = 1; seed <= kImports; ++seed) {
        std::mt19937 rng(seed);
        const Period p = randomPeriod(rng);
        const TableRows rows = tableRows(p, rng);
        dialogs.clear();
        dialogs.queueText(importBook(rows.teachers, rows.exams, rows.rooms));
        click(import->Commadr);
        const QString name = QStringLiteral("seed %1").arg(seed);
        if (!agree(w, fees, p, name + " imported", Step::Imported, false))
            return;
        w->engine().setRandom(invigilation::seededRandom(seed));
        int steps = 0;
        for (QRadioButton *option : {w->Option1, w->Option3, w->Option2, w->Option3}) {
            option->setChecked(true);
            click(w->Command1);
            const QString what = name + " " + option->text() + QString::number(++steps);
            if (!agree(w, fees, p, what, Step::Arranged, (seed + steps) % 3 == 0))
                return;
            const int R = int(p.seats.size()), E = int(p.exams.size());
            drag(grid, at(grid, 4 + int(rng() % unsigned(R)), 2 + int(rng() % unsigned(E))),
                 at(grid, 4 + int(rng() % unsigned(R)), 2 + int(rng() % unsigned(E))));
            if (!agree(w, fees, p, what + " dragged", Step::Dragged, (seed + steps) % 3 == 1))
                return;
        }
    }
}

} // namespace
