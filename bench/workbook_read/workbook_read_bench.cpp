// Times the reading of an .xlsx holding 10,000 and 100,000 distinct texts (every cell
// its own shared string, ten columns wide) and prints the times and their ratio: the
// reading's cost should grow with the workbook, not with its square. Then times a
// sheet of a million cells, as an import of a whole district's timetables might be.

#include "../bench_stats.h"
#include "platform/workbook/workbook_reader.h"
#include "platform/workbook/workbook_writer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

QString writeTexts(const QString &path, int count)
{
    platform::WorkbookWriter book;
    platform::SheetWriter &sheet = book.addSheet(QStringLiteral("教师课程"));
    for (int i = 0; i < count; ++i)
        sheet.setText(i / 10 + 1, i % 10 + 1, QStringLiteral("教师%1").arg(i));
    QString error;
    if (!book.save(path, &error))
        qFatal("cannot write %s: %s", qPrintable(path), qPrintable(error));
    return path;
}

// 50,000 rows of 20 cells: numbers and texts from a thousand names, alternating.
QString writeMillionCells(const QString &path)
{
    platform::WorkbookWriter book;
    platform::SheetWriter &sheet = book.addSheet(QStringLiteral("课表"));
    for (int r = 1; r <= 50000; ++r)
        for (int c = 1; c <= 20; ++c) {
            if (c % 2)
                sheet.setNumber(r, c, r * 20 + c);
            else
                sheet.setText(r, c, QStringLiteral("教师%1").arg((r + c) % 1000));
        }
    QString error;
    if (!book.save(path, &error))
        qFatal("cannot write %s: %s", qPrintable(path), qPrintable(error));
    return path;
}

double readSeconds(const QString &path, int expectedCells)
{
    std::vector<double> runs;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer clock;
        clock.start();
        platform::WorkbookReader reader;
        if (!reader.open(path))
            qFatal("cannot read %s: %s", qPrintable(path), qPrintable(reader.errorString()));
        runs.push_back(double(clock.nsecsElapsed()) / 1e9);
        const platform::CellRange used = reader.sheetAt(0)->usedRange();
        if (used.rowCount() * used.columnCount() != expectedCells)
            qFatal("read %d cells of %d", used.rowCount() * used.columnCount(), expectedCells);
    }
    return bench::median(runs);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    double seconds[2] = {};
    const int counts[2] = {10000, 100000};
    for (int k = 0; k < 2; ++k) {
        const QString path = writeTexts(dir.filePath(QStringLiteral("texts%1.xlsx").arg(counts[k])), counts[k]);
        seconds[k] = readSeconds(path, counts[k]);
        std::printf("%7d distinct texts: %.3f s (median of 3 readings)\n", counts[k], seconds[k]);
        std::fflush(stdout);
    }
    std::printf("ratio: %.1f (ten times the texts)\n", seconds[1] / seconds[0]);
    const QString million = writeMillionCells(dir.filePath(QStringLiteral("million.xlsx")));
    std::printf("1,000,000 cells: %.3f s (median of 3 readings)\n", readSeconds(million, 1000000));
    return 0;
}
