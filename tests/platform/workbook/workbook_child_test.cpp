/*
 * Checks the reading done in a separate child program: the dump in which sheets travel back, what
 * the parent makes of a child that crashes, hangs or answers badly, the progress it passes on, and
 * where the child is looked for. Some tests encode and decode dumps with no process at all. Others
 * swap in a fake child through ChildOverride and tell it what to do in the bytes they hand the
 * reader. The last one starts the real child itself and reads its two output channels.
 */
#include "platform/workbook/sheet_loaders.h"
#include "platform/workbook/workbook_dump_format.h"
#include "platform/workbook/zip_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::detail;

namespace {

// Signature of the OLE2 container that .xls files use. Put in front of an order, it makes the
// reader take the bytes for an .xls and pass them to the child.
const QByteArray kOle2Magic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

// One cell of each kind that holds a value, a text with a line break, a merge and a sheet with
// nothing in it. The used range ends at row 7, column 4, which the limits in the tests below rely
// on.
std::vector<WorkbookSheet> sampleSheets()
{
    std::vector<WorkbookSheet> sheets{WorkbookSheet("教师课程"), WorkbookSheet("空表")};
    WorkbookSheet &s = sheets[0];
    s.setCell(2, 3, CellValue::fromText("语文\n张三"));
    s.setCell(5, 1, CellValue::fromNumber(2.5));
    s.setCell(5, 2, CellValue::fromNumber(-7));
    s.setCell(6, 4, CellValue::fromBoolean(true));
    // The fraction is 8.5 / 24, that is 08:30. It has no exact binary form, so a loss of digits on
    // the way would show.
    s.setCell(7, 4, CellValue::fromSerialDate(45537.354166666664, false));
    s.addMergedRange({1, 1, 1, 4});
    return sheets;
}

// Points the reader at another child program for one test.
class ChildOverride {
public:
    // The settings are shared by the whole process, so the old ones are copied before the body
    // overwrites them.
    ChildOverride(const QString &program, int timeoutMs) : saved_(workbookChildSettings())
    {
        workbookChildSettings() = {program, timeoutMs};
    }
    // Runs on an early return from a failed ASSERT too, so the next test gets the settings it
    // expects. Nested overrides undo themselves in reverse order.
    ~ChildOverride() { workbookChildSettings() = saved_; }

private:
    WorkbookChildSettings saved_;
};

QString besideTests(const char *program) { return QDir(QCoreApplication::applicationDirPath()).filePath(program); }

} // namespace

TEST(WorkbookDump, RoundTripsEveryCellKindAndSheetName)
{
    const std::vector<WorkbookSheet> sheets = sampleSheets();
    std::vector<WorkbookSheet> back;
    QString error;
    ASSERT_TRUE(decodeWorkbookDump(encodeWorkbookDump(sheets), {}, back, error)) << error.toStdString();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].name(), "空表");
    EXPECT_TRUE(back[1].usedRange().isEmpty());
    EXPECT_EQ(back[0].name(), "教师课程");
    EXPECT_EQ(back[0].usedRange(), sheets[0].usedRange());
    EXPECT_EQ(back[0].mergedRanges(), sheets[0].mergedRanges());
    // Cell (1, 1) holds nothing and lies in the merge: it must come back empty as well.
    for (const auto &[r, c] : {std::pair{2, 3}, {5, 1}, {5, 2}, {6, 4}, {7, 4}, {1, 1}})
        EXPECT_EQ(back[0].cell(r, c), sheets[0].cell(r, c)) << r << "," << c;

    // An error takes the place of the sheets in a dump. Decoding it returns false, hands the
    // message on word for word and empties the list, which still held two sheets.
    EXPECT_FALSE(decodeWorkbookDump(encodeWorkbookDumpError("工作表《大表》超过 3 行，不能读取。"), {}, back, error));
    EXPECT_EQ(error, "工作表《大表》超过 3 行，不能读取。");
    EXPECT_TRUE(back.empty());
}

