/*
 * Reads workbooks through WorkbookReader and checks what comes out: cell kinds and texts, used
 * ranges, the table view, and the error left when a file is refused. Inputs are fixtures, files
 * saved by WorkbookWriter during the test, and byte strings damaged on purpose. A test opens a
 * file first and then asks for sheets; after a refusal it expects an error text and, where it
 * counts them, no sheets. The last test calls the .xlsx loader directly to listen to its progress.
 */
#include "platform/workbook/sheet_loaders.h"
#include "platform/workbook/workbook_reader.h"
#include "platform/workbook/workbook_writer.h"
#include "support/crafted_xlsx.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// WORKBOOK_FIXTURES must be defined by the build as a string literal, since it is joined to the
// "/" at compile time.
QString fixture(const char *name) { return QStringLiteral(WORKBOOK_FIXTURES "/") + QString::fromUtf8(name); }

} // namespace

TEST(WorkbookReader, ReadsXlsWithChineseTextNumbersDatesAndEmptyCells)
{
    WorkbookReader reader;
    ASSERT_TRUE(reader.open(fixture("basic.xls"))) << reader.errorString().toStdString();
    EXPECT_EQ(reader.format(), WorkbookReader::Format::Xls);
    EXPECT_EQ(reader.sheetNames(), (QStringList{"教师课程", "日期", "空表"}));
    // Names match exactly: neither a trailing space nor the first half of a longer name finds a
    // sheet.
    EXPECT_TRUE(reader.hasSheet("日期"));
    EXPECT_FALSE(reader.hasSheet("日期 "));
    EXPECT_FALSE(reader.hasSheet("教师"));

    const WorkbookSheet *teachers = reader.sheet("教师课程");
    ASSERT_NE(teachers, nullptr);
    // First row, first column, last row, last column, counted from 1. The corner cell (4, 5) is
    // empty and still inside, because the range spans the filled rows and columns as one
    // rectangle.
    EXPECT_EQ(teachers->usedRange(), (CellRange{1, 1, 4, 5}));
    EXPECT_EQ(teachers->cell(2, 4).text, "语文");
    EXPECT_EQ(teachers->cell(3, 3).type, CellValue::Type::Number);
    EXPECT_TRUE(teachers->cell(4, 5).isEmpty());

    const WorkbookSheet *dates = reader.sheet("日期");
    ASSERT_NE(dates, nullptr);
    EXPECT_EQ(dates->cell(2, 1).type, CellValue::Type::Date);
    EXPECT_EQ(dates->cell(2, 1).toText(), "2024-09-01");
    EXPECT_EQ(dates->cell(3, 1).toText(), "2024-09-02 08:30:00");
    // QDateTime equality compares moments in time, so the expected value names UTC; with local
    // time the result would depend on the machine's time zone.
    EXPECT_EQ(dates->cell(3, 1).toVariant(), QVariant(QDateTime(QDate(2024, 9, 2), QTime(8, 30), Qt::UTC)));
    // A plain number below the dates stays a number: the kind is decided cell by cell, not by
    // column.
    EXPECT_EQ(dates->cell(4, 1).toText(), "2.5");
    EXPECT_TRUE(reader.sheet("空表")->usedRange().isEmpty());
}

TEST(WorkbookReader, TableViewSkipsHeaderAndReadsMixedColumnsAsText)
{
    WorkbookReader reader;
    ASSERT_TRUE(reader.open(fixture("basic.xls")));
    // The table counts from 0 and leaves out the header, so sheet cell (r, c) is rows[r - 2][c -
    // 1]: the 3 of cell (3, 3) is rows[1][2].
    const SheetTable t = reader.sheet("教师课程")->table();
    ASSERT_EQ(t.columnCount, 5);
    ASSERT_EQ(t.rows.size(), 3u);
    // ID holds numbers only: whole numbers come as integers.
    EXPECT_EQ(t.rows[0][0], QVariant(qlonglong(1)));
    // 班级 mixes text and the number 3: the whole column is text, 3 reads "3".
    EXPECT_EQ(t.rows[1][2], QVariant(QStringLiteral("3")));
    EXPECT_EQ(t.rows[0][2], QVariant(QStringLiteral("高一1")));
    // This is the empty cell (4, 5): it comes as a null QVariant, not as an empty string.
    EXPECT_TRUE(t.rows[2][4].isNull());

    EXPECT_TRUE(reader.sheet("空表")->table().rows.empty());
    // A header row only: no data rows.
    const SheetTable dates = reader.sheet("日期")->table();
    ASSERT_EQ(dates.rows.size(), 4u);
    // This text makes the column a mixed one, which is why the 2.5 above it is expected as text as
    // well.
    EXPECT_EQ(dates.rows[3][0], QVariant(QStringLiteral("结束")));
    EXPECT_EQ(dates.rows[2][0], QVariant(QStringLiteral("2.5")));
}

