#include "clashes.h"

#include "engine.h"

#include <QHash>

using namespace engine;

namespace {

bool holdsLesson(const QString &value) { return !datastore::isFreeCell(value); }

// The lesson cells of the grid grouped by weekday, period and teacher, each group in
// grid order; `next` of a position is the following cell of its group, or -1. One pass
// in grid order links each cell to the group's last one.
struct SlotIndex {
    std::vector<int> next;

    explicit SlotIndex(const datastore::Timetable &g)
    {
        const int n = g.Count();
        next.assign(size_t(n), -1);
        QHash<QStringView, quint32> teacherIds;
        QHash<quint64, int> lastOfGroup;
        for (int pos = 0; pos < n; ++pos) {
            const datastore::Timetable::CellRef &ref = g.RefAt(pos);
            if (ref.classId < 0 || !holdsLesson(g.ItemAt(pos)))
                continue;
            const QStringView name = names::part(g.ItemAt(pos), 1);
            auto known = teacherIds.constFind(name);
            const quint32 teacher =
                known != teacherIds.constEnd() ? known.value() : *teacherIds.insert(name, quint32(teacherIds.size()));
            const quint64 group = (quint64(teacher) << 32) | (quint64(quint16(ref.day)) << 16) | quint16(ref.period);
            auto last = lastOfGroup.find(group);
            if (last == lastOfGroup.end()) {
                lastOfGroup.insert(group, pos);
            } else {
                next[size_t(last.value())] = pos;
                last.value() = pos;
            }
        }
    }
};

// What the outer cell of a scan holds, read once when the scan reaches it.
struct Outer {
    QString grade, cls, subject, teacher, status;
    int day, period;
    const QStringList *combined; // the combined-class list naming the class, or nullptr
};

Outer readOuter(const datastore::RuleSet &rules, const datastore::Timetable &g, int pos)
{
    const datastore::Timetable::CellRef &ref = g.RefAt(pos);
    const datastore::ClassRef &cls = g.classes().byId(ref.classId);
    const QString &value = g.ItemAt(pos);
    Outer o{cls.grade,
            cls.cls,
            names::part(value, 0).toString(),
            names::part(value, 1).toString(),
            names::part(value, 2).toString(),
            ref.day,
            ref.period,
            nullptr};
    o.combined = rules.CombinedClassesOf(o.grade, o.subject, o.cls);
    return o;
}

class Recorder {
public:
    explicit Recorder(const datastore::Timetable &g) : g_(g) {}
    void record(int pos, const QString &code = QString())
    {
        const QString &key = g_.KeyAt(pos);
        if (!result.Exists(key))
            result.Add(key, code + g_.ItemAt(pos));
    }
    bool sameValue(int a, int b) const
    {
        const int n = g_.Count();
        return a >= 0 && b >= 0 && a < n && b < n && g_.ItemAt(a) == g_.ItemAt(b);
    }
    platform::OrderedDict<> result;

private:
    const datastore::Timetable &g_;
};

// Walks the outer scan: calls visit(i, outer) for every lesson cell i. The second half
// of a double lesson is visited too: it may clash with a lesson the first half does not.
template <typename Visit>
void outerScan(const datastore::RuleSet &rules, const datastore::Timetable &g, Visit visit)
{
    for (int i = 0; i < g.Count(); ++i) {
        if (g.RefAt(i).classId < 0 || !holdsLesson(g.ItemAt(i)))
            continue;
        visit(i, readOuter(rules, g, i));
    }
}

} // namespace

