#pragma once
// The substitute and swap notices: one notice per record of a selection of 调代课表,
// laid out down the first sheet of a new workbook for printing.

#include "platform/recordset.h"
#include "platform/workbook/workbook_writer.h"

#include <QDate>
#include <QHash>

namespace substitutes {

// Substitute notices: the counterfoil on the left, the notice to the substitute on
// the right; only for records that name a substitute. Records in `untrue` (ID -> why)
// carry untrueMark() above their notice. Return how many notices were written.
int writeSubstituteNotices(platform::WorkbookWriter &book, const platform::Recordset &records,
                           const QString &officeName, const QDate &today, const QHash<int, QString> &untrue = {});
// Swap notices: one half for each of the two teachers.
int writeSwapNotices(platform::WorkbookWriter &book, const platform::Recordset &records, const QString &officeName,
                     const QDate &today, const QHash<int, QString> &untrue = {});

// Above the notice of a record that 课表 as it stands contradicts.
inline QString untrueMark(const QString &why)
{
    return QStringLiteral("注意：课表已改动，此记录已不成立(%1)，本通知不再有效。").arg(why);
}

// The first sheet's row of notice n (0-based): 14 rows a notice, a gap after every
// fourth (`gap` empty rows).
int noticeFirstRow(int n, int gap);

// Saves the workbook into the export folder and opens it; reports a failure.
void showNoticeWorkbook(const platform::WorkbookWriter &book, const QString &description);

// The unit name: the settings window's field while it is open, otherwise 学校设置.
QString officeName();

} // namespace substitutes