TEST(WorkbookReader, ReadsDatesOfThe1904SystemFromNumberFormats)
{
    WorkbookReader reader;
    ASSERT_TRUE(reader.open(fixture("dates_1904.xlsx"))) << reader.errorString().toStdString();
    EXPECT_EQ(reader.format(), WorkbookReader::Format::Xlsx);
    const WorkbookSheet *s = reader.sheet("考试科目");
    ASSERT_NE(s, nullptr);
    // The fixture's maker names package parts by absolute paths and keeps text inline.
    EXPECT_EQ(s->cell(1, 1).text, "考试日期");
    // The 1904 system counts from a day 1462 days later than the 1900 one, so 2024-06-07 is serial
    // 43988 here and 45450 there. Taking the wrong start would put both dates four years off.
    EXPECT_EQ(s->cell(2, 1).toVariant(), QVariant(QDate(2024, 6, 7)));  // custom 年月日 format
    EXPECT_EQ(s->cell(3, 1).toVariant(), QVariant(QDate(2024, 6, 8)));  // built-in format 14
    EXPECT_EQ(s->cell(4, 1).toVariant(), QVariant(qlonglong(45450)));  // a plain number stays one
}

// An error is one whether typed as a value (openpyxl stores it without a formula, as a
// spreadsheet program stores a typed or pasted #N/A) or a formula's result (as Calc
// saves the same file); a text is never one, however it begins.
TEST(WorkbookReader, ReadsErrorCellsAsErrorsAndTextsAsTexts)
{
    const CellValue na = CellValue::fromError("#N/A"), div0 = CellValue::fromError("#DIV/0!");
    struct Case {
        const char *file;
        CellValue formulaWithoutResult; // A4 holds =1/0
    };
    // Both files hold the same cells and differ in A4 alone: one keeps the formula without a
    // result, the other with the result #DIV/0!.
    for (const Case &c : {Case{"error_cells.xlsx", CellValue::uncomputedFormula()}, Case{"error_cells_calc.xlsx", div0}}) {
        WorkbookReader reader;
        ASSERT_TRUE(reader.open(fixture(c.file))) << c.file << reader.errorString().toStdString();
        const WorkbookSheet *s = reader.sheet("错误");
        ASSERT_NE(s, nullptr) << c.file;
        EXPECT_EQ(s->cell(1, 1), na) << c.file;
        // U+E000 is a private-use character. A text that begins with it must come back whole,
        // neither shortened nor taken for the error written after it; row 6 checks the character
        // alone.
        EXPECT_EQ(s->cell(2, 1), CellValue::fromText(QStringLiteral("\uE000#REF!"))) << c.file;
        EXPECT_EQ(s->cell(3, 1), div0) << c.file;
        // The flag is compared for both files, the value only where there is a result to compare.
        EXPECT_EQ(s->cell(4, 1).isUncomputedFormula(), c.formulaWithoutResult.isUncomputedFormula()) << c.file;
        if (!c.formulaWithoutResult.isUncomputedFormula())
            EXPECT_EQ(s->cell(4, 1), c.formulaWithoutResult) << c.file;
        // It has the same letters as the error in row 1, so only the kind of the value tells the
        // two apart.
        EXPECT_EQ(s->cell(5, 1), CellValue::fromText("#N/A")) << c.file;
        EXPECT_EQ(s->cell(6, 1), CellValue::fromText(QStringLiteral("\uE000"))) << c.file;
    }
}

