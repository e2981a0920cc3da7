/*
 * Lays out the blank workbook that a school types its exams, teachers and rooms into. One function
 * adds the three sheets to the writer it is given, and each sheet function writes headings and
 * numbered rows or notes, then hands over to a shared formatting step. Row 1 holds the headings,
 * so numbered rows start at row 2. The row counts can come from free text, which is reduced to a
 * bounded whole number.
 */
#include "template_workbook.h"

#include "datastore/typed_value.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>

using platform::CellRange;
using platform::SheetWriter;

namespace invigilation {

namespace {

// The width of 2 only pads: 7 becomes 07, while 100 keeps its three digits.
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

void headings(SheetWriter &sheet, const QStringList &texts)
{
    for (int c = 0; c < texts.size(); ++c)
        sheet.setText(1, c + 1, texts[c]);
}

// Font, row height and alignment over the whole sheet; the columns fitted to their
// text first, then the fixed widths (columns not named keep the fitted width).
void formatSheet(SheetWriter &sheet, const std::vector<std::pair<std::pair<int, int>, double>> &widths)
{
    sheet.setFontSize(SheetWriter::allCells(), 10);
    sheet.setDefaultRowHeight(26);
    sheet.setHorizontalAlignment(SheetWriter::allCells(), platform::HAlign::Center);
    sheet.autofitColumns();
    for (const auto &[columns, width] : widths)
        sheet.setColumnWidth(columns.first, columns.second, width);
}

void writeSubjectSheet(SheetWriter &sheet, int rows)
{
    headings(sheet, {"编号", "科目序号", "考试科目", "监考补助", "开始日期", "星期", "开始时间", "结束时间"});
    // With rows = 3 this writes sheet rows 2 to 4, numbered 1 to 3 and coded 01 to 03; with 0 only
    // the headings remain.
    for (int r = 2; r <= rows + 1; ++r) {
        sheet.setNumber(r, 1, r - 1);
        sheet.setText(r, 2, twoDigits(r - 1));
        for (int c : {2, 5, 7, 8})
            sheet.setTextFormat(CellRange::cell(r, c));
    }
    formatSheet(sheet, {{{1, 4}, 7}, {{5, 5}, 12}, {{6, 6}, 8}, {{7, 8}, 11}});
}

void writeTeacherSheet(SheetWriter &sheet)
{
    headings(sheet, {"编号", "姓名", "任教科目", "监考场数", "不监考场次", "指定监考场次", "说明:"});
    sheet.setText(2, 7, QStringLiteral("不监考场次:如果某教师不监考一个科目,请填上该科目的顺序号,如有多场请填(,)逗号分隔。"));
    sheet.setText(3, 7, QStringLiteral("指定监考场次:如果某教师指定要监考某一个科目,请填上该科目的顺序号,如有多场填请(,)逗号分隔。"));
    // The notes in column 7 are not listed here, so that column keeps its fitted width.
    formatSheet(sheet, {{{1, 4}, 7}, {{5, 6}, 16}});
}

void writeRoomSheet(SheetWriter &sheet, int rows)
{
    headings(sheet, {"编号", "试室", "监考人数", "试室地点"});
    sheet.setText(2, 5, QStringLiteral("温馨提示"));
    sheet.setText(3, 5, QStringLiteral("1.试室栏目中的数字必须为两位数！否则无法进行编排。"));
    sheet.setText(4, 5, QStringLiteral("2.表中生成的编号与试室号请不要更改！"));
    for (int r = 2; r <= rows + 1; ++r) {
        sheet.setNumber(r, 1, r - 1);
        sheet.setTextFormat(CellRange::cell(r, 1));
        sheet.setTextFormat(CellRange::cell(r, 2));
        sheet.setText(r, 2, twoDigits(r - 1));
    }
    formatSheet(sheet, {{{1, 3}, 11}, {{4, 4}, 20}});
}

} // namespace

int leadingRowCount(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch m = number.match(typed::plainDigits(text));
    if (!m.hasMatch())
        return 0;
    // Truncation drops the fraction: "12.7 rows" matches 12.7 and gives 12.
    const double value = std::trunc(m.captured(0).trimmed().toDouble());
    // Clamping happens while the value is still a double, so a long run of digits cannot overflow
    // the int; "-3" gives 0.
    return int(std::clamp(value, 0.0, double(kMaxTemplateRows)));
}

void buildTemplateWorkbook(platform::WorkbookWriter &book, int examRows, int roomRows)
{
    writeSubjectSheet(book.addSheet(QStringLiteral("考试科目")), examRows);
    writeTeacherSheet(book.addSheet(QStringLiteral("监考教师")));
    writeRoomSheet(book.addSheet(QStringLiteral("考场设置")), roomRows);
}

} // namespace invigilation
