/*
 * Lays out the two sheets of the import template through one shared routine. The headers go to row
 * 1 and the sample to row 2, with the warning just right of the sample, and then the sheet is
 * fitted and styled. Nothing is saved here; the caller owns the workbook and writes it out.
 */
#include "score_templates.h"

#include "platform/workbook/workbook_writer.h"

#include <QStringList>

namespace scores {

namespace {

const QString kNote = QStringLiteral("标头不能修改，否则无法导入数据！");

void writeTemplateSheet(platform::SheetWriter &sheet, const QStringList &headers, const QStringList &sample)
{
    using platform::SheetWriter;
    for (int c = 0; c < headers.size(); ++c)
        sheet.setText(1, c + 1, headers[c]);
    // The first column past the headers: 16 for the 15 score headers, 14 for the 13 duty headers.
    // The note stays clear of the sample as long as that is no longer than the headers.
    const int noteColumn = int(headers.size()) + 1;
    sheet.setText(2, noteColumn, kNote);
    sheet.setFontColor(platform::CellRange::cell(2, noteColumn), 0xFF0000);
    for (int c = 0; c < sample.size(); ++c)
        sheet.setText(2, c + 1, sample[c]);
    // Fitted before the font shrinks to 10 points, so the columns keep the wider fit.
    sheet.autofitColumns();
    sheet.setFontSize(SheetWriter::allCells(), 10);
    sheet.setDefaultRowHeight(26);
    sheet.setRowHeight(1, 2, 26);
    sheet.setHorizontalAlignment(SheetWriter::allCells(), platform::HAlign::Center);
}

} // namespace

void writeScoreTemplates(platform::WorkbookWriter &book)
{
    writeTemplateSheet(book.insertSheet(0, QStringLiteral("成绩表")),
                       {"编号", "班别", "座号", "姓名", "语文", "数学", "英语", "物理", "化学", "生物", "政治",
                        "历史", "地理", "总分", "考试名称"},
                       {"01", "801", "11", "xxx", "120", "120", "120", "100", "100", "100", "100", "100", "100",
                        "960", "初二第1次考试"});
    // Two leading values, ten teachers and one grade make 13 cells, one for each duty header, so a
    // header added below needs a sample cell too.
    QStringList dutySample = {"01", "801"};
    for (int s = 0; s < 10; ++s)
        dutySample.append(QStringLiteral("郑XX"));
    dutySample.append(QStringLiteral("初二级"));
    writeTemplateSheet(book.insertSheet(1, QStringLiteral("教师分工表")),
                       {"编号", "班别", "语文", "数学", "英语", "物理", "化学", "生物", "政治", "历史", "地理",
                        "总分", "年级和级别"},
                       dutySample);
    book.setActiveSheet(1);
}

} // namespace scores