// Every text its own shared string: the reading's cost must grow with their number, not
// its square (100,000 took past the child's 30 s when each was counted over the table).
TEST(WorkbookReader, ReadsAHundredThousandDistinctTextsWellWithinTheTimeLimit)
{
    QTemporaryDir dir;
    WorkbookWriter writer;
    SheetWriter &s = writer.addSheet("教师课程");
    // Ten texts to a row: i = 99999 lands in row 99999 / 10 + 1 = 10000, column 99999 % 10 + 1 =
    // 10, which is the cell checked at the end.
    for (int i = 0; i < 100000; ++i)
        s.setText(i / 10 + 1, i % 10 + 1, QStringLiteral("教师%1").arg(i));
    const QString path = dir.filePath("texts.xlsx");
    ASSERT_TRUE(writer.save(path));
    QElapsedTimer clock;
    // Started after the save, so that only the reading is measured.
    clock.start();
    WorkbookReader reader;
    ASSERT_TRUE(reader.open(path)) << reader.errorString().toStdString();
    EXPECT_LT(clock.elapsed(), 15000);
    EXPECT_EQ(reader.sheetAt(0)->usedRange(), (CellRange{1, 1, 10000, 10}));
    EXPECT_EQ(reader.sheetAt(0)->cell(10000, 10).text, "教师99999");
}

TEST(WorkbookReader, ReadsOds)
{
    WorkbookReader reader;
    ASSERT_TRUE(reader.open(fixture("small.ods"))) << reader.errorString().toStdString();
    EXPECT_EQ(reader.format(), WorkbookReader::Format::Ods);
    EXPECT_EQ(reader.sheetNames(), (QStringList{"成绩表", "教师分工表"}));
    EXPECT_EQ(reader.sheet("成绩表")->cell(2, 1).text, "王五");
    // A whole number is shown without a decimal part.
    EXPECT_EQ(reader.sheet("成绩表")->cell(2, 2).toText(), "120");
}

TEST(WorkbookReader, ChoosesTheReaderByContentNotName)
{
    QTemporaryDir dir;
    const QString renamed = dir.filePath("really-xls.xlsx");
    // The bytes are those of an .xls under an .xlsx name, so a choice made by the name would pick
    // the wrong reader.
    ASSERT_TRUE(QFile::copy(fixture("basic.xls"), renamed));
    WorkbookReader reader;
    ASSERT_TRUE(reader.open(renamed));
    EXPECT_EQ(reader.format(), WorkbookReader::Format::Xls);

    const QString text = dir.filePath("notes.xls");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ID,年级\n1,高一\n");
    f.close();
    // The reader still holds the sheets of the open before. A failed open must drop them, which
    // the count of 0 below shows.
    EXPECT_FALSE(reader.open(text));
    EXPECT_FALSE(reader.errorString().isEmpty());
    EXPECT_EQ(reader.sheetCount(), 0);
    EXPECT_FALSE(reader.open(dir.filePath("missing.xls")));
}

TEST(WorkbookReader, RefusesWorkbooksPastItsLimitsWithAClearError)
{
    QTemporaryDir dir;
    WorkbookWriter writer;
    // The sheet reaches row 300 and column 40, one past the row and column limits set below. Its
    // 20000 equal letters pack small but unpack to more than 10000 bytes.
    SheetWriter &s = writer.addSheet("大表");
    s.setText(1, 1, "x");
    s.setNumber(300, 2, 1);
    s.setText(3, 40, QString(20000, QChar('a')));
    const QString path = dir.filePath("big.xlsx");
    ASSERT_TRUE(writer.save(path));

    struct Case {
        const char *what;
        WorkbookLimits limits;
        const char *expected;
    };
    // Each set of limits changes one figure and keeps the defaults for the rest, so an error can
    // come from that figure only.
    WorkbookLimits rows, columns, fileSize, unpacked, sheets;
    rows.maxRows = 299;
    columns.maxColumns = 39;
    fileSize.maxFileBytes = 1000;
    unpacked.maxUnpackedBytes = 10000;
    sheets.maxSheets = 0;
    for (const Case &c : {Case{"rows", rows, "超过 299 行"}, Case{"columns", columns, "超过 39 列"},
                          Case{"file size", fileSize, "文件大于"}, Case{"unpacked size", unpacked, "解压后大于"},
                          Case{"sheets", sheets, "工作表超过 0 个"}}) {
        WorkbookReader reader;
        EXPECT_FALSE(reader.open(path, c.limits)) << c.what;
        EXPECT_TRUE(reader.errorString().contains(QString::fromUtf8(c.expected)))
            << c.what << ": " << reader.errorString().toStdString();
        EXPECT_EQ(reader.sheetCount(), 0) << c.what;
    }
    WorkbookLimits xlsRows;
    // The sheets of this fixture reach row 4, so the row limit is shown to hold for .xls as well.
    xlsRows.maxRows = 3;
    WorkbookReader reader;
    EXPECT_FALSE(reader.open(fixture("basic.xls"), xlsRows));
    EXPECT_TRUE(reader.errorString().contains("超过 3 行")) << reader.errorString().toStdString();
    // With default limits the same file opens, even in a reader that has just refused another: the
    // refusals came from the limits, not from the file.
    EXPECT_TRUE(reader.open(path));
}

