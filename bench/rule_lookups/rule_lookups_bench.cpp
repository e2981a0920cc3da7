// Times the rule lookups that the scheduling engine asks for every candidate cell,
// on the benchmark school with every class's lessons laid into its week in order.

#include "datastore/database.h"
#include "datastore/rule_set.h"
#include "datastore/timetable_load.h"
#include "platform/dialogs.h"
#include "support/school_builder.h"
#include "support/temp_data_dir.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

struct Probe {
    QString grade, cls, subject, teacher;
};
// Shared by all benchmarks below and filled once by setUpSchool. It must not be empty when they
// run, since they take an index modulo its size.
std::vector<Probe> g_probes;
std::shared_ptr<const datastore::RuleSet> g_rules;
datastore::Timetable g_grid;

void setUpSchool()
{
    if (!testsupport::benchmarkSchool().write())
        qFatal("cannot write the benchmark school");
    g_rules = datastore::RuleSet::Load(Module1::SharedDatabase());
    Module2::PrepareRun(*g_rules, g_grid);
    auto rs = Module1::OpenRecordset("select 年级,班级,科目,教师 from 教师课程 order by ID");
    datastore::Timetable &grid = g_grid;
    int pos = 0;
    QString lastClass;
    for (int r = 0; r < rs->RecordCount(); ++r) {
        Probe p{rs->TextAt(r, 0), rs->TextAt(r, 1), rs->TextAt(r, 2), rs->TextAt(r, 3)};
        g_probes.push_back(p);
        // pos counts the filled periods of one class and restarts when the class name changes, so
        // this relies on the rows of a class following each other in ID order.
        if (p.cls != lastClass) {
            pos = 0;
            lastClass = p.cls;
        }
        const datastore::ClassRef cls = grid.classes().ref(p.grade, p.cls);
        // Positions 0 to 39 run through five days of eight periods: 0 is day 1, period 1; 8 is day
        // 2, period 1; 39 is day 5, period 8. Lessons beyond 40 are left out.
        for (int i = 0; i < g_rules->GetRemainingPeriods(p.grade, p.cls, p.subject) && pos < 40; ++i, ++pos)
            grid.SetCell(cls, pos / 8 + 1, pos % 8 + 1, p.subject + "_" + p.teacher + "_");
    }
}

void BM_IsTeacherBusy(benchmark::State &state)
{
    size_t i = 0;
    for (auto _ : state) {
        // i is already incremented when day and period are derived: the first pass asks probe 0
        // about day 2, period 2. As 5 and 8 share no factor, 40 passes cover all 40 cells.
        const Probe &p = g_probes[i++ % g_probes.size()];
        // DoNotOptimize keeps the compiler from dropping a lookup whose result is unused.
        benchmark::DoNotOptimize(g_rules->IsTeacherBusy(g_grid, p.subject, p.teacher, int(i % 5) + 1, int(i % 8) + 1));
    }
}
BENCHMARK(BM_IsTeacherBusy);

void BM_IsSlotBlocked(benchmark::State &state)
{
    size_t i = 0;
    for (auto _ : state) {
        const Probe &p = g_probes[i++ % g_probes.size()];
        benchmark::DoNotOptimize(g_rules->IsSlotBlocked(p.grade, p.cls, p.subject, int(i % 5) + 1, int(i % 8) + 1));
    }
}
BENCHMARK(BM_IsSlotBlocked);

void BM_GetPeriodInfo(benchmark::State &state)
{
    size_t i = 0;
    for (auto _ : state) {
        const Probe &p = g_probes[i++ % g_probes.size()];
        // The last argument runs from 0 to 5 here, without the + 1 that the other benchmarks add.
        benchmark::DoNotOptimize(g_rules->GetPeriodInfo(p.grade, int(i % 5) + 1, int(i % 6)));
    }
}
BENCHMARK(BM_GetPeriodInfo);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    platform::ScriptedDialogs dialogs;
    testsupport::TempDataDir data;
    // Runs before the benchmarks start, so loading the rules and filling the grid stay out of the
    // measured times.
    setUpSchool();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
