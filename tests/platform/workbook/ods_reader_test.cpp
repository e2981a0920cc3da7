// .ods cells as the spreadsheet program stored them: each cell's value type decides
// its kind, and a formula reads as its stored result.
#include "platform/workbook/sheet_loaders.h"
#include "platform/workbook/zip_store.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Wraps tables in the smallest package the reader takes: a mimetype entry and content.xml. The
// tables go in as they are, so a test can pass broken XML on purpose.
QByteArray ods(const QString &tables)
{
    const QString content = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
        " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
        " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\">"
        "<office:body><office:spreadsheet>%1</office:spreadsheet></office:body></office:document-content>")
                                .arg(tables);
    return storedZip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                      {"content.xml", content.toUtf8()}});
}

// The column run spans 16384 columns, as a spreadsheet program writes for a sheet's default style;
// it holds no values and must not widen the used range. Both arguments go into one arg() call, so
// a percent sign in the rows is not taken for a place marker.
QString table(const QString &name, const QString &rows)
{
    return QStringLiteral("<table:table table:name=\"%1\">"
                          "<table:table-column table:number-columns-repeated=\"16384\"/>%2</table:table>")
        .arg(name, rows);
}

QString row(const QString &cells, int repeat = 1)
{
    // The count is filled in first and the cells last, so text within the cells is never searched
    // for markers.
    return QStringLiteral("<table:table-row table:number-rows-repeated=\"%1\">%2</table:table-row>").arg(repeat).arg(cells);
}

} // namespace

TEST(OdsReader, EachCellReadsAsItsStoredTypeAndValue)
{
    struct Case {
        const char *what;
        const char *cell;
        QString expected; // CellValue::toText() with its kind
    };
    // The stored attribute wins over the shown text: the date case shows 09/01/24 but reads
    // 2024-09-01. A time of day has no date of its own and lands on 1899-12-31, the day of serial
    // 0 in the 1900 system. The logical formula is stored as float 0 and still reads as a boolean.
    // The error result and the cell without a value type both read as empty, though each has text
    // to show.
    const Case cases[] = {
        {"whole number in a styled cell", R"x(<table:table-cell table:style-name="ce1" office:value-type="float" office:value="3"><text:p>3</text:p></table:table-cell>)x", "N 3"},
        {"mark with a half", R"x(<table:table-cell office:value-type="float" office:value="92.5"><text:p>92.5</text:p></table:table-cell>)x", "N 92.5"},
        {"percentage", R"x(<table:table-cell office:value-type="percentage" office:value="0.25"><text:p>25%</text:p></table:table-cell>)x", "N 0.25"},
        {"date", R"x(<table:table-cell office:value-type="date" office:date-value="2024-09-01"><text:p>09/01/24</text:p></table:table-cell>)x", "D 2024-09-01"},
        {"date and time", R"x(<table:table-cell office:value-type="date" office:date-value="2024-02-29T08:30:00"><text:p>x</text:p></table:table-cell>)x", "D 2024-02-29 08:30:00"},
        {"time of day", R"x(<table:table-cell office:value-type="time" office:time-value="PT08H30M00S"><text:p>08:30</text:p></table:table-cell>)x", "D 1899-12-31 08:30:00"},
        {"boolean", R"x(<table:table-cell office:value-type="boolean" office:boolean-value="true"><text:p>TRUE</text:p></table:table-cell>)x", "B TRUE"},
        {"number kept as text", R"x(<table:table-cell office:value-type="string"><text:p>001</text:p></table:table-cell>)x", "T 001"},
        {"text runs, spaces, tabs, lines; a comment left out",
         R"x(<table:table-cell office:value-type="string"><office:annotation><text:p>note</text:p></office:annotation><text:p>a<text:s text:c="3"/>b<text:tab/>c<text:line-break/><text:span>d</text:span></text:p><text:p>e</text:p></table:table-cell>)x",
         "T a   b\tc\nd\ne"},
        {"formula with a text result", R"x(<table:table-cell table:formula="of:=LEFT([.C2];2)" office:value-type="string" office:string-value="高一"><text:p>高一</text:p></table:table-cell>)x", "T 高一"},
        {"formula with a number result", R"x(<table:table-cell table:formula="of:=ROW()-1" office:value-type="float" office:value="1"><text:p>1</text:p></table:table-cell>)x", "N 1"},
        {"logical formula", R"x(<table:table-cell table:formula="of:=[.C3]&gt;=60" office:value-type="float" office:value="0"><text:p>FALSE</text:p></table:table-cell>)x", "B FALSE"},
        {"formula with a date result", R"x(<table:table-cell table:formula="of:=[.D3]+1" office:value-type="date" office:date-value="2024-09-02"><text:p>x</text:p></table:table-cell>)x", "D 2024-09-02"},
        {"formula giving an error", R"x(<table:table-cell table:formula="of:=1/0" office:value-type="string" office:string-value=""><text:p>#DIV/0!</text:p></table:table-cell>)x", "E "},
        {"cell without a value type", R"x(<table:table-cell><text:p>shown</text:p></table:table-cell>)x", "E "},
    };
    QString rows;
    // One row for each case, so case i is found at row i + 1, column 1.
    for (const Case &c : cases)
        rows += row(QString::fromUtf8(c.cell));
    WorkbookReader reader;
    ASSERT_TRUE(reader.openData(ods(table("表", rows)))) << reader.errorString().toStdString();
    // The letters are picked by the numeric value of CellValue::Type and must stay in the order of
    // that enum: empty, number, text, boolean, date. A type added in between would shift every
    // letter after it.
    const char kinds[] = "ENTBD";
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const CellValue v = reader.sheetAt(0)->cell(i + 1, 1);
        EXPECT_EQ(QString(QLatin1Char(kinds[int(v.type)])) + ' ' + v.toText(), cases[i].expected) << cases[i].what;
    }
}

