#pragma once
// The fee of every teacher as the last random arrangement left it, in 编号 order,
// and the workbook the fee window exports.

#include "platform/workbook/workbook_writer.h"

#include <QStringList>
#include <vector>

namespace invigilation {

QStringList feeHeadings();
// One row per teacher of 教师名单 by 编号: 编号, 姓名 and the fee ("" when the
// teacher was given no exam), read over the shared main.db connection.
std::vector<QStringList> feeRows();

// `table` is the fee list as shown, headings first.
void buildFeeWorkbook(platform::WorkbookWriter &book, const std::vector<QStringList> &table);

} // namespace invigilation
