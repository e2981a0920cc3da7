// Placing one lesson (single, or double over two adjacent periods) of a class on one
// day, with the fallbacks in a fixed order: move an existing double lesson, place
// without the teacher test and start a swap chain, place the two periods apart.

#include "double_pairs.h"
#include "engine.h"

using namespace engine;

namespace {

struct DayFigures {
    int periods;
    int morning;
    bool pairMayStartAt(int a) const { return doubleMayStartAt(a, periods, morning); }
};

DayFigures figures(const datastore::RuleSet &rules, const QString &grade, int day)
{
    return {rules.GetPeriodInfo(grade, day, 1), rules.GetPeriodInfo(grade, day, 2)};
}

bool startsPair(const QList<int> &free, int i) { return i + 1 < free.size() && free[i + 1] == free[i] + 1; }

} // namespace

namespace engine {

QList<int> Scheduler::FreePeriodsOfDay(const QString &grade, const QString &cls, const QString &subject, int day,
                            int periodCount)
{
    const datastore::ClassRef c = classRef(grade, cls);
    QList<int> free;
    for (int p = 1; p <= periodCount; ++p) {
        const QString &value = cellText(c, day, p);
        if (!value.isEmpty() && names::part(value, 0) == subject)
            return {0};
        if (value.isEmpty())
            free.append(p);
    }
    return free.isEmpty() ? QList<int>{0} : free;
}

void Scheduler::SetCell(const QString &grade, const QString &cls, const QString &subject, const QString &teacher, int day,
             int period, const QString &status)
{
    grid_.SetCell(classRef(grade, cls), day, period, joinCell(subject, teacher, status));
}

QList<Module2::DoubleEntry> Scheduler::ListDoublesOfDay(const QString &grade, const QString &cls, int day, int periodCount)
{
    const datastore::ClassRef c = classRef(grade, cls);
    QList<Module2::DoubleEntry> list;
    for (int p = 1; p <= periodCount; ++p) {
        const QString &value = cellText(c, day, p);
        if (!value.isEmpty() && names::part(value, 2) == kDouble)
            list.append({names::part(value, 0).toString(), names::part(value, 1).toString(), p});
    }
    if (list.isEmpty())
        list.append(Module2::DoubleEntry{});
    return list;
}

bool Scheduler::PlaceDoubleFromList(const QString &grade, const QString &cls, const QString &subject, const QString &teacher,
                         int day, const QList<int> &freePeriods)
{
    const datastore::ClassRef c = classRef(grade, cls);
    const DayFigures f = figures(rules_, grade, day);
    for (int i = 0; i < freePeriods.size(); ++i) {
        const int a = freePeriods[i];
        if (f.pairMayStartAt(a) && startsPair(freePeriods, i) && !isBusy(subject, teacher, day, a)
            && !isBusy(subject, teacher, day, a + 1) && !isBlocked(c, subject, day, a)
            && !isBlocked(c, subject, day, a + 1)) {
            SetCell(grade, cls, subject, teacher, day, a, kDouble);
            SetCell(grade, cls, subject, teacher, day, a + 1, kDouble);
            return true;
        }
    }
    return false;
}

bool Scheduler::PlaceLessonOnDay(const QString &grade, const QString &cls, const QString &subject, const QString &teacher,
                      int doubles, int day, const QString &status)
{
    const datastore::ClassRef c = classRef(grade, cls);
    const DayFigures f = figures(rules_, grade, day);
    const QList<int> free = FreePeriodsOfDay(grade, cls, subject, day, f.periods);
    const bool isDouble = doubles > 0;
    if (free[0] == 0 || (isDouble && free.size() < 2))
        return false;
    auto open = [&](int p) { return !isBlocked(c, subject, day, p); };
    auto teacherFree = [&](int p) { return !isBusy(subject, teacher, day, p); };
    auto write = [&](int p) { SetCell(grade, cls, subject, teacher, day, p, status); };
    auto stillFree = [&](int p) { return cellText(c, day, p).isEmpty(); };

    for (int i = 0; i < free.size(); ++i) {
        const int a = free[i];
        if (!isDouble) {
            if (teacherFree(a) && open(a)) {
                write(a);
                DecrementRemaining(grade, cls, subject, 1);
                return true;
            }
        } else if (f.pairMayStartAt(a) && startsPair(free, i) && teacherFree(a) && teacherFree(a + 1) && open(a)
                   && open(a + 1)) {
            write(a);
            write(a + 1);
            DecrementRemaining(grade, cls, subject, 2);
            return true;
        }
        yieldToEventLoop();
    }

    if (!isDouble) {
        // No period with the teacher free: place anyway; the repairs see the clash.
        for (int p : free) {
            if (stillFree(p) && open(p)) {
                write(p);
                DecrementRemaining(grade, cls, subject, 1);
                return true;
            }
        }
        return false;
    }

    // Move one of the day's other double lessons into a free pair and take its place.
    const QList<Module2::DoubleEntry> doublesOfDay = ListDoublesOfDay(grade, cls, day, f.periods);
    for (int k = 0; k < doublesOfDay.size(); k += 2) {
        const Module2::DoubleEntry &first = doublesOfDay[k];
        if (first.isEmpty() || k + 1 >= doublesOfDay.size() || doublesOfDay[k + 1].subject != first.subject
            || doublesOfDay[k + 1].period != first.period + 1)
            continue;
        if (PlaceDoubleFromList(grade, cls, first.subject, first.teacher, day, free)) {
            write(first.period);
            write(doublesOfDay[k + 1].period);
            DecrementRemaining(grade, cls, subject, 2);
            return true;
        }
    }

    for (int i = 0; i < free.size(); ++i) {
        const int a = free[i];
        if (f.pairMayStartAt(a) && startsPair(free, i) && open(a) && open(a + 1)) {
            write(a);
            write(a + 1);
            DecrementRemaining(grade, cls, subject, 2);
            QStringList chain{cls};
            int depth = 0;
            bool success = false;
            RepairChain(grade, chain, subject, teacher, day, a, f.periods, true, depth, success);
            return true;
        }
    }

    // Last resort: the first two open periods, wherever they are. They are marked as a
    // double only when they are next to each other. One open period is not used: the
    // caller tries the lesson again elsewhere, and half of it placed here would be
    // placed twice.
    QList<int> cells;
    for (int p : free)
        if (cells.size() < 2 && stillFree(p) && open(p))
            cells.append(p);
    if (cells.size() < 2)
        return false;
    const bool pair = cells[1] == cells[0] + 1;
    for (int p : cells) {
        SetCell(grade, cls, subject, teacher, day, p, pair ? status : QString());
        DecrementRemaining(grade, cls, subject, 1);
    }
    return true;
}

} // namespace engine