TEST(OdsReader, RepeatedRowsAndColumnsCoveredCellsAndMerges)
{
    const QString cell = R"x(<table:table-cell office:value-type="float" office:value="7"/>)x";
    // Row 1 holds a title three columns wide and two rows high, row 2 is wholly covered by it, and
    // rows 3 and 4 come from one repeated row with a 7 in column 3. After them come 1048000
    // repeated rows of empty cells and one more empty row, the kind of filler that ends a stored
    // sheet.
    const QString rows = row(R"x(<table:table-cell table:number-columns-spanned="3" table:number-rows-spanned="2" office:value-type="string"><text:p>标题</text:p></table:table-cell><table:covered-table-cell table:number-columns-repeated="2"/>)x")
        + row("<table:covered-table-cell table:number-columns-repeated=\"3\"/>")
        + row("<table:table-cell table:number-columns-repeated=\"2\"/>" + cell, 2)
        + row("<table:table-cell table:number-columns-repeated=\"16384\"/>", 1048000)
        + row("");
    WorkbookReader reader;
    // The span is the largest 32-bit int, so column 1 plus the span no longer fits an int. The end
    // of the merge has to be limited without that sum overflowing.
    const QString wideTitle = row(R"x(<table:table-cell table:number-columns-spanned="2147483647")x"
                                  R"x( office:value-type="string"><text:p>宽</text:p></table:table-cell>)x");
    ASSERT_TRUE(reader.openData(ods(table("甲", rows) + table("空", row("", 1048576)) + table("宽", wideTitle))))
        << reader.errorString().toStdString();
    const WorkbookSheet *sheet = reader.sheetAt(0);
    // The filler rows and columns count for nothing: the range ends at row 4, column 3, where the
    // last 7 stands.
    EXPECT_EQ(sheet->usedRange(), (CellRange{1, 1, 4, 3}));
    EXPECT_EQ(sheet->cell(1, 1).text, "标题");
    EXPECT_EQ(sheet->cell(3, 3).toText(), "7");
    EXPECT_EQ(sheet->cell(4, 3).toText(), "7");
    // Column 2 comes from the empty cell repeated twice, which moves the 7 to column 3 without
    // storing a value.
    EXPECT_TRUE(sheet->cell(4, 2).isEmpty());
    EXPECT_EQ(sheet->mergedRanges(), (QList<CellRange>{{1, 1, 2, 3}}));
    EXPECT_EQ(reader.sheetNames(), (QStringList{"甲", "空", "宽"}));
    // 1048576 repeated empty rows leave the sheet in the list, with an empty range.
    EXPECT_TRUE(reader.sheetAt(1)->usedRange().isEmpty());
    // A merge reaching past the last column is cut at it.
    EXPECT_EQ(reader.sheetAt(2)->mergedRanges(), (QList<CellRange>{{1, 1, 1, WorkbookLimits().maxColumns}}));
}