namespace Module2 {

platform::OrderedDict<> FindTeacherClashes(const datastore::RuleSet &rules, const datastore::Timetable &g)
{
    const SlotIndex index(g);
    Recorder rec(g);
    const int last = g.Count() - 1;
    outerScan(rules, g, [&](int i, const Outer &o) {
        if (rules.ViolatesTeacherExclusion(g, o.teacher, o.day, o.period))
            rec.record(i);
        int at = i; // where the outer cell is recorded; moves on to a double's second period
        for (int q = index.next[size_t(i)]; q >= 0; q = index.next[size_t(q)]) {
            const datastore::ClassRef &qc = g.classes().byId(g.RefAt(q).classId);
            if (qc.cls == o.cls)
                continue;
            const QString &qv = g.ItemAt(q);
            if (names::part(qv, 0) == o.subject && o.combined && o.combined->contains(qc.cls))
                continue;
            if (o.status == kDouble && names::part(qv, 2) == kDouble) {
                if (rec.sameValue(at + 1, at)) {
                    rec.record(at);
                    ++at;
                }
                if (q != last) {
                    if (rec.sameValue(q + 1, q)) {
                        rec.record(q);
                        if (index.next[size_t(q)] == q + 1)
                            q = q + 1; // the inner scan skips the double's second period
                    }
                } else if (rec.sameValue(q - 1, q)) {
                    rec.record(q - 1);
                }
            } else {
                rec.record(at);
                rec.record(q);
            }
        }
    });
    return rec.result;
}

namespace {

// The conflict report's scan; without `ruleBreaches` it leaves out the blocked and
// teacher-unavailable times, so that a clash cell in such a time is still found.
platform::OrderedDict<> conflictScan(const datastore::RuleSet &rules, const datastore::Timetable &g,
                                     bool ruleBreaches)
{
    const SlotIndex index(g);
    Recorder rec(g);
    const QString clash = QStringLiteral("1_");
    const int last = g.Count() - 1;
    outerScan(rules, g, [&](int i, const Outer &o) {
        if (rules.ViolatesTeacherExclusion(g, o.teacher, o.day, o.period))
            rec.record(i, QStringLiteral("4_"));
        if (ruleBreaches && rules.IsSlotBlocked(g.RefAt(i).classId, o.subject, o.day, o.period))
            rec.record(i, QStringLiteral("2_"));
        if (ruleBreaches && rules.IsTeacherUnavailable(o.teacher, o.day, o.period))
            rec.record(i, QStringLiteral("3_"));
        int at = i;
        for (int q = index.next[size_t(i)]; q >= 0; q = index.next[size_t(q)]) {
            const datastore::ClassRef &qc = g.classes().byId(g.RefAt(q).classId);
            if (qc.cls == o.cls)
                continue;
            // Combined classes share a teacher only for their own subject.
            if (o.combined && o.combined->contains(o.cls) && o.combined->contains(qc.cls)
                && names::part(g.ItemAt(q), 0) == o.subject)
                continue;
            if (o.status == kDouble && names::part(g.ItemAt(q), 2) == kDouble) {
                if (rec.sameValue(at + 1, at)) {
                    rec.record(at, clash);
                    rec.record(at + 1, clash);
                    ++at;
                } else if (at > 0) {
                    if (rec.sameValue(at - 1, at))
                        rec.record(at - 1, clash);
                    rec.record(at, clash);
                }
                if (q != last) {
                    if (rec.sameValue(q + 1, q)) {
                        rec.record(q, clash);
                        rec.record(q + 1, clash);
                        if (index.next[size_t(q)] == q + 1)
                            q = q + 1;
                    } else {
                        if (rec.sameValue(q - 1, q))
                            rec.record(q - 1, clash);
                        rec.record(q, clash);
                    }
                }
            } else {
                rec.record(at, clash);
                rec.record(q, clash);
            }
        }
    });
    return rec.result;
}

} // namespace

platform::OrderedDict<> CheckConflicts(const datastore::RuleSet &rules, const datastore::Timetable &g)
{
    return conflictScan(rules, g, true);
}

platform::OrderedDict<> ClashCells(const datastore::RuleSet &rules, const datastore::Timetable &g)
{
    return conflictScan(rules, g, false);
}

} // namespace Module2
