// The random arrangement: constrained teachers first, each in a room of their own,
// then every remaining seat filled by the shuffled teachers, what is still empty
// filled along augmenting paths, and last beyond the quotas; the fees are summed
// from the seats.

#include "arrangement_engine.h"

#include <algorithm>

namespace invigilation {

int LL::CountSubstring(const QString &text, const QString &part)
{
    QString rest = text;
    rest.remove(part);
    return int((text.size() - rest.size()) / part.size());
}

// Looks inside joined cells too, so a teacher is never given two rooms of one exam.
bool LL::IsInExam(int exam, const QString &name) const { return seatedAt_[size_t(exam)].contains(name); }

bool LL::mayTake(const QString &name, int exam) const
{
    return !IsInExam(exam, name) && !excluded_.value(name).contains(exam);
}

int LL::seatsLeft(int exam, int room) const
{
    return Rooms[size_t(room)].监考人数 - int(cellNames(Grid[size_t(exam)][size_t(room)]).size());
}

void LL::startGrid()
{
    Grid.assign(Exams.size(), std::vector<QString>(Rooms.size()));
    seatedAt_.assign(Exams.size(), {});
    startQuotas_.clear();
    for (const TeacherRecord &t : Teachers)
        startQuotas_.insert(t.姓名, TeacherQuota.Item(t.姓名));
}

void LL::place(const QString &name, int exam, int room)
{
    QString &c = cell(exam, room);
    c = c.isEmpty() ? name : c + QLatin1Char('/') + name;
    seatedAt_[size_t(exam)].insert(name);
    TeacherQuota.SetItem(name, TeacherQuota.Item(name) - 1);
}

bool LL::FormatRnd()
{
    arrangement_ = {};
    Grid.clear();
    if (!AssignQuotas())
        return false;

    auto &quota = TeacherQuota;
    const QStringList keys = quota.Keys();
    const int n = int(WorkTeachers.size());
    for (int sweep = 0; sweep < 3; ++sweep) {
        for (int i = 0; i < n; ++i) {
            const int j = random_(n);
            if (j == i)
                continue;
            std::swap(WorkTeachers[size_t(i)], WorkTeachers[size_t(j)]);
            const int qi = quota.Item(keys[i]);
            quota.SetItem(keys[i], quota.Item(keys[j]));
            quota.SetItem(keys[j], qi);
        }
    }
    // The quotas moved between teachers; one who now holds more than the exams they
    // may take hands the rest on.
    capQuotasToWhatTeachersMayTake(false);

    startGrid();
    constrainedPass();
    greedyPass();
    fillLeftSeats();
    fillBeyondQuotas();
    finish();
    return true;
}

// Every designated exam is placed before anything else, so no other duty takes its
// seat; a constrained teacher then fills their own room up to their quota.
void LL::constrainedPass()
{
    const int E = int(Exams.size());
    const int ownRooms = std::min(TeacherConstraints.Count(), int(Rooms.size()));
    for (int t = 0; t < TeacherConstraints.Count(); ++t) {
        const QString &name = TeacherConstraints.KeyAt(t);
        // Designated exams ignore the quota.
        for (int d : designated_.value(name)) {
            if (t < ownRooms && seatsLeft(d - 1, t) > 0 && !IsInExam(d - 1, name))
                place(name, d - 1, t);
        }
        placeDesignatedAnywhere(name);
    }
    for (int room = 0; room < ownRooms; ++room) {
        const QString &name = TeacherConstraints.KeyAt(room);
        for (int e = 0; e < E; ++e) {
            if (excluded_.value(name).contains(e))
                continue;
            if (TeacherQuota.Item(name) <= 0)
                break;
            if (cell(e, room).isEmpty() && seatsLeft(e, room) > 0 && !IsInExam(e, name))
                place(name, e, room);
        }
    }
}

void LL::placeDesignatedAnywhere(const QString &name)
{
    for (int d : designated_.value(name)) {
        if (IsInExam(d - 1, name))
            continue;
        for (int r = 0; r < int(Rooms.size()); ++r) {
            if (seatsLeft(d - 1, r) > 0) {
                place(name, d - 1, r);
                break;
            }
        }
    }
}

// A teacher fills consecutive exams of one room until their quota is used up. One
// who may not take an exam (already seated there, or excluded) keeps their turn and
// the next teacher who may takes that seat, so nobody's exclusion stalls the pass.
void LL::greedyPass()
{
    const int E = int(Exams.size());
    const size_t n = WorkTeachers.size();
    size_t pointer = 0;
    auto skipSpent = [&] {
        while (pointer < n && TeacherQuota.Item(WorkTeachers[pointer].姓名) <= 0)
            ++pointer;
    };
    for (int r = 0; r < int(Rooms.size()); ++r) {
        const int k = Rooms[size_t(r)].监考人数;
        for (int repeat = 0; repeat < k; ++repeat) {
            for (int e = 0; e < E; ++e) {
                if (seatsLeft(e, r) <= 0)
                    continue;
                skipSpent();
                for (size_t i = pointer; i < n; ++i) {
                    const QString &name = WorkTeachers[i].姓名;
                    if (TeacherQuota.Item(name) > 0 && mayTake(name, e)) {
                        place(name, e, r);
                        break;
                    }
                }
                skipSpent();
            }
        }
    }
}

// Seats still empty are filled along augmenting paths over the exams: a teacher with
// quota left takes exam e1 in the seat of someone who moves on to exam e2, whose
// seat goes to someone moving on to e3, and so on until an exam with an empty seat
// is reached. Nobody is moved away from a designated exam. When no such path is
// left, as many seats are filled as any arrangement within the quotas, exclusions
// and designated exams could fill (the flow from teachers to exams is maximal).
void LL::fillLeftSeats()
{
    while (augmentOnce()) {
    }
}

bool LL::augmentOnce()
{
    const int E = int(Exams.size());
    std::vector<int> freeSeats(size_t(E), 0);
    for (int e = 0; e < E; ++e) {
        for (int r = 0; r < int(Rooms.size()); ++r)
            freeSeats[size_t(e)] += std::max(seatsLeft(e, r), 0);
    }
    // How each exam was reached: the teacher who enters it, and the exam and room
    // that teacher leaves (exam -1: a teacher with quota left, who leaves nothing).
    struct Step {
        QString who;
        int fromExam = -1;
        int fromRoom = -1;
    };
    std::vector<std::optional<Step>> reached(static_cast<size_t>(E));
    std::vector<int> queue;
    for (const TeacherRecord &t : WorkTeachers) {
        if (TeacherQuota.Item(t.姓名) <= 0)
            continue;
        for (int e = 0; e < E; ++e) {
            if (!reached[size_t(e)] && mayTake(t.姓名, e)) {
                reached[size_t(e)] = Step{t.姓名};
                queue.push_back(e);
            }
        }
    }
    int end = -1;
    for (size_t head = 0; head < queue.size() && end < 0; ++head) {
        const int e = queue[head];
        if (freeSeats[size_t(e)] > 0) {
            end = e;
            break;
        }
        for (int r = 0; r < int(Rooms.size()); ++r) {
            for (const QString &u : cellNames(cell(e, r))) {
                if (designated_.value(u).contains(e + 1))
                    continue;
                for (int e2 = 0; e2 < E; ++e2) {
                    if (!reached[size_t(e2)] && mayTake(u, e2)) {
                        reached[size_t(e2)] = Step{u, e, r};
                        queue.push_back(e2);
                    }
                }
            }
        }
    }
    if (end < 0)
        return false;

    int room = 0;
    while (seatsLeft(end, room) <= 0)
        ++room;
    for (int e = end;;) {
        const Step step = *reached[size_t(e)];
        QString &target = cell(e, room);
        target = target.isEmpty() ? step.who : target + QLatin1Char('/') + step.who;
        seatedAt_[size_t(e)].insert(step.who);
        if (step.fromExam < 0) {
            TeacherQuota.SetItem(step.who, TeacherQuota.Item(step.who) - 1);
            return true;
        }
        QStringList left = cellNames(cell(step.fromExam, step.fromRoom));
        left.removeOne(step.who);
        cell(step.fromExam, step.fromRoom) = left.join(QLatin1Char('/'));
        seatedAt_[size_t(step.fromExam)].remove(step.who);
        e = step.fromExam;
        room = step.fromRoom;
    }
}

// The quotas share the invigilations out evenly, but a designation or an exclusion can
// leave a seat that only a teacher whose quota is spent may take. An invigilator
// there is worth more than an even share, so such a seat goes to the allowed teacher
// with the fewest duties so far (the first in working order among equals), and the
// message after the arrangement names whose quota it exceeds.
void LL::fillBeyondQuotas()
{
    QHash<QString, int> duties;
    for (const QSet<QString> &seated : seatedAt_) {
        for (const QString &name : seated)
            ++duties[name];
    }
    for (int e = 0; e < int(Exams.size()); ++e) {
        for (int r = 0; r < int(Rooms.size()); ++r) {
            while (seatsLeft(e, r) > 0) {
                const QString fewest = freeWithFewestDuties(e, seatedAt_[size_t(e)], duties);
                if (fewest.isEmpty())
                    break;
                ++duties[fewest];
                place(fewest, e, r);
            }
        }
    }
}

// The teacher who may take a seat at the exam (not seated there, not excluded from it)
// with the fewest duties, the first in working order among equals; "" when none may.
QString LL::freeWithFewestDuties(int exam, const QSet<QString> &seatedThere, const QHash<QString, int> &duties) const
{
    const TeacherRecord *fewest = nullptr;
    for (const TeacherRecord &t : WorkTeachers) {
        if (!seatedThere.contains(t.姓名) && !excluded_.value(t.姓名).contains(exam)
            && (!fewest || duties.value(t.姓名) < duties.value(fewest->姓名)))
            fewest = &t;
    }
    return fewest ? fewest->姓名 : QString();
}

void LL::gridToSeats()
{
    const size_t E = Exams.size();
    const size_t R = Rooms.size();
    arrangement_.seats.assign(E * R, {});
    for (size_t r = 0; r < R; ++r) {
        for (size_t e = 0; e < E; ++e)
            arrangement_.seats[r * E + e] = {roomLabel(Rooms[r].试室), int(e), Grid[e][r]};
    }
}

void LL::finish()
{
    gridToSeats();
    arrangement_.made = true;
    noteRulesNotKept();
}

} // namespace invigilation