TEST(OdsReader, LimitsAndDamageGiveTheirMessages)
{
    const QString value = R"x(<table:table-cell office:value-type="float" office:value="1"/>)x";
    // Low limits keep the documents small: each case has to step over a limit by just one.
    WorkbookLimits small;
    small.maxRows = 100;
    small.maxColumns = 10;
    small.maxSheets = 1;
    struct Case {
        const char *what;
        QByteArray bytes;
        QString expected;
    };
    // The first case puts 100 empty rows before the value, so it stands at row 101 where 100 are
    // allowed. The third puts 10 empty columns before it, so it stands at column 11 of 10. Empty
    // cells alone are no offence; the value past the edge is. Limit errors name the sheet or the
    // limit, while bad values, broken XML and excessive nesting all give the damage message.
    const Case cases[] = {
        {"value past the last row", ods(table("大", row("", 100) + row(value))), detail::tooManyRowsError("大", 100)},
        {"repeated value past the last row", ods(table("大", row(value, 101))), detail::tooManyRowsError("大", 100)},
        {"value past the last column",
         ods(table("宽", row("<table:table-cell table:number-columns-repeated=\"10\"/>" + value))),
         detail::tooManyColumnsError("宽", 10)},
        {"too many sheets", ods(table("一", "") + table("二", "")), detail::tooManySheetsError(1)},
        {"number that is not one",
         ods(table("坏", row(R"x(<table:table-cell office:value-type="float" office:value="x"/>)x"))), detail::damagedError()},
        {"date that is not one",
         ods(table("坏", row(R"x(<table:table-cell office:value-type="date" office:date-value="2024-13-01"/>)x"))),
         detail::damagedError()},
        {"unclosed element", ods(table("坏", "<table:table-row>")), detail::damagedError()},
        {"row groups nested past any real file",
         ods(table("深", QString("<table:table-row-group>").repeated(100) + row(value)
                             + QString("</table:table-row-group>").repeated(100))),
         detail::damagedError()},
        {"no content", storedZip({{"mimetype", "x"}, {"content.xml", ""}}), detail::damagedError()},
        {"a document type", storedZip({{"mimetype", "x"}, {"content.xml", "<!DOCTYPE x><x/>"}}),
         detail::damagedError("content.xml")},
    };
    for (const Case &c : cases) {
        WorkbookReader reader;
        EXPECT_FALSE(reader.openData(c.bytes, small)) << c.what;
        EXPECT_EQ(reader.errorString(), c.expected) << c.what;
        // A refused workbook leaves no sheets behind, not even those read before the fault was
        // met.
        EXPECT_EQ(reader.sheetCount(), 0) << c.what;
    }
}

