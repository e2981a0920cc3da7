// Times the import's check (检查数据) on workbooks a school can make by accident or by
// filling a sheet down, and prints one line per workbook: its name, the time of the
// check, the peak memory of the process after reading the workbook and after the
// check, and the lines the check wrote. Each workbook is read and checked in a process
// of its own, so that its peak memory is its own.
//
//   bench_import_check                  every workbook, a table
//   bench_import_check --book NAME      one workbook, "name value unit" lines
//
// The check's cost should grow with the rows: ten times the rows, about ten times the
// time and the memory.

#include "exchange/check_pass.h"
#include "exchange/import_sheets.h"
#include "platform/dialogs.h"
#include "platform/workbook/workbook_reader.h"
#include "platform/workbook/workbook_writer.h"
#include "support/temp_data_dir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <sys/resource.h>

namespace {

double peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void save(platform::WorkbookWriter &book, const QString &path)
{
    QString error;
    if (!book.save(path, &error))
        qFatal("cannot write %s: %s", qPrintable(path), qPrintable(error));
}

void header(platform::SheetWriter &sheet, int columns)
{
    for (int c = 1; c <= columns; ++c)
        sheet.setText(1, c, QStringLiteral("列%1").arg(c));
}

// `rows` data rows of the named sheet, numbered down its first column, each holding
// the same `cells` after its number.
void equalRowsOf(const QString &path, const QString &sheetName, int rows, const QVariantList &cells)
{
    platform::WorkbookWriter book;
    platform::SheetWriter &sheet = book.addSheet(sheetName);
    header(sheet, 6);
    for (int r = 2; r <= rows + 1; ++r) {
        sheet.setNumber(r, 1, r - 1);
        for (int c = 0; c < cells.size(); ++c) {
            if (cells[c].typeId() == QMetaType::QString)
                sheet.setText(r, c + 2, cells[c].toString());
            else
                sheet.setNumber(r, c + 2, cells[c].toDouble());
        }
    }
    save(book, path);
}

// 固定科目 and 教师特定安排 whose rows are equal in every column the check compares.
void equalRows(const QString &path, int rows)
{
    equalRowsOf(path, QStringLiteral("固定科目"), rows,
                {QStringLiteral("高一"), QStringLiteral("高一1"), 1, 1, QStringLiteral("语文")});
}

void equalTeacherTimes(const QString &path, int rows)
{
    equalRowsOf(path, QStringLiteral("教师特定安排"), rows, {QStringLiteral("王五"), 1, 1, 5, 5});
}

// 固定科目 whose 编号 is filled down and nothing else: every row lacks five cells.
void filledDownNumbers(const QString &path, int rows)
{
    platform::WorkbookWriter book;
    platform::SheetWriter &sheet = book.addSheet(QStringLiteral("固定科目"));
    header(sheet, 6);
    for (int r = 2; r <= rows + 1; ++r)
        sheet.setNumber(r, 1, r - 1);
    save(book, path);
}

// 固定科目 with its header and the number 1 in H12000.
void strayCell(const QString &path)
{
    platform::WorkbookWriter book;
    platform::SheetWriter &sheet = book.addSheet(QStringLiteral("固定科目"));
    header(sheet, 6);
    sheet.setNumber(12000, 8, 1);
    save(book, path);
}

// Every sheet the import takes, each with its header and one value in IV65536.
void sparseSheets(const QString &path)
{
    platform::WorkbookWriter book;
    for (const exchange::ImportSheet &def : exchange::importSheets()) {
        platform::SheetWriter &sheet = book.addSheet(def.name);
        header(sheet, int(def.columns.size()));
        sheet.setNumber(65536, 256, 1);
    }
    save(book, path);
}

struct Book {
    const char *name;
    int rows;
    void (*write)(const QString &path, int rows);
};

const Book kBooks[] = {
    {"equal_rows_1000", 1000, equalRows},
    {"equal_rows_10000", 10000, equalRows},
    {"equal_rows_100000", 100000, equalRows},
    {"teacher_times_1000", 1000, equalTeacherTimes},
    {"teacher_times_10000", 10000, equalTeacherTimes},
    {"teacher_times_100000", 100000, equalTeacherTimes},
    {"filled_down_1000", 1000, filledDownNumbers},
    {"filled_down_10000", 10000, filledDownNumbers},
    {"stray_cell_H12000", 0, [](const QString &path, int) { strayCell(path); }},
    {"sparse_IV65536_x9", 0, [](const QString &path, int) { sparseSheets(path); }},
};

int measure(const QString &name)
{
    const Book *book = nullptr;
    for (const Book &b : kBooks)
        if (name == QLatin1String(b.name))
            book = &b;
    if (!book)
        return 2;
    platform::ScriptedDialogs dialogs;
    testsupport::TempDataDir data;
    const QString path = data.file(QStringLiteral("book.xlsx"));
    book->write(path, book->rows);
    platform::WorkbookLimits limits;
    limits.maxRows = 200000;
    limits.maxCells = 2'000'000;
    limits.maxUnpackedBytes = 512ll << 20;
    platform::WorkbookReader reader;
    if (!reader.open(path, limits))
        qFatal("cannot read %s: %s", book->name, qPrintable(reader.errorString()));
    const double afterRead = peakMiB();
    QElapsedTimer clock;
    clock.start();
    const exchange::CheckReport report = exchange::checkWorkbook(reader);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    std::printf("file_size %lld bytes\n", QFileInfo(path).size());
    std::printf("check_time %.1f ms\n", ms);
    std::printf("peak_after_read %.1f MiB\n", afterRead);
    std::printf("peak_after_check %.1f MiB\n", peakMiB());
    std::printf("lines %lld lines\n", report.text().count(QStringLiteral("\r\n")));
    return 0;
}

int measureAll()
{
    std::printf("%-20s %10s %12s %14s %14s %10s\n", "workbook", "bytes", "check ms", "peak read MiB",
                "peak check MiB", "lines");
    for (const Book &b : kBooks) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--book"), QString::fromLatin1(b.name)});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            std::fprintf(stderr, "%s failed\n", b.name);
            return 1;
        }
        QStringList values;
        for (const QString &line : QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
            values << line.section(u' ', 1, 1);
        std::printf("%-20s %10s %12s %14s %14s %10s\n", b.name, qPrintable(values.value(0)),
                    qPrintable(values.value(1)), qPrintable(values.value(2)), qPrintable(values.value(3)),
                    qPrintable(values.value(4)));
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("--book"))
        return measure(args[1]);
    return measureAll();
}