TEST(WorkbookDump, RefusesMalformedDumpsAndDumpsPastTheLimits)
{
    const QByteArray good = encodeWorkbookDump(sampleSheets());
    std::vector<WorkbookSheet> sheets;
    QString error;
    // Every cut short of the full length must be refused, so the decoder has to check what is left
    // before each read. Even a cut after the first whole sheet may leave no sheets behind.
    for (qsizetype n = 0; n < good.size(); ++n) {
        EXPECT_FALSE(decodeWorkbookDump(good.left(n), {}, sheets, error)) << "cut at " << n;
        EXPECT_TRUE(sheets.empty());
    }
    EXPECT_EQ(error, damagedError());

    QByteArray badKind = good;
    // Finds the text cell of row 2, column 3: two four-byte numbers, lowest byte first, then the
    // byte for its kind at offset 8. Setting that byte to 9 leaves the rest of the dump as it was.
    const qsizetype textCell = badKind.indexOf(QByteArray("\x02\x00\x00\x00\x03\x00\x00\x00\x02", 9));
    ASSERT_GT(textCell, 0);
    badKind[textCell + 8] = 9;
    // Each limit is one below what the sample has: 7 rows, 4 columns and 2 sheets.
    WorkbookLimits fewRows, fewColumns, fewSheets;
    fewRows.maxRows = 6;
    fewColumns.maxColumns = 3;
    fewSheets.maxSheets = 1;
    struct Case {
        const char *what;
        QByteArray dump;
        WorkbookLimits limits;
    };
    // The last dump announces 0x7FFFFFFF = 2147483647 bytes of text and then ends, so the length
    // must be checked against the bytes present before it is used. A limit passed in a dump counts
    // as damage, too.
    for (const Case &c : {Case{"trailing byte", good + 'x', {}}, Case{"unknown cell kind", badKind, {}},
                          Case{"row past the limit", good, fewRows}, Case{"column past the limit", good, fewColumns},
                          Case{"sheets past the limit", good, fewSheets},
                          Case{"huge text length", QByteArray("LXWB2E\xff\xff\xff\x7f", 10), {}}}) {
        EXPECT_FALSE(decodeWorkbookDump(c.dump, c.limits, sheets, error)) << c.what;
        EXPECT_EQ(error, damagedError()) << c.what;
        EXPECT_TRUE(sheets.empty()) << c.what;
    }
}

TEST(WorkbookChild, FilesThatCrashedADecoderGiveTheDamagedErrorInTheParent)
{
    // Found by fuzzing: one ended a decoder with a segmentation fault, the others with
    // a failed assertion inside the .xlsx parser, which aborts the process (the last
    // one broke off inside a tag, which is now refused before the parser reads it).
    for (const char *name :
         {"crafted_crash.xls", "crafted_abort_1.xlsx", "crafted_abort_2.xlsx", "crafted_abort_3.xlsx"}) {
        WorkbookReader reader;
        // The test going on after this call is itself the proof: a decoder run in this process
        // would have taken the tests down with it.
        EXPECT_FALSE(reader.open(QStringLiteral(WORKBOOK_FIXTURES "/") + name)) << name;
        EXPECT_TRUE(reader.errorString().startsWith("工作簿已损坏")) << name << reader.errorString().toStdString();
        EXPECT_EQ(reader.sheetCount(), 0) << name;
    }
}

TEST(WorkbookChild, ChildThatCrashesHangsOrMisbehavesGivesAnErrorAndNoSheets)
{
    // One second is enough for the fake child and keeps the hanging cases short.
    const ChildOverride fake(besideTests("fake_workbook_dump"), 1000);
    const QByteArray dump = encodeWorkbookDump(sampleSheets());
    {
        WorkbookReader reader;
        // The good case comes first: with the same dump accepted here, the refusals below are due
        // to what the child does and not to the dump.
        ASSERT_TRUE(reader.openData(kOle2Magic + "exit0" + dump)) << reader.errorString().toStdString();
        EXPECT_EQ(reader.sheetNames(), (QStringList{"教师课程", "空表"}));
        EXPECT_EQ(reader.sheetAt(0)->cell(2, 3).text, "语文\n张三");
    }
    WorkbookLimits smallOutput;
    // 1 << 20 is 1 MiB, a cap that endless output soon passes.
    smallOutput.maxUnpackedBytes = 1 << 20;
    struct Case {
        const char *what;
        QByteArray order;
        QString expected;
    };
    // The exit code counts even when the dump before it is whole, as with exit3. The child that
    // closes its output and stays alive shows that the end of the output is not enough: the time
    // limit must cover the exit as well.
    for (const Case &c : {Case{"abort", "abort", damagedError()}, Case{"time-out", "hang", tooSlowError(1000)},
                          Case{"time-out with output closed", "close-and-hang", tooSlowError(1000)},
                          Case{"non-zero exit", "exit3" + dump, damagedError()},
                          Case{"truncated output", "exit0" + dump.left(dump.size() - 3), damagedError()},
                          Case{"no output", "exit0", damagedError()},
                          Case{"more memory than allowed", "hog" + dump, damagedError()},
                          Case{"ran out of memory", "out-of-memory", outOfMemoryError()},
                          Case{"endless output", "flood", unpackedTooLargeError(smallOutput.maxUnpackedBytes)}}) {
        QElapsedTimer clock;
        clock.start();
        WorkbookReader reader;
        EXPECT_FALSE(reader.openData(kOle2Magic + c.order, smallOutput)) << c.what;
        EXPECT_EQ(reader.errorString(), c.expected) << c.what;
        EXPECT_EQ(reader.sheetCount(), 0) << c.what;
        // Ten times the time limit, so a slow machine passes and a reader that waits for the child
        // without end does not.
        EXPECT_LT(clock.elapsed(), 10000) << c.what;
    }

    // Made while the first override is still in place; it goes first at the end of the test and
    // gives the fake's settings back.
    const ChildOverride missing(besideTests("no_such_program"), 500);
    // Were the two texts the same, the time-out cases above could not tell which error was given.
    EXPECT_NE(tooSlowError(1000), damagedError());
    WorkbookReader reader;
    EXPECT_FALSE(reader.openData(kOle2Magic + "exit0" + dump));
    EXPECT_TRUE(reader.errorString().contains("no_such_program")) << reader.errorString().toStdString();
}

