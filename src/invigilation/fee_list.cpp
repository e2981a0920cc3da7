/*
 * Joins the teacher table with the fees of an arrangement into rows of text, and writes such rows
 * to a sheet. The teachers lead, not the fees, so a teacher without duties still has a row.
 */
#include "fee_list.h"

#include "arrangement_engine.h"
#include "datastore/main_db.h"

using platform::SheetWriter;

namespace invigilation {

QStringList feeHeadings() { return {QStringLiteral("编号"), QStringLiteral("教师姓名"), QStringLiteral("监考费用")}; }

std::vector<QStringList> feeRows(const Arrangement *arrangement)
{
    std::vector<QStringList> rows;
    // rowid settles the order of teachers who share a 编号.
    const auto rs = 连监考::GetRecordset(QStringLiteral("select * from 教师名单 order by 编号, rowid"));
    if (!rs)
        return rows;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        // The fee is looked up under the name as teacherName returns it, so the keys of `fees`
        // must have that form.
        const QString name = teacherName(rs->Text(QStringLiteral("姓名")));
        const bool paid = arrangement && arrangement->fees.contains(name);
        rows.push_back({rs->Text(QStringLiteral("编号")), name, paid ? feeText(arrangement->fees.value(name)) : QString()});
    }
    return rows;
}

void buildFeeWorkbook(platform::WorkbookWriter &book, const std::vector<QStringList> &table)
{
    SheetWriter &sheet = book.addSheet(QStringLiteral("监考补助"));
    // 编号 and the fees stay numbers, so the fees can be summed in the sheet; names are
    // text whatever they look like.
    sheet.writeRows(2, 1, table, {0, 2});
    sheet.setText(1, 1, QStringLiteral("监考补助"));
    sheet.merge({1, 1, 1, 3});
    sheet.setUsedRangeBorders();
    sheet.setFontSize(SheetWriter::allCells(), 10);
    sheet.autofitColumns();
    sheet.setDefaultRowHeight(20);
    sheet.setHorizontalAlignment(SheetWriter::allCells(), platform::HAlign::Center);
    // Two header rows: the merged title in row 1 and the headings, which the table brings as its
    // first row, in row 2.
    sheet.setPrintShape({.headerRows = 2, .titleColumns = 0, .blockStarts = {}, .pagePerBlock = false});
}

} // namespace invigilation
