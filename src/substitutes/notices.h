#pragma once
// The substitute and swap notices: one notice per record of a selection of 调代课表,
// laid out down the first sheet of a new workbook for printing.

#include "platform/recordset.h"
#include "platform/workbook/workbook_writer.h"

#include <QDate>

namespace substitutes {

// Substitute notices: the counterfoil on the left, the notice to the substitute on
// the right.
void writeSubstituteNotices(platform::WorkbookWriter &book, const platform::Recordset &records,
                            const QString &officeName, const QDate &today);
// Swap notices: one half for each of the two teachers.
void writeSwapNotices(platform::WorkbookWriter &book, const platform::Recordset &records, const QString &officeName,
                      const QDate &today);

// The first sheet's row of notice n (0-based): 14 rows a notice, a gap after every
// fourth (`gap` empty rows).
int noticeFirstRow(int n, int gap);

// Saves the workbook into the export folder and opens it; reports a failure.
void showNoticeWorkbook(const platform::WorkbookWriter &book, const QString &description);

// The unit name: the settings window's field while it is open, otherwise 学校设置.
QString officeName();

} // namespace substitutes
