// One small book per form that writers of .xlsx choose, read through the reader, each
// with the cells it must give. The forms are all valid: the file says what the cells
// hold, whatever the prefix, quoting, part names or markup around the text.
#include "platform/workbook/sheet_loaders.h"
#include "platform/workbook/workbook_reader.h"
#include "support/crafted_xlsx.h"

#include <gtest/gtest.h>

using namespace platform;
using testsupport::CraftedXlsx;
using testsupport::oneRowBook;

namespace {

CellValue text(const char *t) { return CellValue::fromText(QString::fromUtf8(t)); }
CellValue date(int y, int m, int d, QTime time = QTime(0, 0))
{
    // UTC has no daylight saving, so the expected value does not depend on the time zone of the
    // machine.
    const QDateTime dt(QDate(y, m, d), time, Qt::UTC);
    return CellValue::fromSerialDate(serialFromDateTime(dt, false), false);
}
const CellValue empty;

// The length of firstRow matters as well as its values: it is the last column the sheet may use,
// so cells expected to be empty at the end must be listed.
struct FormCase {
    const char *what;
    QByteArray book;
    std::vector<CellValue> firstRow; // from A1 on
};

// Reads each book through the reader (and so the child program) and compares its
// first row with the cells expected.
void expectFirstRows(const std::vector<FormCase> &cases)
{
    // A new reader for each book keeps one case from leaving cells to the next. A failed ASSERT
    // leaves this function, so the cases after it are not run; the trace names the one that
    // stopped it.
    for (const FormCase &c : cases) {
        SCOPED_TRACE(c.what);
        WorkbookReader reader;
        ASSERT_TRUE(reader.openData(c.book)) << reader.errorString().toStdString();
        ASSERT_EQ(reader.sheetCount(), 1);
        const WorkbookSheet &sheet = *reader.sheetAt(0);
        for (size_t i = 0; i < c.firstRow.size(); ++i)
            EXPECT_EQ(sheet.cell(1, int(i) + 1), c.firstRow[i])
                << "column " << i + 1 << ": " << sheet.cell(1, int(i) + 1).toText().toStdString();
        // Catches cells read beyond the expected ones. It is an upper bound because a row may end
        // in empty cells, which need not count as used.
        EXPECT_LE(sheet.usedRange().lastColumn, int(c.firstRow.size()));
    }
}

// Cell i of the row points to item i of the string table: a count of 3 gives A1 item 0, B1 item 1
// and C1 item 2. The expected row can thus be listed in the order of the items.
QString sharedCells(int count)
{
    QString cells;
    for (int i = 0; i < count; ++i)
        cells += QStringLiteral("<c r=\"%1\" t=\"s\"><v>%2</v></c>").arg(QChar('A' + i) + QStringLiteral("1")).arg(i);
    return cells;
}

// Sets only the prefix of the parts built around the content; the rows and strings must already
// carry "x:" themselves. It returns the book, not its bytes, so that a caller can still change it
// before package().
CraftedXlsx prefixedBook(const QString &rows, const QStringList &strings)
{
    CraftedXlsx book;
    book.prefix = "x";
    book.strings = strings;
    book.sheets = {{"表", rows, {}}};
    return book;
}

} // namespace

// An empty item reads as empty, never as the item before it.
TEST(XlsxForms, EmptyTextsReadEmpty)
{
    const QStringList items = {"<t>赵六</t>", "<t/>", "<t></t>", "<t xml:space=\"preserve\"></t>",
                               "<r><t>语文</t></r><r><t></t></r><r><t>X</t></r>", "<r><rPr><b/></rPr><t/></r>"};
    // The first item has text so that a value kept from it would show in the empty cells after it.
    // In the fifth item the empty run adds nothing between its neighbours: "语文" + "" + "X" gives
    // "语文X".
    expectFirstRows({
        {"empty items of the string table", oneRowBook(sharedCells(6), items),
         {text("赵六"), empty, empty, empty, text("语文X"), empty}},
        {"empty inline texts", oneRowBook("<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\"><is><t/></is></c>"
                                          "<c r=\"C1\" t=\"inlineStr\"><is><t></t></is></c>"
                                          "<c r=\"D1\" t=\"inlineStr\"><is><r><t>体</t></r><r><t/></r><r><t>育</t></r></is></c>",
                                          items),
         {text("赵六"), empty, empty, text("体育")}},
    });
}

