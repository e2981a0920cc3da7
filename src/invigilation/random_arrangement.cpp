// The random arrangement: constrained teachers first, each in a room of their own,
// then every remaining seat filled greedily by the shuffled teachers, with the fee
// of each teacher summed on the way.

#include "arrangement_engine.h"

#include "invigilation_maps.h"

#include <QSet>
#include <cmath>

namespace invigilation {

namespace {

// Exam numbers of a ","-list; entries that are not whole numbers are left out.
QList<int> examNumbers(const QString &list)
{
    QList<int> numbers;
    for (const QString &part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (ok)
            numbers.append(n);
    }
    return numbers;
}

bool excludes(const QString &excludedList, int exam)
{
    return examNumbers(excludedList).contains(exam + 1);
}

// Whole numbers with halves to the even neighbour.
qlonglong wholeNumber(const QVariant &v) { return qlonglong(std::nearbyint(v.toDouble())); }

} // namespace

int LL::CountSubstring(const QString &text, const QString &part)
{
    QString rest = text;
    rest.remove(part);
    return int((text.size() - rest.size()) / part.size());
}

// Looks inside joined cells too, so a teacher is never given two rooms of one exam.
bool LL::IsInExam(int exam, const QString &name) const
{
    for (const QString &c : Grid[size_t(exam)]) {
        if (cellNames(c).contains(name))
            return true;
    }
    return false;
}

void LL::place(const QString &name, int exam, int room, bool append)
{
    QString &c = cell(exam, room);
    c = append ? c + QLatin1Char('/') + name : name;

    auto &quota = 连监考::TeacherQuota();
    quota.SetItem(name, quota.Item(name) - 1);

    const QVariant allowance = 连监考::SubjectFees().Item(Exams[size_t(exam)].考试科目);
    auto &fees = 连监考::TeacherFees();
    if (!fees.Exists(name))
        fees.Add(name, allowance);
    else
        fees.SetItem(name, wholeNumber(allowance) + wholeNumber(fees.Item(name)));
}

bool LL::FormatRnd()
{
    Results.clear();
    Grid.clear();
    if (!AssignQuotas())
        return false;

    auto &quota = 连监考::TeacherQuota();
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

    const size_t E = Exams.size();
    const size_t R = Rooms.size();
    Results.assign(E * R, {});
    Grid.assign(E, std::vector<QString>(R));
    连监考::TeacherFees().RemoveAll();

    constrainedPass();
    greedyPass();

    for (size_t r = 0; r < R; ++r) {
        for (size_t e = 0; e < E; ++e)
            Results[r * E + e] = {Rooms[r].试室, int(e), Grid[e][r]};
    }
    return true;
}

void LL::constrainedPass()
{
    const auto &constraints = 连监考::TeacherConstraints();
    const auto &quota = 连监考::TeacherQuota();
    const int E = int(Exams.size());
    int roomPointer = 0;
    for (int t = 0; t < constraints.Count(); ++t) {
        if (roomPointer >= int(Rooms.size()))
            break; // the rest are placed by the greedy pass alone
        const QString &name = constraints.KeyAt(t);
        const QStringList parts = constraints.ItemAt(t).split(QLatin1Char('_'));
        const QString excluded = parts.value(0);
        const int room = roomPointer;

        // Designated exams ignore the quota; numbers outside the exams name nothing.
        for (int d : examNumbers(parts.value(1))) {
            if (d >= 1 && d <= E && cell(d - 1, room).isEmpty())
                place(name, d - 1, room, false);
        }
        for (int e = 0; e < E; ++e) {
            if (excludes(excluded, e))
                continue;
            if (quota.Item(name) <= 0)
                break;
            if (cell(e, room).isEmpty())
                place(name, e, room, false);
        }
        ++roomPointer;
    }
}

void LL::greedyPass()
{
    const auto &quota = 连监考::TeacherQuota();
    const int E = int(Exams.size());
    const size_t n = WorkTeachers.size();
    size_t pointer = 0;
    for (int r = 0; r < int(Rooms.size()); ++r) {
        const int k = Rooms[size_t(r)].监考人数;
        for (int repeat = 0; repeat < k; ++repeat) {
            for (int e = 0; e < E; ++e) {
                while (pointer < n && quota.Item(WorkTeachers[pointer].姓名) <= 0)
                    ++pointer;
                if (pointer >= n)
                    continue;
                const TeacherRecord &teacher = WorkTeachers[pointer];
                const bool mayTake = !IsInExam(e, teacher.姓名) && !excludes(teacher.不监考场次, e);
                const QString &c = cell(e, r);
                if (k <= 1) {
                    if (!c.isEmpty())
                        continue;
                    if (mayTake)
                        place(teacher.姓名, e, r, false);
                } else if (c.isEmpty() && mayTake) {
                    place(teacher.姓名, e, r, false);
                } else if (!c.isEmpty() && mayTake && CountSubstring(c, QStringLiteral("/")) < k - 1) {
                    place(teacher.姓名, e, r, true);
                }
                if (quota.Item(teacher.姓名) <= 0)
                    ++pointer;
            }
        }
    }
}

} // namespace invigilation
