// Random examination periods (rooms of 1 to 3 seats, quotas, exclusions, designated
// exams) arranged in all three ways: each fills exactly as many seats as a max-flow
// over teachers and exams allows, seats nobody twice or against a rule, never puts
// more names in a room than it has seats, and its fees are the hand sum of the table
// after random swaps.

#include "main_db_fixture.h"

#include "invigilation/arrangement_engine.h"

#include <QSet>
#include <algorithm>
#include <random>

using namespace invigilationtest;
using invigilation::LL;

namespace {

struct Teacher {
    QString name;
    QSet<int> excluded;   // 0-based exams
    QSet<int> designated; // 0-based exams
};

struct Period {
    std::vector<int> seats; // per room
    std::vector<QString> subjects;
    std::vector<invigilation::Cents> fees; // per exam
    std::vector<Teacher> teachers;
    int seatsPerExam() const
    {
        int n = 0;
        for (int s : seats)
            n += s;
        return n;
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
    for (int e = 0; e < exams; ++e) {
        p.subjects.push_back(QStringLiteral("科目%1").arg(e + 1));
        p.fees.push_back(invigilation::Cents(1250 * (1 + upTo(4))));
    }
    p.seats.resize(size_t(1 + upTo(4)));
    for (int &s : p.seats)
        s = 1 + upTo(3);
    const int teachers = 1 + upTo(10);
    std::vector<int> designatedAt(size_t(exams), 0);
    for (int t = 0; t < teachers; ++t) {
        Teacher teacher{QStringLiteral("师%1").arg(t + 1, 2, 10, QLatin1Char('0')), {}, {}};
        for (int e = 0; e < exams; ++e) {
            if (upTo(4) == 0)
                teacher.excluded.insert(e);
            // No more designated at an exam than it has seats, so every designation can be kept.
            else if (upTo(6) == 0 && designatedAt[size_t(e)] < p.seatsPerExam()) {
                teacher.designated.insert(e);
                ++designatedAt[size_t(e)];
            }
        }
        p.teachers.push_back(teacher);
    }
    return p;
}

void store(const Period &p, std::mt19937 &rng)
{
    platform::SqlConnection db;
    ASSERT_TRUE(db.open(连监考::MainDbPath()));
    // Thousands of periods: no waiting for the disk.
    db.execute("pragma synchronous = off");
    db.execute("pragma journal_mode = memory");
    ASSERT_TRUE(db.beginTransaction());
    for (const char *table : {"考试科目", "监考设置", "教师名单"})
        db.execute(QStringLiteral("delete from %1").arg(table));
    for (size_t e = 0; e < p.subjects.size(); ++e) {
        db.execute("insert into 考试科目 values (?, ?, ?, ?, 'd', 'w', 's', 'e')",
                   {int(e) + 1, twoDigits(int(e) + 1), p.subjects[e], invigilation::feeText(p.fees[e])});
    }
    for (size_t r = 0; r < p.seats.size(); ++r) {
        // Room numbers as a school might type them: 1, "01" or "1".
        const int n = int(r) + 1;
        const QVariant label = r % 3 == 0 ? QVariant(n) : r % 3 == 1 ? QVariant(twoDigits(n)) : QVariant(QString::number(n));
        db.execute("insert into 监考设置 values (?, ?, ?, '')", {n, label, p.seats[r]});
    }
    for (size_t t = 0; t < p.teachers.size(); ++t) {
        const Teacher &teacher = p.teachers[t];
        db.execute("insert into 教师名单 values (?, ?, '语文', null, ?, ?)",
                   {int(t) + 1, teacher.name, examList(teacher.excluded, rng), examList(teacher.designated, rng)});
    }
    ASSERT_TRUE(db.commit()) << db.lastError().toStdString();
}

// The most seats any filling can fill: every designation kept, then a max-flow from
// the teachers (what is left of their quota) to the exams they may take (what is
// left of their seats).
int maxFillable(const Period &p, const QHash<QString, int> &quotas)
{
    const int n = int(p.teachers.size());
    const int E = int(p.subjects.size());
    const int source = 0, sink = 1 + n + E;
    std::vector<std::vector<int>> cap(size_t(sink + 1), std::vector<int>(size_t(sink + 1), 0));
    int designated = 0;
    std::vector<int> seatsLeft(size_t(E), p.seatsPerExam());
    for (int t = 0; t < n; ++t) {
        const Teacher &teacher = p.teachers[size_t(t)];
        designated += int(teacher.designated.size());
        for (int e : teacher.designated)
            --seatsLeft[size_t(e)];
        cap[0][size_t(1 + t)] = std::max(0, quotas.value(teacher.name) - int(teacher.designated.size()));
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

class RandomPeriods : public MainDbTest {
protected:
    // Checks the arrangement the engine holds; false after the first failure.
    bool check(const LL &ll, const Period &p, const QString &what)
    {
        const auto &seats = ll.arrangement().seats;
        int filled = 0;
        int shortCells = 0; // each named once in the message
        std::vector<QSet<QString>> seated(p.subjects.size());
        QHash<QString, int> duties;
        for (const auto &entry : seats) {
            const QStringList names = invigilation::cellNames(entry.names);
            const int room = entry.room.toInt() - 1;
            EXPECT_LE(names.size(), p.seats[size_t(room)]) << what.toStdString() << " room " << entry.room.toStdString();
            filled += int(names.size());
            shortCells += names.size() < p.seats[size_t(room)] ? 1 : 0;
            for (const QString &name : names) {
                EXPECT_FALSE(seated[size_t(entry.exam)].contains(name)) << what.toStdString() << " " << name.toStdString();
                seated[size_t(entry.exam)].insert(name);
                ++duties[name];
            }
        }
        for (const Teacher &t : p.teachers) {
            for (int e : t.excluded)
                EXPECT_FALSE(seated[size_t(e)].contains(t.name)) << what.toStdString();
            for (int e : t.designated)
                EXPECT_TRUE(seated[size_t(e)].contains(t.name)) << what.toStdString();
            EXPECT_LE(duties.value(t.name), std::max(ll.startQuotas().value(t.name), int(t.designated.size())))
                << what.toStdString() << " " << t.name.toStdString();
        }
        EXPECT_EQ(filled, maxFillable(p, ll.startQuotas())) << what.toStdString();
        EXPECT_EQ(ll.arrangement().problems.join('\n').count("缺"), shortCells) << what.toStdString();
        return !HasFailure();
    }

    // Random drags, then every teacher's fee against a hand sum of the cells.
    bool swapAndSumFees(LL &ll, const Period &p, std::mt19937 &rng, const QString &what)
    {
        const int E = int(p.subjects.size());
        const int R = int(p.seats.size());
        for (int i = 0; i < 6; ++i) {
            ll.swapCells(twoDigits(1 + int(rng() % unsigned(R))), int(rng() % unsigned(E)),
                         QString::number(1 + int(rng() % unsigned(R))), int(rng() % unsigned(E)));
        }
        QHash<QString, invigilation::Cents> byHand;
        for (int r = 1; r <= R; ++r) {
            for (int e = 0; e < E; ++e) {
                QString room = QString::number(r);
                for (const QString &name : invigilation::cellNames(ll.GetEx(room, e + 1)))
                    byHand[name] += p.fees[size_t(e)];
            }
        }
        EXPECT_EQ(ll.arrangement().fees, byHand) << what.toStdString();
        return !HasFailure();
    }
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
        if (!check(ll, p, name + " random"))
            return;
        ll.FormatEx();
        if (!check(ll, p, name + " linked"))
            return;
        ll.FormatEx1();
        if (!check(ll, p, name + " same room"))
            return;
        ll.FormatEx();
        if (!check(ll, p, name + " same room, linked") || !swapAndSumFees(ll, p, rng, name + " swaps"))
            return;
    }
}

} // namespace
