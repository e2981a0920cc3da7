// Runs AutoSchedule and CheckConflicts on the benchmark school, or on a copy of a
// given data folder's Database.db, and prints one "name value unit" line per figure.

#include "datastore/database.h"
#include "datastore/rule_model.h"
#include "engine/auto_schedule.h"
#include "engine/clashes.h"
#include "platform/dialogs.h"
#include "support/school_builder.h"
#include "support/temp_data_dir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <cstdio>
#include <sys/resource.h>

namespace {

void print(const char *name, double value, const char *unit)
{
    std::printf("%s %.6g %s\n", name, value, unit);
}

int scalar(const QString &sql)
{
    auto rs = Module1::OpenRecordset(sql);
    return rs && rs->RecordCount() ? rs->Text(0).toInt() : 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    platform::ScriptedDialogs dialogs;
    testsupport::TempDataDir data;
    if (argc > 1) {
        const QString target = data.file("Database.db");
        QFile::remove(target);
        if (!QFile::copy(QString::fromLocal8Bit(argv[1]) + "/Database.db", target)) {
            std::fprintf(stderr, "cannot read %s/Database.db\n", argv[1]);
            return 1;
        }
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    } else if (!testsupport::benchmarkSchool().write()) {
        std::fprintf(stderr, "cannot write the benchmark school\n");
        return 1;
    }

    engine::QuietReporter reporter;
    QElapsedTimer clock;
    clock.start();
    Module2::AutoSchedule(reporter);
    const double runMs = clock.nsecsElapsed() / 1e6;

    clock.restart();
    const platform::OrderedDict<> report = Module2::CheckConflicts();
    const double reportMs = clock.nsecsElapsed() / 1e6;

    int unplaced = 0;
    for (const auto &kv : Module2::RemainingPeriods())
        unplaced += std::max(0, kv.second.section('_', 0, 0).toInt());
    QMap<QString, int> byCode;
    for (const auto &kv : report)
        ++byCode[kv.second.section('_', 0, 0)];
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);

    print("run", runMs, "ms");
    print("conflict_report", reportMs, "ms");
    print("lessons_required", scalar("select sum(课时) from 临时课时"), "lessons");
    print("lessons_placed", scalar("select count(*) from 课表 where 科目<>''"), "lessons");
    print("remaining_unplaced", unplaced, "lessons");
    print("clash_cells", Module2::ClashCells().Count(), "cells");
    for (const char *code : {"1", "2", "3", "4"})
        print(qPrintable(QStringLiteral("conflicts_code_%1").arg(code)), byCode.value(code), "cells");
    print("peak_memory", usage.ru_maxrss / 1024.0, "MiB");
    if (!dialogs.messages().isEmpty())
        std::fprintf(stderr, "messages: %s\n", qPrintable(dialogs.messages().join(" | ")));
    return 0;
}
