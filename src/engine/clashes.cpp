#include "clashes.h"

#include "double_pairs.h"
#include "engine.h"

#include <QHash>

using namespace engine;

namespace {

bool holdsLesson(const QString &value) { return !datastore::isFreeCell(value); }

// The lesson cells of the grid grouped by weekday, period and teacher, each group in
// grid order; `next` of a position is the following cell of its group, or -1. One pass
// in grid order links each cell to the group's last one. A lesson without a teacher
// is in no group: nobody meets it.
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
            if (datastore::isNobody(name))
                continue;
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
    QString cls, subject, teacher, status;
    int day, period;
};

Outer readOuter(const datastore::Timetable &g, int pos)
{
    const datastore::Timetable::CellRef &ref = g.RefAt(pos);
    const QString &value = g.ItemAt(pos);
    return Outer{g.classes().byId(ref.classId).cls,
                 names::part(value, 0).toString(),
                 names::part(value, 1).toString(),
                 names::part(value, 2).toString(),
                 ref.day,
                 ref.period};
}

// Whether the lessons at two positions are one combined lesson of a 合班 row.
bool oneCombinedLesson(const datastore::RuleSet &rules, const datastore::Timetable &g, int a, int b)
{
    return rules.OneCombinedLesson(g.classes().byId(g.RefAt(a).classId), g.ItemAt(a),
                                   g.classes().byId(g.RefAt(b).classId), g.ItemAt(b));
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
void outerScan(const datastore::Timetable &g, Visit visit)
{
    for (int i = 0; i < g.Count(); ++i) {
        if (g.RefAt(i).classId < 0 || !holdsLesson(g.ItemAt(i)))
            continue;
        visit(i, readOuter(g, i));
    }
}

} // namespace

namespace Module2 {

platform::OrderedDict<> FindTeacherClashes(const datastore::RuleSet &rules, const datastore::Timetable &g)
{
    const SlotIndex index(g);
    Recorder rec(g);
    const int last = g.Count() - 1;
    outerScan(g, [&](int i, const Outer &o) {
        if (!datastore::isNobody(o.teacher) && rules.ViolatesTeacherExclusion(g, o.teacher, o.day, o.period))
            rec.record(i);
        int at = i; // where the outer cell is recorded; moves on to a double's second period
        for (int q = index.next[size_t(i)]; q >= 0; q = index.next[size_t(q)]) {
            const datastore::ClassRef &qc = g.classes().byId(g.RefAt(q).classId);
            if (qc.cls == o.cls)
                continue;
            const QString &qv = g.ItemAt(q);
            if (oneCombinedLesson(rules, g, i, q))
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
// teacher-unavailable times, so that a clash cell in such a time is still found. A
// clash is a teacher in two classes at one time, unless the two lessons are one
// combined lesson of a 合班 row; a breach is a lesson while an excluded colleague
// teaches anywhere. Lessons typed in by hand count like placed ones. A cell keeps the
// first code found for it, in grid order.
platform::OrderedDict<> conflictScan(const datastore::RuleSet &rules, const datastore::Timetable &g,
                                     bool ruleBreaches)
{
    const SlotIndex index(g);
    Recorder rec(g);
    const QString clash = QStringLiteral("1_");
    // Two double lessons that meet are coloured whole: each with its own other half,
    // recorded in period order.
    auto recordClash = [&](int pos, bool wholeDouble) {
        const datastore::Timetable::CellRef &ref = g.RefAt(pos);
        const int partner = wholeDouble ? doublePartner(g, ref.classId, ref.day, ref.period) : 0;
        const int half = partner ? g.Find(ref.classId, ref.day, partner) : -1;
        const auto [first, second] = partner < ref.period ? std::pair{half, pos} : std::pair{pos, half};
        for (const int at : {first, second})
            if (at >= 0)
                rec.record(at, clash);
    };
    outerScan(g, [&](int i, const Outer &o) {
        if (!datastore::isNobody(o.teacher) && rules.ViolatesTeacherExclusionInWeek(g, o.teacher, o.day, o.period))
            rec.record(i, QStringLiteral("4_"));
        if (ruleBreaches && rules.IsSlotBlocked(g.RefAt(i).classId, o.subject, o.day, o.period))
            rec.record(i, QStringLiteral("2_"));
        if (ruleBreaches && rules.IsTeacherUnavailable(o.teacher, o.day, o.period))
            rec.record(i, QStringLiteral("3_"));
        for (int q = index.next[size_t(i)]; q >= 0; q = index.next[size_t(q)]) {
            if (oneCombinedLesson(rules, g, i, q))
                continue;
            const bool doubles = o.status == kDouble && names::part(g.ItemAt(q), 2) == kDouble;
            recordClash(i, doubles);
            recordClash(q, doubles);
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
