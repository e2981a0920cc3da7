/*
 * Checks the workbook writer from three sides: what it holds in memory before saving, what it
 * refuses, and what the reader finds in the saved file. One shared sample book feeds both the
 * in-memory test and the round trip, so a change to that sample alters the expectations of both.
 * Ranges are given as first row, first column, last row, last column, counted from 1. A bad sheet
 * name shows up as a failed save, a bad range as a false result of the styling call itself.
 */
#include "platform/workbook/workbook_reader.h"
#include "platform/workbook/workbook_writer.h"
#include "sample_workbook.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

TEST(WorkbookWriter, ReadsBackWhatItHoldsBeforeSaving)
{
    WorkbookWriter wb;
    buildSampleWorkbook(wb);
    ASSERT_EQ(wb.sheetCount(), 3);
    EXPECT_EQ(wb.sheet(0).name(), "全校课表1");
    const SheetWriter &s = wb.sheet(0);
    EXPECT_EQ(s.text(1, 2), "星期一");
    EXPECT_EQ(s.text(1, 3), ""); // discarded by the merge
    EXPECT_EQ(s.text(2, 2), "语文\n张三");
    EXPECT_EQ(s.text(2, 4), "3");
    EXPECT_EQ(s.usedRange(), (CellRange{1, 1, 2, 5}));
    EXPECT_EQ(s.mergedRanges(), (std::vector<CellRange>{{1, 2, 1, 4}}));
    EXPECT_TRUE(*s.style(2, 5).borders);
    EXPECT_EQ(*s.style(2, 5).fontSize, 10);
    // Cell (40, 40) lies outside the used range, so its size can only come from a style laid on
    // the whole sheet; its borders stay unset, not false.
    EXPECT_EQ(*s.style(40, 40).fontSize, 10); // the whole sheet
    EXPECT_FALSE(s.style(40, 40).borders.has_value());
}

TEST(WorkbookWriter, MergesReplaceOverlappingOnesAndKeepTheTopLeftValue)
{
    SheetWriter s("表");
    s.setText(1, 1, "a");
    s.setText(1, 2, "b");
    s.merge({1, 1, 1, 2});
    // This range shares only cell (1, 2) with the first merge, which is enough to drop that merge
    // whole.
    s.merge({1, 2, 2, 3});
    EXPECT_EQ(s.mergedRanges(), (std::vector<CellRange>{{1, 2, 2, 3}}));
    EXPECT_EQ(s.text(1, 1), "a");
    EXPECT_EQ(s.text(1, 2), ""); // emptied by the first merge
    // A range of one cell adds no merge, so the count stays at 1.
    s.merge({5, 5, 5, 5});
    EXPECT_EQ(s.mergedRanges().size(), 1u);
}

TEST(WorkbookWriter, AutofitCountsCjkAsTwoAndSkipsMergedCells)
{
    SheetWriter s("表");
    s.setText(1, 1, "abcd");
    s.setText(2, 2, "语文数学");      // 8 units
    s.setText(3, 2, "ab\nabcdefghij"); // the longest line counts: 10 units
    s.setText(1, 3, "很长很长很长很长很长的标题");
    s.merge({1, 3, 1, 5});
    s.setText(2, 3, "x");
    // At size 22 the four units of "abcd" count double, and one unit of margin makes 4 * 2 + 1 =
    // 9.
    s.setFontSize({1, 1, 1, 1}, 22);
    s.autofitColumns();
    EXPECT_DOUBLE_EQ(s.columnWidth(1), 4 * 2 + 1);
    EXPECT_DOUBLE_EQ(s.columnWidth(2), 10 + 1);
    // The long title starts in column 3 but is merged over columns 3 to 5, so only "x" counts
    // here.
    EXPECT_DOUBLE_EQ(s.columnWidth(3), 1 + 1);
    EXPECT_DOUBLE_EQ(s.columnWidth(7), 0);
}

TEST(WorkbookWriter, RefusesBadSheetNamesAndOversizedRanges)
{
    QTemporaryDir dir;
    for (const QString &bad : {QString(), QStringLiteral("a/b"), QString(32, QChar('x')), QStringLiteral("'q")}) {
        WorkbookWriter wb;
        wb.addSheet(bad);
        QString error;
        EXPECT_FALSE(wb.save(dir.filePath("bad.xlsx"), &error)) << bad.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(QFile::exists(dir.filePath("bad.xlsx")));
    }
    WorkbookWriter twice;
    twice.addSheet("表1");
    twice.addSheet("表1");
    EXPECT_FALSE(twice.save(dir.filePath("twice.xlsx")));

    SheetWriter s("表");
    // 100000 rows by 100 columns would be ten million cells to style; the next range fails because
    // row 0 does not exist.
    EXPECT_FALSE(s.setBold({1, 1, 100000, 100}));
    EXPECT_FALSE(s.setBold({0, 1, 1, 1}));
    EXPECT_TRUE(s.setBold(SheetWriter::columns(1, 3)));
}

TEST(WorkbookWriter, RoundTripsValuesSheetsAndMergesThroughTheReader)
{
    QTemporaryDir dir;
    WorkbookWriter wb;
    buildSampleWorkbook(wb);
    const QString path = dir.filePath("sample.xlsx");
    QString error;
    ASSERT_TRUE(wb.save(path, &error)) << error.toStdString();

    WorkbookReader reader;
    ASSERT_TRUE(reader.open(path)) << reader.errorString().toStdString();
    EXPECT_EQ(reader.sheetNames(), (QStringList{"全校课表1", "代课通知", "教师工作量"}));
    const WorkbookSheet *s = reader.sheet("全校课表1");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->cell(1, 1).text, "星  期");
    EXPECT_EQ(s->cell(1, 2).text, "星期一");
    EXPECT_TRUE(s->cell(1, 3).isEmpty());
    EXPECT_EQ(s->cell(2, 2).text, "语文\n张三");
    EXPECT_EQ(s->cell(2, 3).type, CellValue::Type::Text);
    // Text that begins with "=" must come back as text, not as a formula or its result.
    EXPECT_EQ(s->cell(2, 3).text, "=SUM(A1:A2)");
    EXPECT_EQ(s->cell(2, 4), CellValue::fromNumber(3));
    EXPECT_EQ(s->cell(2, 5).toText(), "2.5");
    EXPECT_EQ(s->mergedRanges(), (QList<CellRange>{{1, 2, 1, 4}}));
    EXPECT_EQ(reader.sheet("代课通知")->cell(3, 15).text, "代  课  通  知  单");
    EXPECT_EQ(reader.sheet("代课通知")->mergedRanges(), (QList<CellRange>{{3, 15, 3, 21}}));
    EXPECT_EQ(reader.sheet("教师工作量")->mergedRanges(), (QList<CellRange>{{3, 1, 4, 2}}));
}
