#pragma once
// The workbook a school fills in before it imports its invigilation data: the
// sheets 考试科目, 监考教师 and 考场设置 with their headings, notes and numbered rows.

#include "platform/workbook/workbook_writer.h"

#include <QString>

namespace invigilation {

// The number a text box's text starts with, whole part only; 0 when it starts with
// none. Bounded so that a typing slip cannot ask for millions of rows.
int leadingRowCount(const QString &text);
constexpr int kMaxTemplateRows = 10000;

void buildTemplateWorkbook(platform::WorkbookWriter &book, int examRows, int roomRows);

} // namespace invigilation
