/*
 * Fills the current database from a school template: the sheets are imported in importSheets
 * order, then the tables that the workbook does not carry are replaced. Work stops at the first
 * step that fails, and its message goes back through one helper; nothing here undoes what earlier
 * steps stored.
 */
#include "sample_school.h"

#include "exchange/import_pass.h"
#include "exchange/import_sheets.h"

#include "datastore/database.h"
#include "platform/workbook/workbook_reader.h"

namespace exchange {

namespace {

// Always returns false, so a caller can report and leave in one statement; error may be null.
bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

bool importTemplateSchool(const SchoolTemplate &school, const QString &workbookPath, QString *error)
{
    platform::WorkbookReader book;
    if (!book.open(workbookPath))
        return fail(error, workbookPath + QStringLiteral(": ") + book.errorString());
    for (int k = 0; k < int(importSheets().size()); ++k) {
        const SheetImport result = importSheet(book, k);
        if (result.outcome == SheetImport::Outcome::Failed)
            return fail(error, failedMessage(k, result.error));
        // A template has to fill every sheet, so one without data is a failure here.
        if (result.outcome == SheetImport::Outcome::NoData)
            return fail(error, noDataMessage(k));
    }
    return addTemplateExtras(school, error);
}

bool addTemplateExtras(const SchoolTemplate &school, QString *error)
{
    if (!Module1::ExecuteSql(QStringLiteral("delete from 教师互斥")))
        return fail(error, QStringLiteral("无法清空教师互斥"));
    int id = 0;
    for (const TemplateExclusion &e : school.exclusions)
        if (!Module1::ExecuteSql(QStringLiteral("insert into 教师互斥 values (?,?,?,?,?,?,?)"),
                                 {++id, e.teacher1, e.teacher2, e.dayFrom, e.dayTo, e.periodFrom, e.periodTo}))
            return fail(error, QStringLiteral("无法写入教师互斥"));
    // The insert runs only after the delete succeeded.
    if (!Module1::ExecuteSql(QStringLiteral("delete from 学校设置"))
        || !Module1::ExecuteSql(QStringLiteral("insert into 学校设置 values (1, '上学期', ?)"), {school.schoolName}))
        return fail(error, QStringLiteral("无法写入学校设置"));
    return true;
}

} // namespace exchange
