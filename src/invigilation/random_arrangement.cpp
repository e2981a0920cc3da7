// The random arrangement: constrained teachers first, each in a room of their own,
// then every remaining seat filled by the shuffled teachers, and what is still empty
// filled by exchanges; the fees are summed from the seats.

#include "arrangement_engine.h"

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
    finish();
    return true;
}

void LL::constrainedPass()
{
    const int E = int(Exams.size());
    int roomPointer = 0;
    for (int t = 0; t < TeacherConstraints.Count(); ++t) {
        const QString &name = TeacherConstraints.KeyAt(t);
        if (roomPointer >= int(Rooms.size())) {
            // No room of their own left: the greedy pass places them, but what they
            // must invigilate is placed here, wherever a seat is free.
            placeDesignatedAnywhere(name);
            continue;
        }
        const int room = roomPointer;
        // Designated exams ignore the quota; numbers outside the exams name nothing.
        for (int d : designated_.value(name)) {
            if (d >= 1 && d <= E && cell(d - 1, room).isEmpty() && !IsInExam(d - 1, name))
                place(name, d - 1, room);
        }
        for (int e = 0; e < E; ++e) {
            if (excluded_.value(name).contains(e))
                continue;
            if (TeacherQuota.Item(name) <= 0)
                break;
            if (cell(e, room).isEmpty() && seatsLeft(e, room) > 0 && !IsInExam(e, name))
                place(name, e, room);
        }
        ++roomPointer;
    }
}

void LL::placeDesignatedAnywhere(const QString &name)
{
    for (int d : designated_.value(name)) {
        if (d < 1 || d > int(Exams.size()) || IsInExam(d - 1, name))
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

// Seats still empty: first anyone with quota left who may take them, then an
// exchange that frees such a teacher's way. What remains is reported.
void LL::fillLeftSeats()
{
    for (int r = 0; r < int(Rooms.size()); ++r) {
        for (int e = 0; e < int(Exams.size()); ++e) {
            while (seatsLeft(e, r) > 0) {
                bool placed = false;
                for (const TeacherRecord &t : WorkTeachers) {
                    if (TeacherQuota.Item(t.姓名) > 0 && mayTake(t.姓名, e)) {
                        place(t.姓名, e, r);
                        placed = true;
                        break;
                    }
                }
                if (!placed && !exchangeInto(e, r))
                    break;
            }
        }
    }
}

// A teacher t with quota left who may not take exam e: find someone u seated at
// another exam e2 who may take e, while t may take e2. Then u moves to the empty
// seat and t takes u's place.
bool LL::exchangeInto(int exam, int room)
{
    for (const TeacherRecord &t : WorkTeachers) {
        if (TeacherQuota.Item(t.姓名) <= 0)
            continue;
        for (int e2 = 0; e2 < int(Exams.size()); ++e2) {
            if (e2 == exam || !mayTake(t.姓名, e2))
                continue;
            for (int r2 = 0; r2 < int(Rooms.size()); ++r2) {
                QStringList names = cellNames(cell(e2, r2));
                for (QString &u : names) {
                    if (!mayTake(u, exam) || designated_.value(u).contains(e2 + 1))
                        continue;
                    const QString moved = u;
                    u = t.姓名;
                    cell(e2, r2) = names.join(QLatin1Char('/'));
                    seatedAt_[size_t(e2)].remove(moved);
                    seatedAt_[size_t(e2)].insert(t.姓名);
                    TeacherQuota.SetItem(t.姓名, TeacherQuota.Item(t.姓名) - 1);
                    TeacherQuota.SetItem(moved, TeacherQuota.Item(moved) + 1);
                    place(moved, exam, room);
                    return true;
                }
            }
        }
    }
    return false;
}

void LL::gridToSeats()
{
    const size_t E = Exams.size();
    const size_t R = Rooms.size();
    arrangement_.seats.assign(E * R, {});
    for (size_t r = 0; r < R; ++r) {
        for (size_t e = 0; e < E; ++e)
            arrangement_.seats[r * E + e] = {Rooms[r].试室, int(e), Grid[e][r]};
    }
}

void LL::finish()
{
    gridToSeats();
    arrangement_.made = true;
    noteRulesNotKept();
}

} // namespace invigilation