// A reading that takes long is heard from while it runs, so that a window waiting on
// it can show how far it has come and stay alive.
TEST(WorkbookChild, ASlowReadingTellsHowFarItHasComeWhileItRuns)
{
    // Far above the 1.2 seconds the slow child takes, so the time limit plays no part here.
    const ChildOverride fake(besideTests("fake_workbook_dump"), 10000);
    std::vector<int> heard;
    WorkbookReader reader;
    ASSERT_TRUE(reader.openData(kOle2Magic + "slow" + encodeWorkbookDump(sampleSheets()), {},
                                [&heard](int percent) { heard.push_back(percent); }))
        << reader.errorString().toStdString();
    EXPECT_EQ(reader.sheetNames(), (QStringList{"教师课程", "空表"}));
    // About ten times a second for 1.2 seconds, rising through what the child told.
    EXPECT_GE(heard.size(), 6u);
    // Equal neighbours pass, and must: about twelve calls share the few figures the child tells.
    EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));
    for (int told : {10, 50, 90})
        EXPECT_NE(std::find(heard.begin(), heard.end(), told), heard.end()) << told;
    EXPECT_EQ(std::find(heard.begin(), heard.end(), 7), heard.end());
}

// The build tree keeps the child beside the program; an installation keeps it among
// the helpers in lib/lanxu, out of the users' PATH. With neither, the program tries the
// path beside it, and the missing-program error names both.
TEST(WorkbookChild, TheChildIsFoundBesideTheProgramOrAmongTheInstalledHelpers)
{
    QTemporaryDir root;
    const auto path = [&](const char *relative) { return root.filePath(QString::fromUtf8(relative)); };
    // The second tree has the helper under lib and only the main program in bin, so a search that
    // stops beside the program finds nothing there.
    for (const char *file : {"build/bin/lanxu_workbook_dump", "usr/lib/lanxu/lanxu_workbook_dump", "usr/bin/lanxu"}) {
        QDir().mkpath(QFileInfo(path(file)).absolutePath());
        // The temporary QFile closes at the end of the statement and leaves an empty file, enough
        // for a search that goes by the path.
        QFile(path(file)).open(QIODevice::WriteOnly);
    }
    QDir().mkpath(path("empty/bin"));
    struct Case {
        const char *programDir;
        const char *expected;
    };
    for (const Case &c : {Case{"build/bin", "build/bin/lanxu_workbook_dump"},
                          Case{"usr/bin", "usr/lib/lanxu/lanxu_workbook_dump"},
                          Case{"empty/bin", "empty/bin/lanxu_workbook_dump"}})
        EXPECT_EQ(childProgramFor(path(c.programDir)), path(c.expected)) << c.programDir;
    // When it is in neither place, the user hears where an installation keeps it.
    const QString missing = missingChildError(path("empty/bin"));
    // The message shows paths as the platform writes them, so the expected ones are converted
    // before the search.
    for (const char *place : {"empty/lib/lanxu/lanxu_workbook_dump", "empty/bin/lanxu_workbook_dump"})
        EXPECT_TRUE(missing.contains(QDir::toNativeSeparators(path(place)))) << missing.toStdString();
}

