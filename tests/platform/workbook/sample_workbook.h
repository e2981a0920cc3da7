/*
 * Fills a workbook with three sheets that between them use texts, numbers, merges, borders,
 * alignment, fonts, colours, sizes, margins and text formats. The caller owns the writer and saves
 * it. Texts come before the steps that depend on them.
 */
#pragma once
// One workbook that uses every writer operation, read back by both readers' tests.

#include "platform/workbook/workbook_writer.h"

inline void buildSampleWorkbook(platform::WorkbookWriter &wb)
{
    using namespace platform;
    // This reference and the one to the last sheet are used after more sheets have been added or
    // inserted, so the writer must keep them valid.
    SheetWriter &notice = wb.addSheet("代课通知");
    wb.insertSheet(0, "全校课表1");
    SheetWriter &last = wb.addSheet("教师工作量");
    wb.setActiveSheet(2);

    SheetWriter &school = *wb.sheet("全校课表1");
    school.setText(1, 1, "星  期");
    for (int c = 2; c <= 4; ++c)
        school.setText(1, c, "星期一");
    school.setText(1, 5, "星期二");
    school.setText(2, 1, "高一1");
    school.setText(2, 2, "语文\r\n张三");    // CR LF becomes LF
    school.setText(2, 3, "=SUM(A1:A2)");      // text, never a formula
    school.setNumber(2, 4, 3);
    school.setNumber(2, 5, 2.5);
    school.merge({1, 2, 1, 4});
    school.merge({2, 1, 2, 1}); // 1x1: a plain cell
    // Taken from the used range, so it has to follow the texts and numbers above.
    school.setBorders(school.usedRange());
    school.setHorizontalAlignment({1, 1, 2, 5}, HAlign::Center);
    school.setFontSize(SheetWriter::allCells(), 10);
    school.autofitColumns();
    school.setDefaultRowHeight(21);

    notice.setFill(SheetWriter::allCells(), 0xFFFFFF);
    notice.setColumnWidth(1, 26, 4.6);
    // Column 1 was set to 4.6 just above; the order matters, as the later width is meant to stand.
    notice.setColumnWidth(1, 1, 2);
    notice.setText(3, 15, "代  课  通  知  单");
    notice.merge({3, 15, 3, 21});
    notice.setVerticalAlignment({3, 15, 3, 21}, VAlign::Bottom);
    notice.setHorizontalAlignment({3, 15, 3, 21}, HAlign::Center);
    notice.setFontName({3, 15, 3, 21}, "黑体");
    notice.setBold({3, 15, 3, 21});
    notice.setFontSize({3, 15, 3, 21}, 20);
    notice.setRowHeight(3, 3, 30);
    notice.setMargins({0, 0, 0, 0});

    last.setText(1, 1, "序号");
    last.setText(3, 1, "                   时  间                              试  室");
    last.merge({3, 1, 4, 2});
    last.setWrap({3, 1, 4, 2});
    last.setDiagonalBorder({3, 1, 4, 2});
    last.setShrinkToFit({1, 1, 1, 1});
    last.setFontColor({1, 1, 1, 1}, 0xFF0000);
    // Column 5 and the cell below hold no text, so the format is all they carry.
    last.setTextFormat(SheetWriter::columns(5, 5));
    last.setTextFormat({6, 2, 6, 2});
}
