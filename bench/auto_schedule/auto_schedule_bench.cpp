// Runs AutoSchedule and CheckConflicts on the two benchmark schools (60 and 180
// classes) and prints their figures side by side; or on one school, or on a copy of a
// given data folder's Database.db, one "name value unit" line per figure.
//
//   bench_auto_schedule                       both schools, a table
//   bench_auto_schedule --school small|large  one school, "name value unit" lines
//   bench_auto_schedule --dump FILE ...       also writes the saved 课表 and 临时课时
//   bench_auto_schedule [options] DATA-FOLDER that folder's Database.db instead
//
// Each school is measured in a process of its own, so that its peak memory is its own.

#include "../bench_stats.h"
#include "datastore/database.h"
#include "engine/auto_schedule.h"
#include "engine/clashes.h"
#include "engine/lesson_balance.h"
#include "platform/dialogs.h"
#include "session/school.h"
#include "support/school_builder.h"
#include "support/temp_data_dir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace {

constexpr int kRuns = 5; // times are the median of this many runs on the same school

struct Options {
    QString school; // "small", "large" or empty for both
    QString dump;
    QString dataFolder;
};

// Processor time of this thread: the run without the waits for the disk.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int scalar(const QString &sql)
{
    auto rs = Module1::OpenRecordset(sql);
    return rs && rs->RecordCount() ? rs->Text(0).toInt() : 0;
}

// 课表 and 临时课时 as the run saved them, one row a line, for comparing runs.
bool writeTimetable(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const char *sql : {"select ID,年级,班级,星期,节数,科目,教师,状态 from 课表 order by ID",
                            "select rowid,年级,班级,科目,课时,连堂课,主副课 from 临时课时 order by rowid"}) {
        auto rs = Module1::OpenRecordset(QString::fromUtf8(sql));
        if (!rs)
            return false;
        for (int r = 0; r < rs->RecordCount(); ++r) {
            QStringList row;
            for (int c = 0; c < rs->FieldCount(); ++c)
                row << rs->TextAt(r, c);
            f.write((row.join(QLatin1Char('|')) + QLatin1Char('\n')).toUtf8());
        }
    }
    return true;
}

bool prepareSchool(const testsupport::TempDataDir &data, const Options &o)
{
    if (o.dataFolder.isEmpty())
        return (o.school == QLatin1String("large") ? testsupport::largeBenchmarkSchool()
                                                   : testsupport::benchmarkSchool())
            .write();
    const QString target = data.file("Database.db");
    QFile::remove(target);
    if (!QFile::copy(o.dataFolder + "/Database.db", target))
        return false;
    return QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
}

// One school in this process: prints "name value unit" lines.
int measure(const Options &o)
{
    platform::ScriptedDialogs dialogs;
    testsupport::TempDataDir data;
    if (!prepareSchool(data, o)) {
        std::fprintf(stderr, "cannot prepare the school\n");
        return 1;
    }
    std::vector<double> runs, cpu, reports;
    platform::OrderedDict<> report;
    session::School &school = session::school();
    engine::RunResult result;
    for (int i = 0; i < kRuns; ++i) {
        engine::QuietReporter reporter;
        QElapsedTimer clock;
        const double cpuBefore = cpuMs();
        clock.start();
        result = school.schedule(reporter);
        runs.push_back(clock.nsecsElapsed() / 1e6);
        cpu.push_back(cpuMs() - cpuBefore);
        clock.restart();
        report = Module2::CheckConflicts(school.rules(), school.timetable());
        reports.push_back(clock.nsecsElapsed() / 1e6);
    }
    if (!o.dump.isEmpty() && !writeTimetable(o.dump)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(o.dump));
        return 1;
    }

    QMap<QString, int> byCode;
    for (const auto &kv : report)
        ++byCode[kv.second.section('_', 0, 0)];
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const int placed = scalar("select count(*) from 课表 where 科目<>''");
    auto print = [](const char *name, double value, const char *unit) {
        std::printf("%s %.6g %s\n", name, value, unit);
    };
    print("classes", scalar("select count(distinct 年级||'_'||班级) from 课表"), "classes");
    print("run", bench::median(runs), "ms");
    print("run_cpu", bench::median(cpu), "ms");
    print("run_per_lesson", placed ? bench::median(runs) * 1000.0 / placed : 0.0, "us");
    print("conflict_report", bench::median(reports), "ms");
    print("lessons_required", scalar("select sum(课时) from 临时课时"), "lessons");
    print("lessons_placed", placed, "lessons");
    print("unplaced", result.lessonsUnplaced, "lessons");
    print("over_placed", result.lessonsOverPlaced, "lessons");
    print("clash_cells", result.clashCount, "cells");
    print("in_unavailable_time", result.lessonsInUnavailableTime, "lessons");
    print("in_blocked_time", result.lessonsInBlockedTime, "lessons");
    for (const char *code : {"1", "2", "3", "4"})
        print(qPrintable(QStringLiteral("conflicts_code_%1").arg(code)), byCode.value(code), "cells");
    print("peak_memory", usage.ru_maxrss / 1024.0, "MiB");
    if (!dialogs.messages().isEmpty())
        std::fprintf(stderr, "messages: %s\n", qPrintable(dialogs.messages().join(" | ")));
    return 0;
}

// Both schools, each in a child process, as one table.
int compareSchools(const Options &o)
{
    QList<QStringList> columns; // per school: its output lines
    for (const QString school : {QStringLiteral("small"), QStringLiteral("large")}) {
        QStringList args{QStringLiteral("--school"), school};
        if (!o.dump.isEmpty())
            args << QStringLiteral("--dump") << o.dump + QLatin1Char('.') + school;
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), args);
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            std::fprintf(stderr, "the %s school failed\n", qPrintable(school));
            return 1;
        }
        columns << QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    std::printf("%-18s %14s %14s\n", "figure", "60 classes", "180 classes");
    for (qsizetype i = 0; i < columns[0].size() && i < columns[1].size(); ++i) {
        const QStringList a = columns[0][i].split(QLatin1Char(' ')), b = columns[1][i].split(QLatin1Char(' '));
        std::printf("%-18s %14s %14s  %s\n", qPrintable(a.value(0)), qPrintable(a.value(1)), qPrintable(b.value(1)),
                    qPrintable(a.value(2)));
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Options o;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--school") && i + 1 < args.size())
            o.school = args[++i];
        else if (args[i] == QLatin1String("--dump") && i + 1 < args.size())
            o.dump = args[++i];
        else
            o.dataFolder = args[i];
    }
    if (o.school.isEmpty() && o.dataFolder.isEmpty())
        return compareSchools(o);
    return measure(o);
}
