// Spreading a subject's weekly lessons of one teacher over the week for a group of
// classes: one lesson per class and turn, starting on the day with the most room for
// the whole group; lessons that find no day are retried, then forced, at the end.

#include "engine.h"

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace engine;

namespace {

constexpr int kTries = 11;
constexpr int kWeekdays = 7;

// Room of a class on a day: free cells (mode 0), or how many lessons of `mode`
// adjacent periods fit into the free runs (the morning and the rest of the day are
// separate blocks). None at all when the subject is already on that day.
int roomOnDay(const Scheduler &s, const datastore::ClassRef &cls, const QString &subject, int day, int mode)
{
    const int periods = s.GetPeriodInfo(cls.grade, day, 1); // a short day ends before the grid does
    const int morning = s.GetPeriodInfo(cls.grade, day, 2);
    int room = 0, run = 0;
    auto endRun = [&] {
        if (mode > 0)
            room += run / mode;
        run = 0;
    };
    for (int p = 1; p <= periods; ++p) {
        if (p == morning + 1)
            endRun();
        const QString *value = s.grid().Cell(cls.id, day, p);
        if (!value) {
            endRun();
            continue;
        }
        if (names::hasWholeName(*value, subject))
            return 0;
        if (value->isEmpty()) {
            if (mode == 0)
                ++room;
            else
                ++run;
        } else {
            endRun();
        }
    }
    endRun();
    return room;
}

std::vector<datastore::ClassRef> group(const Scheduler &s, const QStringList &grades, const QStringList &classList)
{
    std::vector<datastore::ClassRef> out;
    for (qsizetype i = 0; i < classList.size() && i < grades.size(); ++i)
        out.push_back(s.classRef(grades[i], classList[i]));
    return out;
}

// The product of the rooms of a group's classes, kept exactly: a group of twenty
// classes with ten free periods each is far beyond 64 bits.
class ExactProduct {
public:
    void multiply(int factor)
    {
        if (factor <= 0) {
            limbs_.clear(); // zero: no room for one class means no room for the group
            return;
        }
        std::uint64_t carry = 0;
        for (std::uint32_t &limb : limbs_) {
            const std::uint64_t v = std::uint64_t(limb) * std::uint64_t(factor) + carry;
            limb = std::uint32_t(v);
            carry = v >> 32;
        }
        if (carry)
            limbs_.push_back(std::uint32_t(carry));
    }
    bool operator<(const ExactProduct &o) const
    {
        if (limbs_.size() != o.limbs_.size())
            return limbs_.size() < o.limbs_.size();
        return std::lexicographical_compare(limbs_.rbegin(), limbs_.rend(), o.limbs_.rbegin(), o.limbs_.rend());
    }

private:
    std::vector<std::uint32_t> limbs_{1}; // least significant first, no leading zeros; empty is zero
};

struct Failure {
    QString subject, grade, cls, teacher;
    int kind; // 1 double lesson, 0 single lesson
    bool done = false;
};

// The last resort: the first free open cells of the week, teacher or not. A double
// lesson's two cells are marked as a double only when they are next to each other on
// one day.
void forceIntoFreeCells(Scheduler &s, Failure &f, int schoolDays)
{
    const datastore::ClassRef cls = s.classRef(f.grade, f.cls);
    const size_t needed = f.kind == 1 ? 2 : 1;
    std::vector<std::pair<int, int>> cells; // day, period
    for (int d = 1; d <= schoolDays && cells.size() < needed; ++d) {
        const int periods = s.GetPeriodInfo(f.grade, d, 1);
        for (int p = 1; p <= periods && cells.size() < needed; ++p)
            if (s.cellText(cls, d, p).isEmpty() && !s.isBlocked(cls, f.subject, d, p))
                cells.emplace_back(d, p);
    }
    const bool pair = cells.size() == 2 && cells[0].first == cells[1].first && cells[1].second == cells[0].second + 1;
    for (const auto &[d, p] : cells) {
        s.grid().SetCell(cls, d, p, joinCell(f.subject, f.teacher, pair ? kDouble : QString()));
        s.DecrementRemaining(f.grade, f.cls, f.subject, 1);
        f.done = true;
    }
}

} // namespace