// Every cell type, whatever the namespace's prefix, the quotes around an attribute
// or the blanks around its "=".
TEST(XlsxForms, PrefixedElementsAndAnyQuotingReadEveryCellType)
{
    // Quotes and spacing change from cell to cell within one row. D1, E1 and H1 carry a formula
    // beside the stored value, and the stored value is what must be read; the blanks kept around
    // 42 in F1 must not turn it into text.
    const QString prefixed =
        "<x:row r=\"1\"><x:c r=\"A1\" t=\"e\"><x:v>#N/A</x:v></x:c>"
        "<x:c r='B1' t='e'><x:v>#DIV/0!</x:v></x:c>"
        "<x:c r = \"C1\" t = \"inlineStr\"><x:is><x:t>高一</x:t></x:is></x:c>"
        "<x:c r=\"D1\" t=\"e\"><x:f>1/0</x:f><x:v>#DIV/0!</x:v></x:c>"
        "<x:c r=\"E1\" t=\"b\"><x:f>TRUE()</x:f><x:v>1</x:v></x:c>"
        "<x:c r=\"F1\"><x:v xml:space=\"preserve\"> 42 </x:v></x:c>"
        "<x:c r=\"G1\" t=\"s\"><x:v>0</x:v></x:c>"
        "<x:c r=\"H1\" t=\"str\"><x:f>A1</x:f><x:v>文本</x:v></x:c>"
        "<x:c r=\"I1\" t=\"b\"><x:v>0</x:v></x:c>"
        "<x:c r=\"J1\" t=\"n\"><x:v>2.5</x:v></x:c></x:row>";
    const std::vector<CellValue> expected = {CellValue::fromError("#N/A"), CellValue::fromError("#DIV/0!"), text("高一"),
                                             CellValue::fromError("#DIV/0!"), CellValue::fromBoolean(true),
                                             CellValue::fromNumber(42), text("语文"), text("文本"),
                                             CellValue::fromBoolean(false), CellValue::fromNumber(2.5)};
    QString plain = prefixed;
    // Removing "x:" leaves elements without a prefix. This works because the row has "x:" only in
    // its tags; "xml:space" does not contain it, and a new cell text must not either.
    plain.replace("x:", "");
    CraftedXlsx otherPrefix = prefixedBook(QString(prefixed).replace("x:", "main:"), {"<main:t>语文</main:t>"});
    // prefixedBook() has set "x", so the prefix must be changed to match the rows and strings,
    // which now say "main:".
    otherPrefix.prefix = "main";
    // One list of expected cells serves all three books, so the prefix can make no difference to
    // the result. The last book drops the row tags because oneRowBook() takes only the cells of
    // the row.
    expectFirstRows({
        {"prefix x", prefixedBook(prefixed, {"<x:t>语文</x:t>"}).package(), expected},
        {"prefix main", otherPrefix.package(), expected},
        {"default namespace", oneRowBook(QString(plain).remove("<row r=\"1\">").remove("</row>"), {"<t>语文</t>"}),
         expected},
    });
}

// The string table is the part the workbook's relationships name, and the workbook
// the part the package's own relationships name.
TEST(XlsxForms, PartsUnderOtherNamesAreFoundThroughTheRelationships)
{
    // A1 takes item 1 and D1 item 0, the reverse of the table's order, so cells filled in the
    // order of the strings would not match. B1 and C1 need no string table and show that the sheet
    // itself was found.
    const QString rows = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c><c r=\"B1\" t=\"e\"><v>#N/A</v></c>"
                         "<c r=\"C1\" t=\"inlineStr\"><is><t>高一2</t></is></c><c r=\"D1\" t=\"s\"><v>0</v></c></row>";
    const std::vector<CellValue> expected = {text("编号"), CellValue::fromError("#N/A"), text("高一2"), text("语文")};
    std::vector<FormCase> cases;
    // Three names, each with both settings of absoluteTargets, give six books. The last name lies
    // at the root of the package, outside the workbook's own folder.
    for (const char *part : {"xl/strings1.xml", "xl/data/sst.xml", "strings.xml"})
        for (const bool absolute : {false, true}) {
            CraftedXlsx book;
            book.stringsPart = part;
            book.absoluteTargets = absolute;
            book.sheetFolder = "xl/sheets/";
            book.strings = {"<t>语文</t>", "<t>编号</t>"};
            book.sheets = {{"表", rows, {}}};
            cases.push_back({part, book.package(), expected});
        }
    // Here no part that the test names lies under "xl/", so a reader that expects the usual folder
    // finds neither workbook, strings nor sheet.
    CraftedXlsx elsewhere;
    elsewhere.workbookPart = "book/main.xml";
    elsewhere.stringsPart = "book/strings.xml";
    elsewhere.sheetFolder = "book/sheets/";
    elsewhere.strings = {"<t>语文</t>", "<t>编号</t>"};
    elsewhere.sheets = {{"表", rows, {}}};
    cases.push_back({"workbook under another part name", elsewhere.package(), expected});
    expectFirstRows(cases);
}

