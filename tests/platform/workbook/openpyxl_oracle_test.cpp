// The writer's files read by an independent reader: Debian's python3-openpyxl.
#include "platform/workbook/workbook_writer.h"
#include "sample_workbook.h"
#include "support/openpyxl_reader.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;
using testsupport::readWithOpenpyxl;

namespace {

// Lets a whole list be compared in one check, order and length included. An empty QJsonValue in it
// stands for null, which is how a value that is not set arrives from Python.
QJsonArray array(std::initializer_list<QJsonValue> values) { return QJsonArray(values); }

} // namespace

TEST(WorkbookWriterOracle, OpenpyxlReadsEveryOperation)
{
    QTemporaryDir dir;
    WorkbookWriter wb;
    buildSampleWorkbook(wb);
    const QString path = dir.filePath("sample.xlsx");
    ASSERT_TRUE(wb.save(path));
    const auto result = readWithOpenpyxl(path);
    // No result means the reader is not there, so the test is skipped; the save above has been
    // checked by then in either case.
    if (!result)
        GTEST_SKIP() << "python3-openpyxl is not installed";
    const QJsonObject out = *result;
    EXPECT_EQ(out["sheets"].toArray(), array({"全校课表1", "代课通知", "教师工作量"}));
    EXPECT_EQ(out["active"].toInt(), 2);

    const QJsonObject school = out["data"]["全校课表1"].toObject();
    const QJsonObject cells = school["cells"].toObject();
    EXPECT_EQ(cells["A1"]["value"].toString(), "星  期");
    EXPECT_EQ(cells["B2"]["value"].toString(), "语文\n张三");
    EXPECT_EQ(cells["C2"]["value"].toString(), "=SUM(A1:A2)");
    // Type s is a string, where a formula would be f: text that begins with an equals sign must be
    // stored as text and never be calculated.
    EXPECT_EQ(cells["C2"]["type"].toString(), "s");
    EXPECT_EQ(cells["D2"]["value"].toDouble(), 3);
    EXPECT_EQ(cells["E2"]["value"].toDouble(), 2.5);
    EXPECT_EQ(cells["E2"]["borders"].toArray(), array({"thin", "thin", "thin", "thin"}));
    EXPECT_EQ(cells["E2"]["align"][0].toString(), "center");
    EXPECT_EQ(cells["E2"]["font"][1].toDouble(), 10);
    EXPECT_EQ(school["merges"].toArray(), array({"B1:D1"}));
    // The expected width is 6 * 10 / 11 + 1, about 6.45. Widths are compared with a tolerance of
    // 0.8, since the stored figure is not exactly the one asked for.
    EXPECT_NEAR(school["widths"]["A"].toDouble(), 6 * 10.0 / 11 + 1, 0.8);
    EXPECT_EQ(school["defaultHeight"].toDouble(), 21);

    const QJsonObject notice = out["data"]["代课通知"].toObject();
    const QJsonObject title = notice["cells"]["O3"].toObject();
    EXPECT_EQ(title["value"].toString(), "代  课  通  知  单");
    // In order: name, size, bold and colour. The title sets no colour, so the last is null, while
    // A1 of the last sheet has FF0000 in that place.
    EXPECT_EQ(title["font"].toArray(), array({"黑体", 20, true, QJsonValue()}));
    // Bottom is the default vertical alignment and is not stored.
    EXPECT_EQ(title["align"].toArray(), array({"center", QJsonValue(), false, false}));
    EXPECT_EQ(title["fill"].toString(), "FFFFFF");
    EXPECT_EQ(notice["merges"].toArray(), array({"O3:U3"}));
    EXPECT_NEAR(notice["widths"]["A"].toDouble(), 2, 0.8);
    EXPECT_NEAR(notice["widths"]["B"].toDouble(), 4.6, 0.8); // B to Z, stored as one run
    EXPECT_EQ(notice["heights"]["3"].toDouble(), 30);
    EXPECT_EQ(notice["margins"].toArray(), array({0, 0, 0, 0}));

    const QJsonObject last = out["data"]["教师工作量"]["cells"].toObject();
    EXPECT_EQ(last["A1"]["font"][3].toString(), "FF0000");
    EXPECT_TRUE(last["A1"]["align"][3].toBool());
    EXPECT_TRUE(last["A3"]["align"][2].toBool());
    EXPECT_EQ(last["A3"]["diagonal"].toString(), "thin");
    // The at sign is the format code for text.
    EXPECT_EQ(last["B6"]["format"].toString(), "@");
}

// The page setup and the default font as another reader sees them: A4, the chosen
// orientation and scale (never "fit to pages", which would void the page breaks),
// centred, print titles and the breaks before blocks; every cell that names no font
// is in 宋体, one that names its font keeps it.
TEST(WorkbookWriterOracle, OpenpyxlReadsThePageSetupAndTheDefaultFont)
{
    QTemporaryDir dir;
    WorkbookWriter wb;
    SheetWriter &wide = wb.addSheet("全校课表1");
    for (int c = 1; c <= 41; ++c)
        wide.setText(1, c, "星期");
    // Rows 3 to 62 are 60 rows, that is three blocks of 20 that start at rows 3, 23 and 43 under
    // two header rows.
    for (int r = 3; r <= 62; ++r)
        wide.setText(r, 1, "高一1");
    wide.setRowHeight(1, 62, 21);
    wide.setColumnWidth(1, 41, 5);
    // Only B1 names a font; A1 beside it and A3 below show the default.
    wide.setFontName(CellRange::cell(1, 2), "黑体");
    // Two header rows and one title column must come back as the print titles $1:$2 and $A:$A.
    wide.setPrintShape({.headerRows = 2, .titleColumns = 1, .blockStarts = {3, 23, 43}, .pagePerBlock = true});
    wb.addSheet("空表");
    const QString path = dir.filePath("page.xlsx");
    ASSERT_TRUE(wb.save(path));
    const auto result = readWithOpenpyxl(path);
    if (!result)
        GTEST_SKIP() << "python3-openpyxl is not installed";
    const QJsonObject sheet = (*result)["data"]["全校课表1"].toObject();
    const QJsonObject page = sheet["page"].toObject();
    EXPECT_EQ(page["orientation"].toString(), "landscape");
    EXPECT_EQ(page["paper"].toInt(), 9);
    // 41 columns of width 5 are too wide for a landscape page at full size, so the scale must fall
    // below 100; it must also stay above 10, the smallest scale Excel accepts.
    EXPECT_GT(page["scale"].toInt(), 10);
    EXPECT_LT(page["scale"].toInt(), 100);
    EXPECT_FALSE(page["fitToPage"].toBool());
    EXPECT_TRUE(page["centred"].toBool());
    EXPECT_EQ(page["titleRows"].toString(), "$1:$2");
    EXPECT_EQ(page["titleColumns"].toString(), "$A:$A");
    // A break is stored by the row it follows, so blocks at 23 and 43 give 22 and 42. The first
    // block gives none, as a break after row 2 would leave the headers alone on a page.
    EXPECT_EQ(page["breaks"].toArray(), array({22, 42})); // a break after rows 22 and 42
    EXPECT_EQ(sheet["cells"]["A1"]["font"][0].toString(), "宋体");
    EXPECT_EQ(sheet["cells"]["A3"]["font"][0].toString(), "宋体");
    EXPECT_EQ(sheet["cells"]["B1"]["font"][0].toString(), "黑体");
    // A sheet with no cells and no print shape still gets a page setup, and it is upright.
    EXPECT_EQ((*result)["data"]["空表"]["page"]["orientation"].toString(), "portrait");
}