// A few hundred bytes can repeat one row of values over tens of thousands of rows and
// hundreds of columns: what that asks of memory is named as a workbook too large, as a
// reading past its time is, never as a damaged file.
TEST(OdsReader, RepeatsPastWhatMemoryHoldsReadAsAWorkbookTooLarge)
{
    // Builds one cell repeated across the columns within one row repeated down the sheet, so the
    // document stays the same few hundred bytes whatever size it asks for.
    const auto repeatedRows = [](int rows, int columns) {
        return ods(table("大", row(QStringLiteral("<table:table-cell table:number-columns-repeated=\"%1\""
                                                  " office:value-type=\"float\" office:value=\"7\"/>")
                                       .arg(columns),
                                   rows)));
    };
    // 60000 rows of 200 columns are 12000000 cells, more than the default maxCells allows.
    const QByteArray twelveMillionCells = repeatedRows(60000, 200);
    // Makes sure the size of the file cannot be what gets it refused.
    ASSERT_LT(twelveMillionCells.size(), 1024);
    QElapsedTimer clock;
    clock.start();
    WorkbookReader reader;
    EXPECT_FALSE(reader.openData(twelveMillionCells));
    EXPECT_EQ(reader.errorString(), detail::tooManyCellsError(WorkbookLimits().maxCells));
    EXPECT_TRUE(reader.errorString().startsWith("工作簿太大")) << reader.errorString().toStdString();
    // The time is the evidence that the count is taken from the repeat figures first; making
    // twelve million cells before refusing would show here.
    EXPECT_LT(clock.elapsed(), 5000) << "refused before the cells are made";

    // Within the count of cells yet past the memory the child may take: the decoder
    // runs out of memory, and that too is named as a workbook too large.
    detail::WorkbookChildSettings &settings = detail::workbookChildSettings();
    // The settings are shared by the whole process, so a copy is kept to put back; a cap left in
    // place would make later tests fail for want of memory.
    const detail::WorkbookChildSettings saved = settings;
    // 256 shifted by 20 bits is 268435456 bytes, or 256 MiB. The 60000 by 60 sheet asks for
    // 3600000 cells, which passes the count but not this cap.
    settings.memoryCapBytes = qint64(256) << 20;
    WorkbookReader tight;
    EXPECT_FALSE(tight.openData(repeatedRows(60000, 60)));
    // Put back before the checks, and nothing between the change and here can leave the test
    // early.
    settings = saved;
    EXPECT_EQ(tight.errorString(), detail::outOfMemoryError());
    EXPECT_EQ(tight.sheetCount(), 0);
}

// One row repeated over many rows costs its placing, not its bytes: the reading tells
// how far it has come while the copies are placed, not 5 % and then 95 %.
TEST(OdsReader, ARepeatedRowTellsHowFarItsReadingHasCome)
{
    // 30000 copies of a row of 20 cells make 600000 cells out of a very short text, so progress
    // measured by bytes read would jump from start to end at once.
    const QByteArray book = ods(table("大", row(QStringLiteral("<table:table-cell table:number-columns-repeated=\"20\""
                                                                " office:value-type=\"float\" office:value=\"7\"/>"),
                                               30000)));
    std::vector<int> heard;
    std::vector<WorkbookSheet> sheets;
    QString error;
    // Calls the decoder directly, not through WorkbookReader, so the callback hears each figure in
    // this process as it is told.
    ASSERT_TRUE(detail::loadOds(book, {}, sheets, error, [&](int percent) { heard.push_back(percent); }))
        << error.toStdString();
    // The last cell of the last copy shows that the whole repeat was placed, not just its
    // beginning.
    EXPECT_EQ(sheets[0].cell(30000, 20).number, 7);
    // Equal figures in a row are allowed; a step backwards is not.
    EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));
    // Counts only figures strictly between 5 and 95, since those two ends would be heard even if
    // the placing told nothing.
    const auto between = std::count_if(heard.begin(), heard.end(), [](int p) { return p > 5 && p < 95; });
    EXPECT_GE(between, 5) << "heard " << heard.size() << " figures";
}
