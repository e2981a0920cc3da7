// The exchange repair of the second repair phase: remove a teacher clash by exchanging
// the clashing lesson with another lesson of the same class. Double mode exchanges
// a double lesson with another subject's morning double; single mode looks on the same
// day, then on other days or in the same half of the day.

#include "double_pairs.h"
#include "engine.h"

#include <cmath>
#include <optional>

using namespace engine;

namespace {

struct Partner {
    int day, period;
    QString subject, teacher, status;
};

enum class Exchange { Accepted, TeachersRefuse, BlockedRefuse };

// Whether the lesson at the clash slot and a partner lesson may change places.
struct ClashCell {
    Scheduler &s;
    datastore::ClassRef cls;
    QString subject, teacher;
    int day, period;

    Exchange test(const Partner &p) const
    {
        if (s.isBusy(subject, teacher, p.day, p.period) || s.isBusy(p.subject, p.teacher, day, period))
            return Exchange::TeachersRefuse;
        if (s.isBlocked(cls, p.subject, day, period) || s.isBlocked(cls, subject, p.day, p.period))
            return Exchange::BlockedRefuse;
        return Exchange::Accepted;
    }
    void swapWith(const Partner &p) const { s.SwapCells(cls.grade, cls.cls, day, period, p.day, p.period); }
    // The clash cell may itself be half of a double: then only an exchange on its day
    // that keeps the pair together will do.
    bool keepsDoublesWhole(const Partner &p) const
    {
        if (p.day == day)
            return swapsKeepDoublesWhole(s.grid(), cls, day, {{period, p.period}});
        return !isPairedDouble(s.grid(), cls, day, period) && !isPairedDouble(s.grid(), cls, p.day, p.period);
    }
};

std::optional<Partner> lessonAt(const ClashCell &c, int day, int period)
{
    const QString &value = c.s.cellText(c.cls, day, period);
    if (value.isEmpty())
        return std::nullopt;
    return Partner{day, period, names::part(value, 0).toString(), names::part(value, 1).toString(),
                   names::part(value, 2).toString()};
}

bool doubleMode(const ClashCell &c)
{
    const int morning = c.s.GetPeriodInfo(c.cls.grade, c.day, 2);
    std::vector<Partner> list;
    for (int p = 1; p <= morning; ++p) {
        if (p == c.period)
            continue;
        if (auto l = lessonAt(c, c.day, p); l && l->status == kDouble && l->subject != c.subject)
            list.push_back(*l);
    }
    for (size_t i = 0; i < list.size(); i += 2) {
        const Partner &e = list[i];
        if (!c.s.isBusy(c.subject, c.teacher, c.day, e.period) && !c.s.isBusy(e.subject, e.teacher, c.day, c.period)
            && !c.s.isBusy(c.subject, c.teacher, c.day, e.period + 1)
            && !c.s.isBusy(e.subject, e.teacher, c.day, c.period + 1) && !c.s.isBlocked(c.cls, e.subject, c.day, c.period)
            && !c.s.isBlocked(c.cls, c.subject, c.day, e.period) && !c.s.isBlocked(c.cls, e.subject, c.day, c.period + 1)
            && !c.s.isBlocked(c.cls, c.subject, c.day, e.period + 1)
            && swapsKeepDoublesWhole(c.s.grid(), c.cls, c.day, {{c.period, e.period}, {c.period + 1, e.period + 1}})) {
            c.s.SwapCells(c.cls.grade, c.cls.cls, c.day, c.period, c.day, e.period);
            c.s.SwapCells(c.cls.grade, c.cls.cls, c.day, c.period + 1, c.day, e.period + 1);
            return true;
        }
    }
    return false;
}

bool tryInOrder(const ClashCell &c, const std::vector<Partner> &list)
{
    for (const Partner &p : list) {
        if (c.test(p) == Exchange::Accepted && c.keepsDoublesWhole(p)) {
            c.swapWith(p);
            return true;
        }
        c.s.yieldToEventLoop();
    }
    return false;
}

// Other days, for a subject without double lessons in the class. Each candidate cell
// stands in the list once for every RemainingPeriods key of the grade that names its
// subject (the subjects with no doubles in this class); a refusal by the teachers
// passes the next list entry over. Copies of one cell get the same answer, so each
// cell is tested once and the copies are counted.
bool otherDays(const ClashCell &c, int periodsOfClashDay)
{
    if (isPairedDouble(c.s.grid(), c.cls, c.day, c.period))
        return false; // half a double never leaves its day

    QHash<QString, int> copies;
    for (const rules::SubjectCount &s : c.s.rules().SubjectsOfGrade(c.cls.grade)) {
        const rules::Remaining *r = c.s.remaining().find(c.cls.grade, c.cls.cls, s.subject);
        if (!r || r->doubles == 0)
            copies[s.subject] += s.keys;
    }
    const int days = c.s.GetPeriodInfo(c.cls.grade, 1, 5);
    bool passOver = false;
    for (int d = 1; d <= days; ++d) {
        for (int p = 1; p <= periodsOfClashDay; ++p) {
            const auto l = lessonAt(c, d, p);
            if (!l || !l->status.isEmpty())
                continue;
            int entries = copies.value(l->subject);
            if (entries > 0 && passOver) {
                --entries;
                passOver = false;
            }
            if (entries == 0)
                continue;
            switch (c.test(*l)) {
            case Exchange::Accepted:
                c.swapWith(*l);
                return true;
            case Exchange::TeachersRefuse:
                passOver = entries % 2 == 1; // entries 1, 3, 5 … are tested, the others passed over
                break;
            case Exchange::BlockedRefuse:
                passOver = false;
                break;
            }
            c.s.yieldToEventLoop();
        }
    }
    return false;
}

bool singleMode(const ClashCell &c)
{
    const int periods = c.s.GetPeriodInfo(c.cls.grade, c.day, 1);
    const int morning = c.s.GetPeriodInfo(c.cls.grade, c.day, 2);
    std::vector<Partner> sameDay;
    for (int p = 1; p <= periods; ++p)
        if (auto l = lessonAt(c, c.day, p); p != c.period && l && l->status.isEmpty())
            sameDay.push_back(*l);
    if (tryInOrder(c, sameDay))
        return true;

    const rules::Remaining *r = c.s.remaining().find(c.cls.grade, c.cls.cls, c.subject);
    if (!r || r->doubles == 0)
        return otherDays(c, periods);

    const bool afternoon = c.period > morning;
    for (int p = afternoon ? morning + 1 : 1; p <= (afternoon ? periods : morning); ++p) {
        auto l = lessonAt(c, c.day, p);
        if (p == c.period || !l || l->status == kFixed)
            continue;
        // A double lesson is exchanged only two periods away, and only where its other
        // half lies between the two, so that the pair stays whole.
        const bool considered = l->status != kDouble || std::abs(c.period - p) == 2;
        if (considered && c.test(*l) == Exchange::Accepted && c.keepsDoublesWhole(*l)) {
            c.swapWith(*l);
            return true;
        }
        c.s.yieldToEventLoop();
    }
    return false;
}

} // namespace

namespace engine {

bool Scheduler::RepairDoubleClash(const QStringList &grades, const QStringList &classList, const QString &subject,
                       const QString &teacher, int day, int period, bool isDouble)
{
    const int n = int(std::min(grades.size(), classList.size()));
    // Double mode tries only the first half or so of the group (halves to even).
    const int tried = isDouble ? 1 + int(std::nearbyint(n / 2.0 - 1)) : n;
    for (int i = 0; i < tried && i < n; ++i) {
        const ClashCell c{*this, classRef(grades[i], classList[i]), subject, teacher, day, period};
        if (isDouble ? doubleMode(c) : singleMode(c))
            return true;
    }
    return false;
}

} // namespace engine