// A phonetic run is no part of the text; "_xHHHH_" is a character; a date cell is a date.
TEST(XlsxForms, PhoneticRunsEscapesAndDateCells)
{
    // In the second item the phonetic run stands between two text runs, so the text must go on
    // after it and give "東京". In the fourth, "_x005F_" is an escaped underscore, and the "x000D_"
    // after it stays as written. The last shows that hexadecimal digits count in either case.
    const QStringList items = {"<t>漢字</t><rPh sb=\"0\" eb=\"2\"><t>カンジ</t></rPh><phoneticPr fontId=\"1\"/>",
                               "<r><t>東</t></r><rPh sb=\"0\" eb=\"1\"><t>ヒガシ</t></rPh><r><t>京</t></r>",
                               "<t>a_x000D_b</t>", "<t>_x005F_x000D_</t>", "<t>_x4E2D_文_x4e2d_</t>"};
    // Something that only looks like an escape stays as text: "_x12_" has two digits instead of
    // four, and "ZZZZ" is not hexadecimal. Among the dates, a time ending in "Z" is taken as it
    // stands, so 10:00 remains 10:00, and a date cell with an empty value reads as empty.
    expectFirstRows({
        {"phonetic runs and escapes in the string table", oneRowBook(sharedCells(5), items),
         {text("漢字"), text("東京"), text("a\rb"), text("_x000D_"), text("中文中")}},
        {"escapes in inline and formula texts",
         oneRowBook("<c r=\"A1\" t=\"inlineStr\"><is><t>第一行_x000A_第二行</t></is></c>"
                    "<c r=\"B1\" t=\"str\"><f>\"x\"</f><v>tab_x0009_</v></c>"
                    "<c r=\"C1\" t=\"inlineStr\"><is><t>_x005F_</t></is></c>"
                    "<c r=\"D1\" t=\"inlineStr\"><is><t>_x12_ and _xZZZZ_</t></is></c>"),
         {text("第一行\n第二行"), text("tab\t"), text("_"), text("_x12_ and _xZZZZ_")}},
        {"date cells",
         oneRowBook("<c r=\"A1\" t=\"d\"><v>2024-09-01</v></c><c r=\"B1\" t=\"d\"><v>2024-09-02T08:30:00</v></c>"
                    "<c r=\"C1\" t=\"d\"><v>2024-09-03T10:00:00Z</v></c><c r=\"D1\" t=\"d\"><v/></c>"),
         {date(2024, 9, 1), date(2024, 9, 2, QTime(8, 30)), date(2024, 9, 3, QTime(10, 0)), empty}},
    });
}

// What surrounds a cell's text is markup, not text: extensions, comments and CDATA
// sections never run on into the next cell.
TEST(XlsxForms, ExtensionsCommentsAndCdataAroundInlineTexts)
{
    // Each row ends in, or goes on with, cells of a known value, so text that ran past its cell
    // would show there as well. The <t> inside the extension of C1 must not be added to "乙". A
    // CDATA section is the opposite of a comment: its end tags are part of the text, so "a", "<b>"
    // and "c" join to "a<b>c".
    expectFirstRows({
        {"extLst after an inline text",
         oneRowBook("<c r=\"A1\" t=\"inlineStr\"><is><t>甲</t></is><extLst/></c><c r=\"B1\" t=\"s\"><v>0</v></c>"
                    "<c r=\"C1\" t=\"inlineStr\"><is><t>乙</t></is><extLst><ext uri=\"{0}\"><t>丙</t></ext></extLst></c>",
                    {"<t>丁</t>"}),
         {text("甲"), text("丁"), text("乙")}},
        {"comment holding the end tags",
         oneRowBook("<c r=\"A1\" t=\"inlineStr\"><is><!-- </is></c> --><t>乙</t></is></c>"
                    "<c r=\"B1\" t=\"inlineStr\"><!-- <is><t>x</t></is> --><is><t>丙</t></is></c><c r=\"C1\"><v>3</v></c>"),
         {text("乙"), text("丙"), CellValue::fromNumber(3)}},
        {"CDATA holding the end tags",
         oneRowBook("<c r=\"A1\" t=\"inlineStr\"><is><t><![CDATA[</is></c>]]></t></is></c>"
                    "<c r=\"B1\" t=\"inlineStr\"><is><t>a<![CDATA[<b>]]>c</t></is></c><c r=\"C1\"><v>4</v></c>"),
         {text("</is></c>"), text("a<b>c"), CellValue::fromNumber(4)}},
    });
}