namespace {

// An .ods of distinct rows, so that reading it takes a while.
QByteArray manyRowsOds(int rows)
{
    QString cells;
    // arg() fills both places marked %1, so row r holds the text 教师r and the number r.
    for (int r = 0; r < rows; ++r)
        cells += QStringLiteral("<table:table-row><table:table-cell office:value-type=\"string\"><text:p>教师%1</text:p>"
                                "</table:table-cell><table:table-cell office:value-type=\"float\" office:value=\"%1\"/>"
                                "</table:table-row>")
                     .arg(r);
    const QString content = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
        " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
        " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
        "<table:table table:name=\"教师课程\">%1</table:table></office:spreadsheet></office:body></office:document-content>")
                                .arg(cells);
    // The mimetype entry goes first, where OpenDocument packages keep it for telling the format
    // from the leading bytes.
    return storedZip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", content.toUtf8()}});
}

// The same rows as Excel 97-2003 writes them, by Debian's python3-xlwt; empty when
// that is not installed.
QByteArray manyRowsXls(const QTemporaryDir &dir, int rows)
{
    const QString path = dir.filePath(QStringLiteral("rows.xls"));
    QProcess python;
    // arg() replaces only % followed by a digit, so the script's own %d and % r stay. With -c, the
    // first argument after the script is sys.argv[1], the path to save to.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, xlwt\n"
                                 "book = xlwt.Workbook(encoding='utf-8')\n"
                                 "sheet = book.add_sheet('教师课程')\n"
                                 "for r in range(%1):\n"
                                 "    sheet.write(r, 0, '教师%d' % r)\n"
                                 "    sheet.write(r, 1, r)\n"
                                 "book.save(sys.argv[1])\n")
                      .arg(rows),
                  path});
    python.waitForFinished(60000);
    QFile file(path);
    // Both conditions are needed: the exit code may read 0 when Python never started, but then
    // there is no file to open.
    return python.exitCode() == 0 && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Every decoder tells how far it has come on the channel the reader follows, a
// percentage a line on its standard error, rising as it reads, and still gives the
// sheets.
TEST(WorkbookChild, EveryDecoderTellsHowFarItHasCome)
{
    QTemporaryDir dir;
    // Made before anything else because a skip ends the whole test, the .ods part included.
    const QByteArray xls = manyRowsXls(dir, 4000);
    if (xls.isEmpty())
        GTEST_SKIP() << "python3-xlwt is not installed";
    struct Case {
        const char *format;
        QByteArray bytes;
    };
    for (const Case &c : {Case{"ods", manyRowsOds(4000)}, Case{"xls", xls}}) {
        const QString path = dir.filePath(QStringLiteral("book.") + QLatin1String(c.format));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(c.bytes) == c.bytes.size());
        // Closing writes out what is still buffered; the child, a separate process, could
        // otherwise read a short file.
        file.close();
        QProcess child;
        // Started directly and not through WorkbookReader, so that its error and output channels
        // can be looked at one by one.
        child.start(childProgramFor(QCoreApplication::applicationDirPath()),
                    {QLatin1String(c.format), path, QStringLiteral("32"), QStringLiteral("65536"), QStringLiteral("256")});
        ASSERT_TRUE(child.waitForFinished(60000)) << c.format;
        std::vector<int> told;
        for (const QByteArray &line : child.readAllStandardError().split('\n')) {
            // Lines that are not numbers are passed over, among them the empty piece that split()
            // leaves after the last line break.
            bool number = false;
            const int percent = line.toInt(&number);
            if (number)
                told.push_back(percent);
        }
        // A bare 0 at the start and 100 at the end do not count: at least five figures must come
        // from the reading in between.
        const auto between = std::count_if(told.begin(), told.end(), [](int p) { return p > 0 && p < 100; });
        EXPECT_GE(between, 5) << c.format;
        EXPECT_TRUE(std::is_sorted(told.begin(), told.end())) << c.format;
        std::vector<WorkbookSheet> sheets;
        QString error;
        // The sheets come on standard output alone, so the progress lines cannot mix with the
        // dump.
        ASSERT_TRUE(decodeWorkbookDump(child.readAllStandardOutput(), {}, sheets, error)) << error.toStdString();
        ASSERT_EQ(sheets.size(), 1u) << c.format;
        // Rows were numbered from 0 when written and cells count from 1, so row 4000 holds 教师3999:
        // the last row arrived.
        EXPECT_EQ(sheets[0].cell(4000, 1).toText(), "教师3999") << c.format;
    }
}
