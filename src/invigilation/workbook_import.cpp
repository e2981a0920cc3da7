/*
 * Imports teacher, exam and room sheets from a workbook into the main database in two phases.
 * Checking reads each ticked sheet and sorts it into accepted rows, sheets without data, or
 * refusals with a reason, writing nothing to the database. Storing then replaces one table per
 * accepted sheet, each in its own transaction, so one failure leaves the others stored. The
 * checked result carries everything between the phases, including which sheets were ticked. Exam
 * numbers in teacher rows are judged twice: for form while the sheet is read, and for range once
 * all ticked sheets are known.
 */
#include "workbook_import.h"

#include "datastore/catalogue/column_names.h"
#include "datastore/ini.h"
#include "arrangement_engine.h"
#include "datastore/main_db.h"
#include "exam_list.h"
#include "platform/dialogs.h"
#include "platform/grouped_refusals.h"
#include "platform/sql_connection.h"
#include "platform/workbook/workbook_reader.h"
#include "datastore/typed_sheet.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>

namespace invigilation {

namespace {

// Ties a sheet to the table it fills. `columns` and `cells` run in parallel: position c in both
// describes the same column, and storeSheet binds a row's values in that order.
struct SheetTarget {
    QString sheet;
    QString table;
    QStringList columns;
    // How each column's cells are read, in the table's column order.
    std::vector<typed::SheetColumn> cells;
};

using typed::Kind;

// Each sheet fills its table's columns in stored order, read as the catalogue bounds them.
const SheetTarget kTeachers{QStringLiteral("监考教师"), QStringLiteral("教师名单"), catalogue::columnNames("教师名单"),
                            typed::catalogueColumns("教师名单", {Kind::Whole, Kind::Text, Kind::Text, Kind::Whole,
                                                                 Kind::Text, Kind::Text})};
const SheetTarget kExams{QStringLiteral("考试科目"), QStringLiteral("考试科目"), catalogue::columnNames("考试科目"),
                         typed::catalogueColumns("考试科目", {Kind::Whole, Kind::Text, Kind::Text, Kind::Number,
                                                              Kind::Date, Kind::Text, Kind::Time, Kind::Time})};
const SheetTarget kRooms{QStringLiteral("考场设置"), QStringLiteral("监考设置"), catalogue::columnNames("监考设置"),
                         typed::catalogueColumns("监考设置", {Kind::Whole, Kind::Text, Kind::Whole, Kind::Text})};

constexpr int kMaxDataRows = 32767;

void tell(const QString &text) { platform::dialogs().msgBox(text); }

QString failedMessage(const SheetTarget &target, const QString &reason)
{
    return QStringLiteral("导入《%1》时出错，%2表保持原有数据：\n%3").arg(target.sheet, target.table, reason);
}

// The names and exam lists of the teacher rows are read as the arrangement reads
// them; a line for each one it could not read. The exams may come in the same import,
// so only the form of the lists is checked here, not the range.
QStringList teacherRowProblems(const SheetTarget &target, const typed::SheetReading &read)
{
    // Positions are looked up by column name, so they follow the catalogue's column order instead
    // of being fixed here.
    const int excludedColumn = int(target.columns.indexOf(QStringLiteral("不监考场次")));
    const int designatedColumn = int(target.columns.indexOf(QStringLiteral("指定监考场次")));
    const int nameColumn = int(target.columns.indexOf(QStringLiteral("姓名")));
    QStringList problems;
    for (size_t i = 0; i < read.rows.size(); ++i) {
        const QVariantList &row = read.rows[i];
        const QString where = QStringLiteral("《%1》第 %2 行").arg(target.sheet).arg(read.rowNumbers[i]);
        if (const QString problem = teacherNameProblem(teacherName(row.value(nameColumn).toString()));
            !problem.isEmpty())
            problems << where + QStringLiteral("的") + problem;
        for (int column : {excludedColumn, designatedColumn}) {
            QString bad;
            // The bound of 0 leaves the range open; refuseExamNumbersOutOfRange parses the same
            // lists again with the real exam count.
            if (!parseExamList(row.value(column).toString(), 0, &bad))
                problems << examListError(where, row.value(nameColumn).toString(), target.columns[column], bad, 0);
        }
    }
    return problems;
}

const SheetTarget &targetOf(ImportTable table)
{
    // Rooms leaves the switch and is served by the final return, so the function returns a target
    // on every path.
    switch (table) {
    case ImportTable::Teachers: return kTeachers;
    case ImportTable::Exams: return kExams;
    case ImportTable::Rooms: break;
    }
    return kRooms;
}

// Returns a reference into `counts`, so storeImport can assign the stored row count straight
// through it.
std::optional<int> &countOf(ImportCounts &counts, ImportTable table)
{
    switch (table) {
    case ImportTable::Teachers: return counts.teachers;
    case ImportTable::Exams: return counts.exams;
    case ImportTable::Rooms: break;
    }
    return counts.rooms;
}

QString quoted(const QString &sheet) { return QStringLiteral("《%1》").arg(sheet); }

// Reads one ticked sheet into `checked`: its rows, or why it is not taken.
void checkSheet(const platform::WorkbookReader &book, ImportTable table, CheckedImport &checked)
{
    const SheetTarget &target = targetOf(table);
    const auto refuse = [&](const QString &why) { checked.refused.emplace_back(target.sheet, why); };
    const platform::WorkbookSheet *sheet = book.sheet(target.sheet);
    if (!sheet) {
        refuse(QStringLiteral("工作簿中没有《%1》表，%2表保持原有数据！").arg(target.sheet, target.table));
        return;
    }
    const platform::SheetTable rows = sheet->table();
    // A sheet with no rows is noted apart from the refusals and never reaches `checked.sheets`, so
    // its table is left alone instead of being emptied.
    if (rows.rows.empty()) {
        checked.withoutData << target.sheet;
        return;
    }
    const int columns = int(target.columns.size());
    // Only too few columns refuse the sheet: against a table of 6 columns, a sheet of 5 is turned
    // away here and one of 7 goes on to be read.
    if (rows.columnCount < columns) {
        refuse(failedMessage(target, QStringLiteral("表中只有 %1 列，应有 %2 列。").arg(rows.columnCount).arg(columns)));
        return;
    }
    typed::SheetReading read = typed::readSheet(*sheet, target.sheet, target.cells, kMaxDataRows);
    // The teacher rows are examined only when the typed reading refused nothing; otherwise its own
    // messages are reported alone.
    if (read.refused.isEmpty() && table == ImportTable::Teachers)
        read.refused = teacherRowProblems(target, read);
    // One refusal gathers all the lines, so the user sees every reported row of this sheet at
    // once. A single bad row keeps the whole sheet out.
    if (!read.refused.isEmpty()) {
        refuse(failedMessage(target, read.refused.join(u'\n')));
        return;
    }
    // A sheet whose first data row ends the data replaces its table by no rows.
    checked.sheets.push_back({table, std::move(read.rows), std::move(read.rowNumbers)});
}

// The exams the import leaves: the rows of its accepted 考试科目 sheet, else those stored.
std::optional<int> examCountAfter(const CheckedImport &checked)
{
    for (const CheckedSheet &sheet : checked.sheets)
        if (sheet.table == ImportTable::Exams)
            return int(sheet.rows.size());
    // No accepted exam sheet, so the stored table decides. Nothing is returned when the database
    // cannot be opened or the query yields no row, which the caller treats like a count of 0: the
    // range is not judged.
    platform::SqlConnection db;
    if (!db.open(连监考::MainDbPath(), settings::dbPassword()))
        return std::nullopt;
    const platform::RecordsetPtr rs = db.query(QStringLiteral("select count(*) from 考试科目"));
    if (!rs || rs->RecordCount() == 0)
        return std::nullopt;
    return rs->TextAt(0, 0).toInt();
}

// An exam number past the exams the import leaves refuses the teacher sheet, naming
// its row and column, as the arrangement would refuse it later; with no exams yet the
// lists cannot be judged and the arrangement says so then.
void refuseExamNumbersOutOfRange(CheckedImport &checked)
{
    // Has to run after every ticked sheet was checked: the teacher sheet is read before the exam
    // sheet, whose row count sets the range here.
    const auto teachers = std::find_if(checked.sheets.begin(), checked.sheets.end(),
                                       [](const CheckedSheet &s) { return s.table == ImportTable::Teachers; });
    if (teachers == checked.sheets.end())
        return;
    const std::optional<int> exams = examCountAfter(checked);
    if (!exams || *exams <= 0)
        return;
    const SheetTarget &target = kTeachers;
    const int nameColumn = int(target.columns.indexOf(QStringLiteral("姓名")));
    QStringList problems;
    for (size_t i = 0; i < teachers->rows.size(); ++i) {
        const QVariantList &row = teachers->rows[i];
        for (const QString &listColumn : {QStringLiteral("不监考场次"), QStringLiteral("指定监考场次")}) {
            const int column = int(target.columns.indexOf(listColumn));
            QString bad;
            // With 8 exams left by the import, a list naming exam 9 is reported with its row and
            // column.
            if (!parseExamList(row.value(column).toString(), *exams, &bad))
                problems << examListError(
                    QStringLiteral("《%1》第 %2 行第 %3 列").arg(target.sheet).arg(teachers->rowNumbers[i]).arg(column + 1),
                    row.value(nameColumn).toString(), listColumn, bad, *exams);
        }
    }
    if (problems.isEmpty())
        return;
    // Moves the teacher sheet from accepted to refused, so storeImport will not touch its table.
    // The exam and room sheets stay accepted. The iterator is invalid after the erase, and the
    // messages were collected before it.
    checked.sheets.erase(teachers);
    checked.refused.emplace_back(target.sheet, failedMessage(target, problems.join(u'\n')));
}

// Replaces the table with the sheet's rows in one transaction; why it failed, or nothing.
std::optional<QString> storeSheet(const CheckedSheet &sheet)
{
    const SheetTarget &target = targetOf(sheet.table);
    platform::SqlConnection db;
    if (!db.open(连监考::MainDbPath(), settings::dbPassword()))
        return db.lastError();
    // One placeholder per column: a table of 4 columns gives "?,?,?,?". The cell values are bound
    // to these and never become part of the SQL text, so quotes or commas in them do no harm to
    // the statement.
    QStringList markers;
    for (int c = 0; c < target.columns.size(); ++c)
        markers << QStringLiteral("?");
    const QString insert = QStringLiteral("insert into %1 (%2) values (%3)")
                               .arg(target.table, target.columns.join(QLatin1Char(',')), markers.join(QLatin1Char(',')));
    QString error;
    // The delete belongs to the same transaction as the inserts, so a rollback brings the old rows
    // back when a later insert fails.
    if (!db.beginTransaction() || !db.execute(QStringLiteral("delete from %1").arg(target.table))) {
        error = db.lastError();
    } else {
        for (const QVariantList &row : sheet.rows) {
            // The first failing row ends the loop; its error text is taken at once, before further
            // database calls can replace it.
            if (!db.execute(insert, row)) {
                error = db.lastError();
                break;
            }
        }
    }
    // The data ended here: the window may draw before the next table.
    QCoreApplication::processEvents();
    // The commit is tried only when no error was recorded, and success is reported only once it
    // went through.
    if (error.isEmpty() && db.commit())
        return std::nullopt;
    // An empty text here means the commit itself failed, so its reason is fetched before the
    // rollback.
    if (error.isEmpty())
        error = db.lastError();
    db.rollback();
    return error;
}

// Every ticked sheet not imported, and why, in one text.
QString problemsText(const CheckedImport &checked, const std::vector<platform::NotSavedItem> &notStored)
{
    // Paragraphs go from the widest problem to the narrowest: the unreadable workbook, sheets
    // without data, refused sheets, then sheets the database did not take. With no problem the
    // result is an empty text, which importWorkbook tests for.
    QStringList paragraphs;
    if (!checked.unreadable.isEmpty())
        paragraphs << QStringLiteral("无法读取工作簿：\n") + checked.unreadable;
    if (!checked.withoutData.isEmpty()) {
        QStringList names;
        for (const QString &sheet : checked.withoutData)
            names << QStringLiteral("《%1$》").arg(sheet);
        paragraphs << names.join(QStringLiteral("、")) + QStringLiteral("表中没有资料可以导入的!请检查导入表是否正确！");
    }
    for (const auto &[sheet, why] : checked.refused)
        paragraphs << why;
    if (!notStored.empty())
        paragraphs << platform::groupedNotSavedMessage(notStored, [](const QStringList &sheets) {
            return sheets.join(QStringLiteral("、")) + QStringLiteral("没有导入，对应的表保持原有数据。");
        });
    return paragraphs.join(QStringLiteral("\n\n"));
}

} // namespace

// An unset count prints as a blank, a set one as its number. With 40 teachers stored, the exam
// sheet refused and the rooms not ticked, the three lines show 40, 0 and a blank.
QString ImportCounts::summary() const
{
    auto number = [](const std::optional<int> &n) { return n ? QString::number(*n) : QString(); };
    return QStringLiteral("共导入数据: \n监考教师: ") + number(teachers) + QStringLiteral(" 条数据\n考试科目: ")
        + number(exams) + QStringLiteral(" 条数据\n考场设置: ") + number(rooms) + QStringLiteral(" 条数据");
}

// One stored sheet is enough for the summary, and `problems` is then left out; a caller that wants
// the refusals of a partial import must read that field itself.
QString ImportResult::message() const
{
    if (storedAny)
        return counts.summary();
    return QStringLiteral("没有导入任何数据：所选的表都保持导入前的数据。\n\n") + problems;
}

// Works without changing the database, which is at most read for the exam count. The result can
// therefore be shown or dropped before storeImport acts on it.
CheckedImport checkImport(const QString &path, const ImportChoice &choice)
{
    CheckedImport checked;
    checked.choice = choice;
    platform::WorkbookReader book;
    if (!book.open(path)) {
        // Returning here leaves every list empty, so storeImport stores nothing and leaves all
        // three counts unset.
        checked.unreadable = book.errorString();
        return checked;
    }
    const std::pair<bool, ImportTable> ticked[] = {
        {choice.teachers, ImportTable::Teachers}, {choice.exams, ImportTable::Exams}, {choice.rooms, ImportTable::Rooms}};
    for (const auto &[tick, table] : ticked)
        if (tick)
            checkSheet(book, table, checked);
    refuseExamNumbersOutOfRange(checked);
    return checked;
}

ImportResult storeImport(const CheckedImport &checked)
{
    ImportResult result;
    // A ticked sheet counts 0 rows until it is stored.
    if (checked.unreadable.isEmpty()) {
        if (checked.choice.teachers)
            result.counts.teachers = 0;
        if (checked.choice.exams)
            result.counts.exams = 0;
        if (checked.choice.rooms)
            result.counts.rooms = 0;
    }
    std::vector<platform::NotSavedItem> notStored;
    // Sheets are stored in the order they were checked: teachers, exams, rooms. After a failure
    // the loop goes on with the next one, and the failed sheet keeps its count of 0.
    for (const CheckedSheet &sheet : checked.sheets) {
        if (const std::optional<QString> error = storeSheet(sheet)) {
            notStored.push_back({quoted(targetOf(sheet.table).sheet), *error});
            continue;
        }
        countOf(result.counts, sheet.table) = int(sheet.rows.size());
        result.storedAny = true;
    }
    result.problems = problemsText(checked, notStored);
    return result;
}

ImportCounts importWorkbook(const QString &path, const ImportChoice &choice)
{
    // Both phases run back to back here. The counts are returned even when problems were shown,
    // since some sheets may have been stored.
    const ImportResult result = storeImport(checkImport(path, choice));
    if (!result.problems.isEmpty())
        tell(result.problems);
    return result.counts;
}

} // namespace invigilation
