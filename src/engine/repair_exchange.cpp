// The exchange repair of the second repair phase: remove a teacher clash by exchanging
// the clashing lesson with another lesson of the same class. Double mode exchanges
// a double lesson with another subject's morning double; single mode looks on the same
// day, then on other days or in the same half of the day. A lesson in a teacher-
// unavailable or blocked time is first offered the free cells of its class.

#include "double_pairs.h"
#include "engine.h"

#include <algorithm>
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

// The first period of the double lesson a paired double cell belongs to.
int firstHalf(const Scheduler &s, const datastore::ClassRef &cls, int day, int period)
{
    return std::min(period, doublePartner(s.grid(), cls.id, day, period));
}

bool doubleMode(const ClashCell &c)
{
    // The exchange moves the cells at c.period and the period after: only a whole
    // double lesson there may move, never half of one into a period the day lacks.
    if (c.period + 1 > c.s.GetPeriodInfo(c.cls.grade, c.day, 1)
        || c.s.cellText(c.cls, c.day, c.period) != c.s.cellText(c.cls, c.day, c.period + 1))
        return false;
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

// Moves the lesson of `length` cells from the clash slot into free cells of its class
// where its teacher is free and its subject not blocked: days without the subject
// first, so that a day holds it once where it can.
bool moveToFreeCells(const ClashCell &c, int length)
{
    Scheduler &s = c.s;
    const int days = s.GetPeriodInfo(c.cls.grade, 1, 5);
    auto holdsSubject = [&](int d, int periods) {
        for (int p = 1; p <= periods; ++p)
            if (names::part(s.cellText(c.cls, d, p), 0) == c.subject)
                return true;
        return false;
    };
    auto fits = [&](int d, int p) {
        return s.cellText(c.cls, d, p).isEmpty() && !s.isBusy(c.subject, c.teacher, d, p)
            && !s.isBlocked(c.cls, c.subject, d, p);
    };
    for (const bool sameSubjectDays : {false, true}) {
        for (int d = 1; d <= days; ++d) {
            const int periods = s.GetPeriodInfo(c.cls.grade, d, 1);
            const int morning = s.GetPeriodInfo(c.cls.grade, d, 2);
            if (holdsSubject(d, periods) != sameSubjectDays)
                continue;
            for (int a = 1; a + length - 1 <= periods; ++a) {
                if (length == 2 && a == morning)
                    continue; // a double never spans the end of the morning
                bool free = true;
                for (int k = 0; k < length && free; ++k)
                    free = fits(d, a + k);
                if (!free)
                    continue;
                for (int k = 0; k < length; ++k)
                    s.SwapCells(c.cls.grade, c.cls.cls, c.day, c.period + k, d, a + k);
                return true;
            }
        }
    }
    return false;
}

} // namespace

namespace engine {

bool Scheduler::RepairBreach(const datastore::ClassRef &cls, int day, int period)
{
    const QString value = cellText(cls, day, period);
    const QString status = names::part(value, 2).toString();
    if (datastore::isFreeCell(value) || status == kFixed || status == kCombined)
        return false;
    const QString subject = names::part(value, 0).toString(), teacher = names::part(value, 1).toString();
    if (!rules_.IsTeacherUnavailable(teacher, day, period) && !isBlocked(cls, subject, day, period))
        return false; // an earlier repair has moved it already
    if (status == kDouble && isPairedDouble(grid_, cls, day, period)) {
        const ClashCell c{*this, cls, subject, teacher, day, firstHalf(*this, cls, day, period)};
        return moveToFreeCells(c, 2) || doubleMode(c);
    }
    const ClashCell c{*this, cls, subject, teacher, day, period};
    return moveToFreeCells(c, 1) || singleMode(c);
}

bool Scheduler::RepairDoubleClash(const QStringList &grades, const QStringList &classList, const QString &subject,
                       const QString &teacher, int day, int period, bool isDouble)
{
    const int n = int(std::min(grades.size(), classList.size()));
    // Double mode tries only the first half or so of the group (halves to even).
    const int tried = isDouble ? 1 + int(std::nearbyint(n / 2.0 - 1)) : n;
    for (int i = 0; i < tried && i < n; ++i) {
        const datastore::ClassRef cls = classRef(grades[i], classList[i]);
        // The clash may be found on either half of a double: the exchange starts at its first.
        const int start = isDouble && isPairedDouble(grid_, cls, day, period) ? firstHalf(*this, cls, day, period) : period;
        const ClashCell c{*this, cls, subject, teacher, day, start};
        if (isDouble ? doubleMode(c) : singleMode(c))
            return true;
    }
    return false;
}

} // namespace engine