TEST(WorkbookReader, DamagedFilesGiveAnErrorAndNoCrash)
{
    QByteArray xlsx;
    {
        QTemporaryDir dir;
        WorkbookWriter writer;
        writer.addSheet("表").setText(1, 1, "值");
        ASSERT_TRUE(writer.save(dir.filePath("a.xlsx")));
        QFile f(dir.filePath("a.xlsx"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        xlsx = f.readAll();
    }
    // A packed size past the end of the file (a zip reader would size a buffer by it).
    QByteArray lyingSize = xlsx;
    // These four bytes open an entry in a zip's central directory; the first match is the first
    // entry's.
    const qsizetype directory = lyingSize.indexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_GE(directory, 0);
    // The packed size stands 20 bytes into the entry, lowest byte first, so it now reads
    // 0xFFFFFF00, almost 4 GiB. The explicit length keeps the leading zero byte, at which a plain
    // C string would end.
    lyingSize.replace(directory + 20, 4, QByteArray("\x00\xff\xff\xff", 4));

    QFile xlsFile(fixture("basic.xls"));
    ASSERT_TRUE(xlsFile.open(QIODevice::ReadOnly));
    const QByteArray xls = xlsFile.readAll();
    // A zip keeps its directory at the end, so both cuts of the .xlsx hit the part a reader needs
    // first. The last two inputs are a bare zip signature and no bytes at all.
    for (const QByteArray &bytes : {lyingSize, xlsx.left(xlsx.size() / 2), xlsx.left(xlsx.size() - 10), xls.left(1000),
                                    QByteArray("PK\x03\x04", 4), QByteArray()}) {
        WorkbookReader reader;
        EXPECT_FALSE(reader.openData(bytes));
        EXPECT_FALSE(reader.errorString().isEmpty());
    }
}

// A large sheet is read as it streams by, and the reading tells how far it has come
// throughout, in step with the part's bytes: not one figure before and one after it.
TEST(WorkbookReader, ALargeXlsxSheetTellsHowFarItsReadingHasCome)
{
    testsupport::CraftedXlsx book;
    QString rows;
    // Each cell holds r * 10 + c with c from 0, so the last one, row 20000 and column 10, is
    // 200009.
    for (int r = 1; r <= 20000; ++r) {
        rows += QStringLiteral("<row r=\"%1\">").arg(r);
        for (int c = 0; c < 10; ++c)
            rows += QStringLiteral("<c r=\"%1%2\"><v>%3</v></c>").arg(QChar('A' + c)).arg(r).arg(r * 10 + c);
        rows += "</row>";
    }
    book.sheets = {{"大表", rows, {}}};
    std::vector<int> heard;
    std::vector<WorkbookSheet> sheets;
    QString error;
    // Calling the loader in this process leaves no child program between it and the callback.
    ASSERT_TRUE(detail::loadXlsx(book.package(), {}, sheets, error, [&](int percent) { heard.push_back(percent); }))
        << error.toStdString();
    EXPECT_EQ(sheets[0].cell(20000, 10).number, 200009);
    EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));
    // The ranges leave out their upper end, so a final 100 does not count as having been heard in
    // the last quarter.
    for (const int quarter : {0, 25, 50, 75})
        EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [&](int p) { return p >= quarter && p < quarter + 25; }))
            << "nothing heard between " << quarter << " and " << quarter + 25 << " %";
}