namespace engine {

int Scheduler::ChooseStartDay(const QStringList &grades, const QStringList &classList, const QString &subject, int mode)
{
    const std::vector<datastore::ClassRef> members = group(*this, grades, classList);
    int days = 0;
    for (const datastore::ClassRef &c : members)
        days = std::max(days, GetPeriodInfo(c.grade, 1, 5));
    if (days <= 0)
        return 0;
    int bestDay = 0;
    ExactProduct bestScore;
    for (int d = 1; d <= days; ++d) {
        ExactProduct score;
        for (const datastore::ClassRef &c : members)
            score.multiply(roomOnDay(*this, c, subject, d, mode));
        if (bestDay == 0 || bestScore < score) {
            bestScore = score;
            bestDay = d;
        }
    }
    return bestDay;
}

bool Scheduler::IsDayFeasible(const QStringList &grades, const QStringList &classList, const QString &subject, int day, int need)
{
    for (const datastore::ClassRef &c : group(*this, grades, classList))
        if (roomOnDay(*this, c, subject, day, need) < 1)
            return false;
    return true;
}

void Scheduler::PlaceSubjectLessons(const QString &subject, QStringList &grades, QStringList &classList, const QString &teacher,
                         int count, int &doubles, bool firstPass)
{
    if (classList.isEmpty() || grades.isEmpty())
        return;
    const int schoolDays = GetPeriodInfo(grades[0], 1, 5);
    std::vector<Failure> failures;
    auto fail = [&](int i) {
        failures.push_back({subject, grades[i], classList[i], teacher, doubles > 0 ? 1 : 0});
    };
    auto remaining = [&](int i) { return GetRemainingPeriods(grades[i], classList[i], subject); };
    // A teacher's grades may ask for different double counts: each class takes part in
    // as many double turns as its own grade asks for, and only while two lessons are left.
    std::vector<int> doublesLeft;
    for (int i = 0; i < classList.size(); ++i) {
        const rules::Remaining *own = rules_.RemainingTable().find(grades.value(i), classList[i], subject);
        doublesLeft.push_back(own ? own->doubles : 0);
    }
    auto takesPart = [&](int i) { return doubles > 0 ? remaining(i) >= 2 && doublesLeft[size_t(i)] > 0 : remaining(i) > 0; };

    if (firstPass) {
        int cursor = 0;
        QString status;
        for (int turn = 1; turn <= count; ++turn) {
            bool led = false; // the first class taking part chooses the day for the group
            for (int i = 0; i < classList.size(); ++i) {
                if (!takesPart(i))
                    continue;
                if (doubles > 0)
                    --doublesLeft[size_t(i)];
                if (led) {
                    if (!PlaceLessonOnDay(grades[i], classList[i], subject, teacher, doubles, cursor, status))
                        fail(i);
                    continue;
                }
                led = true;
                const int need = doubles > 0 ? 2 : 0;
                cursor = ChooseStartDay(grades, classList, subject, need);
                status = doubles > 0 ? kDouble : QString();
                bool placed = false;
                for (int attempt = 0; attempt < kTries && !placed; ++attempt) {
                    const int day = cursor;
                    if (IsDayFeasible(grades, classList, subject, cursor, need)) {
                        if (GetPeriodInfo(grades[i], day, 1) > 0)
                            placed = PlaceLessonOnDay(grades[i], classList[i], subject, teacher, doubles, day, status);
                        else
                            cursor = 0;
                    }
                    if (!placed && ++cursor > schoolDays)
                        cursor = 1;
                }
                if (!placed)
                    fail(i);
            }
            if (doubles > 0) {
                --doubles;
                ++turn; // a double lesson uses two periods of the count
            }
        }
    } else {
        for (int turn = 1; turn <= count; ++turn) {
            for (int i = 0; i < classList.size(); ++i) {
                if (remaining(i) <= 0)
                    continue;
                int cursor = ChooseStartDay({grades[i]}, {classList[i]}, subject, 0);
                bool placed = false;
                for (int attempt = 0; attempt < kTries && !placed; ++attempt) {
                    const int day = cursor;
                    if (GetPeriodInfo(grades[i], day, 1) > 0)
                        placed = PlaceLessonOnDay(grades[i], classList[i], subject, teacher, doubles, day, QString());
                    else
                        cursor = 0;
                    if (!placed && ++cursor > kWeekdays)
                        cursor = 1;
                }
                if (!placed)
                    fail(i);
            }
        }
    }

    // A double lesson needs two lessons left; a single one, one.
    auto stillNeeded = [&](const Failure &f) { return GetRemainingPeriods(f.grade, f.cls, f.subject) > f.kind; };
    for (Failure &f : failures) {
        for (int d = 1; d <= schoolDays; ++d) {
            if (!stillNeeded(f))
                continue;
            if (PlaceLessonOnDay(f.grade, f.cls, f.subject, f.teacher, f.kind, d, f.kind == 1 ? kDouble : QString())) {
                f.done = true;
                break;
            }
        }
    }
    for (Failure &f : failures)
        if (!f.done && stillNeeded(f))
            forceIntoFreeCells(*this, f, schoolDays);
}

} // namespace engine
