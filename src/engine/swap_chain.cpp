// Swap chains: move a teacher's lesson to another period of the same class and day;
// when that pushes another teacher into a possible clash, go on with that teacher.

#include "double_pairs.h"
#include "engine.h"

using namespace engine;

namespace {

constexpr int kMaxDepth = 10;

// A period the class's day does not have is locked too: nothing may move into it. The
// grid covers the grade's longest day, so a short day has cells past its end.
bool lockedBy(const Scheduler &s, const datastore::ClassRef &cls, int day, int period, const QStringList &statuses)
{
    const QString *value = s.grid().Cell(cls.id, day, period);
    return !value || period > s.GetPeriodInfo(cls.grade, day, 1)
        || (!value->isEmpty() && statuses.contains(names::part(*value, 2)));
}

} // namespace

namespace engine {

bool Scheduler::IsCellLocked(const QString &grade, const QString &cls, int day, int period, const QStringList &statuses)
{
    return lockedBy(*this, classRef(grade, cls), day, period, statuses);
}

QStringList Scheduler::FindChainLink(const QString &teacher, const QString &subject, const QStringList &chain, int day,
                                     int periodsOfDay) const
{
    if (const std::vector<datastore::ClassRef> *own = rules_.TeacherClasses(teacher, subject)) {
        for (const datastore::ClassRef &cls : *own) {
            if (chain.contains(cls.cls))
                continue;
            for (int p = 1; p <= periodsOfDay; ++p)
                if (names::hasWholeName(cellText(cls, day, p), teacher))
                    return {cls.grade, cls.cls, QString::number(p)};
        }
    }
    return {QStringLiteral("NULL"), QString(), QString()};
}

QStringList Scheduler::SwapWithinDay(const QString &grade, const QString &cls, const QString &subject, const QString &teacher,
                          int day, int j, int periodsOfDay, bool isDouble)
{
    const datastore::ClassRef c = classRef(grade, cls);
    const int morning = GetPeriodInfo(grade, day, 2);
    const QStringList locks = isDouble ? QStringList{kFixed} : QStringList{kFixed, kDouble};
    auto teacherFree = [&](int x) { return !isBusy(subject, teacher, day, x); };
    auto open = [&](const QString &s, int x) { return !isBlocked(c, s, day, x); };
    auto unlocked = [&](int x) { return !lockedBy(*this, c, day, x, locks); };
    auto swapWith = [&](int k) {
        SwapCells(grade, cls, day, k, day, j);
        if (isDouble)
            SwapCells(grade, cls, day, k + 1, day, j + 1);
    };
    const QStringList done = {QStringLiteral("OK"), QString()};

    // k's partners: the pair (k, k+1) for a double lesson, k alone for a single one.
    auto skipped = [&](int k) { return isDouble ? (k == j || k == j + 1 || k == morning) : k == j; };
    auto cellsUnlocked = [&](int k) {
        if (!isDouble)
            return unlocked(k) && unlocked(j);
        return unlocked(k) && unlocked(j) && unlocked(k + 1) && unlocked(j + 1)
            && swapsKeepDoublesWhole(grid_, c, day, {{k, j}, {k + 1, j + 1}});
    };
    auto movesIn = [&](int k) { // the moving lesson may stand at k (and k+1)
        return teacherFree(k) && open(subject, k) && (!isDouble || (teacherFree(k + 1) && open(subject, k + 1)));
    };
    auto otherOpen = [&](const QString &s2) { return open(s2, j) && (!isDouble || open(s2, j + 1)); };
    auto otherFree = [&](const QString &s2, const QString &t2) {
        return !isBusy(s2, t2, day, j) && (!isDouble || !isBusy(s2, t2, day, j + 1));
    };

    for (int k = 1; k <= periodsOfDay - 1; ++k) {
        if (skipped(k))
            continue;
        const QString &value = cellText(c, day, k);
        if (!value.isEmpty()) {
            const QString s2 = names::part(value, 0).toString(), t2 = names::part(value, 1).toString();
            if (movesIn(k) && otherFree(s2, t2) && otherOpen(s2) && cellsUnlocked(k)) {
                swapWith(k);
                return done;
            }
        } else {
            // A free single period is taken only when the next one would also do.
            const bool ok = isDouble ? movesIn(k)
                                     : teacherFree(k) && teacherFree(k + 1) && open(subject, k) && open(subject, k + 1);
            if (ok && cellsUnlocked(k)) {
                swapWith(k);
                return done;
            }
        }
    }
    for (int k = 1; k <= periodsOfDay - 1; ++k) {
        if (skipped(k))
            continue;
        const QString &value = cellText(c, day, k);
        if (value.isEmpty())
            continue;
        const QString s2 = names::part(value, 0).toString(), t2 = names::part(value, 1).toString();
        if (movesIn(k) && otherOpen(s2) && cellsUnlocked(k)) {
            swapWith(k);
            return {s2, t2};
        }
    }
    return done;
}

bool Scheduler::RepairChain(const QString &grade, QStringList &chain, const QString &subject, const QString &teacher, int day,
                 int period, int periodsOfDay, bool isDouble, int &depth, bool &success)
{
    Q_UNUSED(grade);
    Q_UNUSED(period);
    if (depth > kMaxDepth) {
        success = false;
        return false;
    }
    const QStringList link = FindChainLink(teacher, subject, chain, day, periodsOfDay);
    ++depth;
    if (link[0] == QLatin1String("NULL")) {
        success = true;
        return true;
    }
    const int linkPeriod = link[2].toInt();
    const QStringList result =
        SwapWithinDay(link[0], link[1], subject, teacher, day, linkPeriod, periodsOfDay, isDouble);
    if (result[0] == QLatin1String("OK")) {
        success = true;
        return true;
    }
    chain.append(link[1]);
    RepairChain(link[0], chain, result[0], result[1], day, linkPeriod, periodsOfDay, isDouble, depth, success);
    return success;
}

} // namespace engine
