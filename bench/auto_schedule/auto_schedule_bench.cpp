// Runs AutoSchedule and CheckConflicts on the benchmark school, or on a copy of a
// given data folder's Database.db, and prints one "name value unit" line per figure.

#include "datastore/database.h"
#include "engine/clashes.h"
#include "platform/dialogs.h"
#include "session/school.h"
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
    session::School &school = session::school();
    const engine::RunResult result = school.schedule(reporter);
    const double runMs = clock.nsecsElapsed() / 1e6;

    clock.restart();
    const platform::OrderedDict<> report = Module2::CheckConflicts(school.rules(), school.timetable());
    const double reportMs = clock.nsecsElapsed() / 1e6;

    const int unplaced = result.lessonsUnplaced;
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
    print("clash_cells", result.clashCount, "cells");
    for (const char *code : {"1", "2", "3", "4"})
        print(qPrintable(QStringLiteral("conflicts_code_%1").arg(code)), byCode.value(code), "cells");
    print("peak_memory", usage.ru_maxrss / 1024.0, "MiB");
    // The stored timetable, one tab-separated row per line, for comparing runs.
    if (const QString dump = qEnvironmentVariable("LANXU_BENCH_TIMETABLE"); !dump.isEmpty()) {
        QFile out(dump);
        auto rs = Module1::OpenRecordset("select ID,年级,班级,星期,节数,科目,教师,状态 from 课表 order by ID");
        if (!rs || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(dump));
            return 1;
        }
        for (int r = 0; r < rs->RecordCount(); ++r) {
            QStringList row;
            for (int c = 0; c < 8; ++c)
                row << rs->TextAt(r, c);
            out.write((row.join('\t') + '\n').toUtf8());
        }
    }
    if (!dialogs.messages().isEmpty())
        std::fprintf(stderr, "messages: %s\n", qPrintable(dialogs.messages().join(" | ")));
    return 0;
}
