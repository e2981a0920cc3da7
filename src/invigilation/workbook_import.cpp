#include "workbook_import.h"

#include "datastore/catalogue/column_names.h"
#include "datastore/ini.h"
#include "arrangement_engine.h"
#include "datastore/main_db.h"
#include "exam_list.h"
#include "platform/dialogs.h"
#include "platform/sql_connection.h"
#include "platform/workbook/workbook_reader.h"

#include <QCoreApplication>
#include <QStringList>

namespace invigilation {

namespace {

struct SheetTarget {
    QString sheet;
    QString table;
    QStringList columns;
};

// Each sheet fills its table's columns in stored order.
const SheetTarget kTeachers{QStringLiteral("监考教师"), QStringLiteral("教师名单"), catalogue::columnNames("教师名单")};
const SheetTarget kExams{QStringLiteral("考试科目"), QStringLiteral("考试科目"), catalogue::columnNames("考试科目")};
const SheetTarget kRooms{QStringLiteral("考场设置"), QStringLiteral("监考设置"), catalogue::columnNames("监考设置")};

constexpr int kMaxDataRows = 32767;

void tell(const QString &text) { platform::dialogs().msgBox(text); }

bool endsData(const QVariant &firstCell)
{
    if (firstCell.isNull())
        return true;
    const QString text = firstCell.toString();
    return text.isEmpty() || text.trimmed() == QStringLiteral("结束");
}

QString failedMessage(const SheetTarget &target, const QString &reason)
{
    return QStringLiteral("导入《%1》时出错，%2表保持原有数据：\n%3").arg(target.sheet, target.table, reason);
}

// The names and exam lists of the teacher rows are read as the arrangement reads
// them; the first one it could not read, or nothing. The exams may come in the same
// import, so only the form of the lists is checked here, not the range.
QString teacherRowProblem(const SheetTarget &target, const platform::SheetTable &rows)
{
    const int excludedColumn = int(target.columns.indexOf(QStringLiteral("不监考场次")));
    const int designatedColumn = int(target.columns.indexOf(QStringLiteral("指定监考场次")));
    const int nameColumn = int(target.columns.indexOf(QStringLiteral("姓名")));
    for (size_t i = 0; i < rows.rows.size(); ++i) {
        const QVariantList &row = rows.rows[i];
        if (endsData(row.value(0)))
            break;
        const QString where = QStringLiteral("《%1》第 %2 行").arg(target.sheet).arg(i + 2);
        if (const QString problem = teacherNameProblem(teacherName(row.value(nameColumn).toString()));
            !problem.isEmpty())
            return where + QStringLiteral("的") + problem;
        for (int column : {excludedColumn, designatedColumn}) {
            QString bad;
            if (!parseExamList(row.value(column).toString(), 0, &bad))
                return examListError(where, row.value(nameColumn).toString(), target.columns[column], bad, 0);
        }
    }
    return {};
}

// Replaces the table with the sheet's rows; the number of rows appended.
int importSheet(const platform::WorkbookReader &book, const SheetTarget &target)
{
    const platform::WorkbookSheet *sheet = book.sheet(target.sheet);
    if (!sheet) {
        tell(QStringLiteral("工作簿中没有《%1》表，%2表保持原有数据！").arg(target.sheet, target.table));
        return 0;
    }
    const platform::SheetTable rows = sheet->table();
    if (rows.rows.empty()) {
        tell(QStringLiteral("《") + target.sheet + QStringLiteral("$》表中没有资料可以导入的!请检查导入表是否正确！"));
        return 0;
    }
    const int columns = int(target.columns.size());
    if (rows.columnCount < columns) {
        tell(failedMessage(target, QStringLiteral("表中只有 %1 列，应有 %2 列。").arg(rows.columnCount).arg(columns)));
        return 0;
    }
    if (target.table == kTeachers.table) {
        if (const QString problem = teacherRowProblem(target, rows); !problem.isEmpty()) {
            tell(failedMessage(target, problem));
            return 0;
        }
    }

    platform::SqlConnection db;
    if (!db.open(连监考::MainDbPath(), settings::dbPassword())) {
        tell(failedMessage(target, db.lastError()));
        return 0;
    }
    QStringList markers;
    for (int c = 0; c < columns; ++c)
        markers << QStringLiteral("?");
    const QString insert = QStringLiteral("insert into %1 (%2) values (%3)")
                               .arg(target.table, target.columns.join(QLatin1Char(',')), markers.join(QLatin1Char(',')));

    int count = 0;
    QString error;
    if (!db.beginTransaction() || !db.execute(QStringLiteral("delete from %1").arg(target.table))) {
        error = db.lastError();
    } else {
        for (const QVariantList &row : rows.rows) {
            if (endsData(row.value(0))) {
                QCoreApplication::processEvents();
                break;
            }
            if (count == kMaxDataRows) {
                error = QStringLiteral("数据超过 %1 行。").arg(kMaxDataRows);
                break;
            }
            if (!db.execute(insert, row.mid(0, columns))) {
                error = db.lastError();
                break;
            }
            ++count;
        }
    }
    if (error.isEmpty() && db.commit())
        return count;
    if (error.isEmpty())
        error = db.lastError();
    db.rollback();
    tell(failedMessage(target, error));
    return 0;
}

} // namespace

QString ImportCounts::summary() const
{
    auto number = [](const std::optional<int> &n) { return n ? QString::number(*n) : QString(); };
    return QStringLiteral("共导入数据: \n监考教师: ") + number(teachers) + QStringLiteral(" 条数据\n考试科目: ")
        + number(exams) + QStringLiteral(" 条数据\n考场设置: ") + number(rooms) + QStringLiteral(" 条数据");
}

ImportCounts importWorkbook(const QString &path, const ImportChoice &choice)
{
    ImportCounts counts;
    platform::WorkbookReader book;
    if (!book.open(path)) {
        tell(QStringLiteral("无法读取工作簿，没有导入任何数据：\n") + book.errorString());
        return counts;
    }
    if (choice.teachers)
        counts.teachers = importSheet(book, kTeachers);
    if (choice.exams)
        counts.exams = importSheet(book, kExams);
    if (choice.rooms)
        counts.rooms = importSheet(book, kRooms);
    return counts;
}

} // namespace invigilation
