#pragma once
// The fee of every teacher in an arrangement, in 编号 order,
// and the workbook the fee window exports.

#include "arrangement.h"
#include "platform/workbook/workbook_writer.h"

#include <QStringList>
#include <vector>

namespace invigilation {

QStringList feeHeadings();
// One row per teacher of 教师名单 by 编号: 编号, 姓名 and the fee of the arrangement
// ("" when the teacher was given no exam, or there is no arrangement), read over the
// shared main.db connection.
std::vector<QStringList> feeRows(const Arrangement *arrangement);

// `table` is the fee list as shown, headings first.
void buildFeeWorkbook(platform::WorkbookWriter &book, const std::vector<QStringList> &table);

} // namespace invigilation
