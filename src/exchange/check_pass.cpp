#include "check_pass.h"

#include "datastore/catalogue/row_checks.h"
#include "datastore/database.h"
#include "import_sheets.h"
#include "sheet_rows.h"
#include "platform/recordset.h"
#include "platform/workbook/workbook_reader.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace exchange {

namespace {

enum class Repeats { None, FixedLessons, TeacherTimes };

struct CheckedSheet {
    const char *name;
    int columns;                // columns the empty-cell scan visits
    Repeats repeats;
    int firstRepeatColumn, lastRepeatColumn;
    bool shortMessage;          // the empty-cell line of 教师特定安排
    int first, middle, last;    // progress values
};

const CheckedSheet kSheets[] = {
    {"每天课时", 7, Repeats::None, 0, 0, false, 5, -1, 10},
    {"科目课时", 6, Repeats::None, 0, 0, false, 20, -1, 30},
    {"组合科目", 3, Repeats::None, 0, 0, false, 40, -1, 50},
    {"合班科目", 5, Repeats::None, 0, 0, false, 60, -1, 70},
    {"固定科目", 6, Repeats::FixedLessons, 2, 5, false, 80, 90, 94},
    {"教师特定安排", 6, Repeats::TeacherTimes, 2, 6, true, 95, 96, 97},
    {"固定不安排", 8, Repeats::None, 0, 0, false, 98, -1, 99},
};

const QString kLineEnd = QStringLiteral("\r\n");

bool isEmptyCell(const platform::CellValue &v) { return v.isEmpty() || (v.isText() && v.text.isEmpty()); }

// A first cell that stops the empty-cell scan: a value that does not read as a
// number. An empty cell and a text such as "12" read as numbers; an error value is
// named by the import's own checks and lets the scan go on.
bool stopsScan(const platform::CellValue &v)
{
    if (v.isEmpty() || v.isNumber() || v.isError() || v.type == platform::CellValue::Type::Boolean)
        return false;
    if (v.isText()) {
        bool ok = false;
        v.text.trimmed().toDouble(&ok);
        return !ok;
    }
    return true;
}

// The compared cells of a row as one key, as the import would store them: in a
// number column a whole number equals the same number typed as text, in a text column
// cells compare by their text; an empty cell equals another empty one. Empty when
// every compared cell is empty: such a row sets nothing.
QString rowKey(const platform::WorkbookSheet &sheet, const ImportSheet *columns, int row, int first, int last)
{
    QString key;
    bool holdsAValue = false;
    for (int c = first; c <= last; ++c) {
        const platform::CellValue v = sheet.cell(row, c);
        holdsAValue = holdsAValue || !isEmptyCell(v);
        const bool numberColumn =
            columns && c <= int(columns->columns.size()) && columns->columns[size_t(c - 1)].number;
        QVariant number;
        if (v.isEmpty())
            key += QStringLiteral("-");
        else if (numberColumn && storedNumber(v.isText() ? QVariant(v.text) : v.toVariant(), number))
            key += QStringLiteral("n:") + number.toString();
        else
            key += QStringLiteral("t:") + QString::number(v.toText().size()) + QLatin1Char(':') + v.toText();
        key += QLatin1Char('|');
    }
    return holdsAValue ? key : QString();
}

const ImportSheet *importSheetNamed(const QString &name)
{
    for (const ImportSheet &def : importSheets())
        if (def.name == name)
            return &def;
    return nullptr;
}

// A long group is named by its first rows and its size, so that one line stays short.
constexpr int kRowsNamedInFull = 10;

QString sameRows(const std::vector<int> &rows)
{
    QStringList named;
    for (std::size_t k = 0; k < rows.size() && k < size_t(kRowsNamedInFull); ++k)
        named << QString::number(rows[k]);
    QString text = QStringLiteral("第 ") + named.join(QStringLiteral("、"));
    if (rows.size() > size_t(kRowsNamedInFull))
        text += QStringLiteral("……等 %1").arg(rows.size());
    return text + QStringLiteral(" 行相同");
}

// One line per group of rows whose compared cells are equal, in the order of each
// group's first row. Rows are grouped by their cells in one pass, so the cost grows
// with the rows, not with their pairs. A row whose compared cells are all empty sets
// nothing and is left out: a stray value far below the data would otherwise make
// every blank row in between a repeat of every other.
QString repeatedRows(const platform::WorkbookSheet &sheet, const CheckedSheet &def, int usedRows)
{
    QHash<QString, std::size_t> groupOfKey;
    std::vector<std::vector<int>> groups;
    const ImportSheet *columns = importSheetNamed(sheet.name());
    for (int row = 2; row <= usedRows; ++row) {
        const QString key = rowKey(sheet, columns, row, def.firstRepeatColumn, def.lastRepeatColumn);
        if (key.isEmpty())
            continue;
        const auto found = groupOfKey.constFind(key);
        if (found != groupOfKey.constEnd()) {
            groups[*found].push_back(row);
            continue;
        }
        groupOfKey.insert(key, groups.size());
        groups.push_back({row});
    }
    const QString name = sheet.name();
    QString lines;
    for (const std::vector<int> &group : groups) {
        if (group.size() < 2)
            continue;
        if (def.repeats == Repeats::FixedLessons)
            lines += name + QStringLiteral(" ,   ") + sameRows(group) + QStringLiteral(",固定设置重复！") + kLineEnd;
        else
            lines += name + QStringLiteral(" 中:  ") + sameRows(group) + QStringLiteral(",设置重复！") + kLineEnd;
    }
    return lines;
}

// The last row holding a value in the first `columns` columns; the rows below it are
// blank as far as the scan looks, however far a stray cell to their right reaches.
int lastRowWithin(const platform::WorkbookSheet &sheet, int firstColumn, int columns, int usedRows)
{
    for (int row = usedRows; row >= 2; --row)
        for (int column = firstColumn; column < firstColumn + columns; ++column)
            if (!isEmptyCell(sheet.cell(row, column)))
                return row;
    return 1;
}

// One line per run of empty cells down a column, so that a sheet of thousands of blank
// rows gives a line per column, not per cell; a lone empty cell keeps the line that
// names its row. Lines are in the order of each run's first row, then its column.
QString emptyCells(const platform::WorkbookSheet &sheet, const CheckedSheet &def, int usedRows)
{
    const QString name = sheet.name();
    // The import reads the columns from the first one that holds anything: an empty
    // column before them is no empty cell of the data.
    const int first = sheet.usedRange().isEmpty() ? 1 : sheet.usedRange().firstColumn;
    struct Run {
        int firstRow, lastRow, column;
    };
    std::vector<Run> runs;
    std::vector<int> openSince(std::size_t(def.columns), 0); // the first row of each column's open run
    const auto close = [&](int k, int lastRow) {
        if (openSince[std::size_t(k)] > 0)
            runs.push_back({openSince[std::size_t(k)], lastRow, first + k});
        openSince[std::size_t(k)] = 0;
    };
    const int lastRow = lastRowWithin(sheet, first, def.columns, usedRows);
    int row = 2;
    for (; row <= lastRow; ++row) {
        if (stopsScan(sheet.cell(row, first)))
            break;
        for (int k = 0; k < def.columns; ++k) {
            if (!isEmptyCell(sheet.cell(row, first + k)))
                close(k, row - 1);
            else if (openSince[std::size_t(k)] == 0)
                openSince[std::size_t(k)] = row;
        }
    }
    for (int k = 0; k < def.columns; ++k)
        close(k, row - 1);
    std::sort(runs.begin(), runs.end(), [](const Run &a, const Run &b) {
        return std::pair(a.firstRow, a.column) < std::pair(b.firstRow, b.column);
    });
    QString lines;
    for (const Run &run : runs) {
        if (run.firstRow == run.lastRow) {
            const QString advice = def.shortMessage ? QStringLiteral("， 不能为空,请在第: ")
                                                    : QStringLiteral("， 不能为空!如不开设,请在第: ");
            lines += name + advice + QString::number(run.firstRow) + QStringLiteral(" 行, 第 ")
                + QString::number(run.column) + QStringLiteral(" 列,填上 “0” ") + kLineEnd;
            continue;
        }
        lines += name + QStringLiteral("， 第 %1–%2 行第 %3 列是空的").arg(run.firstRow).arg(run.lastRow).arg(run.column)
            + (def.shortMessage ? QStringLiteral("，不能为空,请填上 “0” ")
                                : QStringLiteral("，不能为空!如不开设,请填上 “0” "))
            + kLineEnd;
    }
    return lines;
}

// The sheets an import takes, by name.
class Taken {
public:
    explicit Taken(const std::optional<QStringList> &names) : names_(names) {}
    bool operator()(const QString &name) const { return !names_ || names_->contains(name); }

private:
    std::optional<QStringList> names_;
};

// The workbook's sheet of that name when the import takes it and it replaces its
// table; nullptr when the table keeps its stored rows.
const platform::WorkbookSheet *replacingSheet(const platform::WorkbookReader &book, const ImportSheet &def,
                                              const Taken &taken)
{
    const platform::WorkbookSheet *sheet = taken(def.name) ? findSheet(book, def.name) : nullptr;
    return sheet && replacesTable(*sheet) ? sheet : nullptr;
}

// The period limits the import checks against, per weekday: the workbook's own
// 每天课时 as the import reads it when the import takes it (it stores that sheet
// before any sheet of rules), else the database's. A school checked before its first
// import is thus checked against the periods it is about to get.
catalogue::PeriodLimits importLimits(const platform::WorkbookReader &book, const Taken &taken)
{
    const ImportSheet &days = *importSheetNamed(QStringLiteral("每天课时"));
    const platform::WorkbookSheet *sheet = replacingSheet(book, days, taken);
    const SheetRows read = sheet ? readSheetRows(days, *sheet, {}) : SheetRows();
    if (read.rows.empty())
        return catalogue::PeriodLimits::fromDatabase(Module1::DatabasePath());
    std::vector<std::vector<QVariant>> gradeDayPeriods;
    for (const QVariantList &row : read.rows)
        gradeDayPeriods.push_back({row.value(1), row.value(2), row.value(3)});
    return catalogue::PeriodLimits::fromRows(
        platform::Recordset({}, days.name, {QStringLiteral("年级"), QStringLiteral("星期"), QStringLiteral("课时")},
                            std::move(gradeDayPeriods)));
}

QString missingSheet(const QString &name)
{
    return name + QStringLiteral(": 工作簿中没有这张表,请检查导入表是否正确！") + kLineEnd;
}

const CheckedSheet *scannedSheet(const QString &name)
{
    for (const CheckedSheet &scanned : kSheets)
        if (name == QString::fromUtf8(scanned.name))
            return &scanned;
    return nullptr;
}

// The rows of a sheet that names subjects, classes or groups, read once as the import
// reads them (lists as typed), for every composition of the names below.
struct NameRows {
    const ImportSheet *def = nullptr;
    std::vector<QVariantList> rows;

    // Each row's cells of the named columns.
    template <typename Use>
    void forEach(std::initializer_list<const char *> fields, Use use) const
    {
        std::vector<int> columns;
        for (const char *field : fields) {
            const QString name = QString::fromUtf8(field);
            const auto at = std::find_if(def->columns.begin(), def->columns.end(),
                                         [&name](const ImportColumn &c) { return c.field == name; });
            columns.push_back(int(at - def->columns.begin()));
        }
        for (const QVariantList &row : rows) {
            QStringList cells;
            for (int c : columns)
                cells << row.value(c).toString();
            use(cells);
        }
    }
};

// The cells of a row as typed, for the names a row the import refuses still holds.
QVariantList cellsAsTyped(const platform::WorkbookSheet &sheet, int row, int firstColumn, std::size_t columns)
{
    QVariantList cells;
    for (int c = 0; c < int(columns); ++c) {
        const platform::CellValue v = sheet.cell(row, firstColumn + c);
        cells << (v.isEmpty() || v.isError() ? QVariant() : QVariant(v.toText()));
    }
    return cells;
}

// The sheet's rows as the import reads them, and the rows it refuses as typed: a row
// refused for one cell (an error value, a number that is none) still names classes,
// subjects and teachers that the workbook holds, and the other sheets are judged
// against those; the refusal itself has its own line.
std::optional<NameRows> nameRows(const ImportSheet &def, const platform::WorkbookSheet &sheet)
{
    SheetRows read = readSheetRows(def, sheet, {});
    NameRows out{&def, {}};
    const platform::CellRange used = sheet.usedRange();
    std::size_t next = 0;
    for (int row = used.firstRow + 1; row <= used.lastRow; ++row) {
        if (next < read.rowNumbers.size() && read.rowNumbers[next] == row) {
            out.rows.push_back(std::move(read.rows[next++]));
            continue;
        }
        if (read.refused.isEmpty() && next == read.rowNumbers.size())
            break;
        const platform::CellValue first = sheet.cell(row, used.firstColumn);
        if (!first.isError() && isEndMarker(first.toText(), first.isEmpty()))
            break;
        out.rows.push_back(cellsAsTyped(sheet, row, used.firstColumn, def.columns.size()));
    }
    return out;
}

const NameRows *given(const std::optional<NameRows> &rows) { return rows ? &*rows : nullptr; }

// The rows of the sheets that replace what rule rows are judged beside, when the
// import takes them.
struct LaterSheets {
    std::optional<NameRows> days, fixed, combined;
};

// The school's names once the import has stored 科目课时, 教师课程 and 组合科目: each
// sheet given replaces its table's names, a table without one keeps its stored names;
// likewise the days of 每天课时 and the rows of 固定科目 and 合班科目 that rule rows are
// judged beside. Fixed lessons taken from the workbook are judged on their own sheet.
catalogue::KnownNames namesAfter(const NameRows *hours, const NameRows *assignments, const NameRows *groups,
                                 const LaterSheets &later = {})
{
    using catalogue::KnownNames;
    const unsigned stored = KnownNames::AllSources & ~((hours ? unsigned(KnownNames::SubjectHours) : 0u)
                                                       | (assignments ? unsigned(KnownNames::Assignments) : 0u)
                                                       | (later.days ? unsigned(KnownNames::DayHours) : 0u)
                                                       | (later.fixed ? unsigned(KnownNames::FixedLessons) : 0u)
                                                       | (later.combined ? unsigned(KnownNames::CombinedLessons) : 0u));
    KnownNames known = KnownNames::fromDatabase(Module1::DatabasePath(), stored);
    if (groups)
        known.groups.clear();
    if (hours)
        hours->forEach({"年级", "科目", "课时", "连堂课"}, [&](const QStringList &cells) {
            // A count that cannot be read has a line of its own; the rows about its
            // subject are not judged as if the subject had no lessons.
            bool readable = false;
            cells[2].trimmed().toDouble(&readable);
            known.addWeekly(cells[0], cells[1], readable ? cells[2] : QStringLiteral("99"), cells[3]);
        });
    if (assignments)
        assignments->forEach({"年级", "班级", "科目", "教师"}, [&](const QStringList &cells) {
            known.addTeaching(cells[0], cells[1], cells[2], cells[3]);
        });
    if (groups)
        groups->forEach({"组合名称", "科目"}, [&](const QStringList &cells) {
            if (!cells[0].isEmpty())
                known.groups[cells[0]] << cells[1];
        });
    if (later.days)
        later.days->forEach({"年级"}, [&](const QStringList &cells) { known.dayGrades.insert(cells[0]); });
    if (later.fixed) {
        later.fixed->forEach({"年级", "班级", "星期", "节次", "科目"}, [&](const QStringList &cells) {
            known.addFixed(cells[0], cells[1], cells[2], cells[3], cells[4]);
        });
        known.judgedAlongside |= KnownNames::FixedLessons;
    }
    if (later.combined)
        later.combined->forEach({"年级", "科目", "合班班级"}, [&](const QStringList &cells) {
            known.combinedRows.push_back({cells[0].trimmed(), cells[1].trimmed(), cells[2]});
        });
    return known;
}

// The names the rows of the workbook are judged against: those the school will have
// when the import reaches them. It stores 科目课时, 教师课程 and 组合科目, in that order,
// before the sheets that name them. A ticked sheet with data stands for its table even
// when some of its cells are refused: those are named on their own lines, and judging
// the other sheets against the stored table instead would add lines about names the
// workbook does hold. A table whose sheet is not ticked keeps its stored names.
catalogue::KnownNames importNames(const platform::WorkbookReader &book, const Taken &taken,
                                  const std::function<void()> &yield)
{
    const auto sheetRows = [&](const char *name) -> std::optional<NameRows> {
        const ImportSheet &def = *importSheetNamed(QString::fromUtf8(name));
        const platform::WorkbookSheet *sheet = replacingSheet(book, def, taken);
        std::optional<NameRows> rows;
        if (sheet)
            rows = nameRows(def, *sheet);
        yield();
        return rows;
    };
    // What the rule rows are judged beside comes from the workbook where it holds that table.
    LaterSheets later;
    later.days = sheetRows("每天课时");
    later.fixed = sheetRows("固定科目");
    later.combined = sheetRows("合班科目");
    const std::optional<NameRows> hours = sheetRows("科目课时");
    const std::optional<NameRows> assignments = sheetRows("教师课程");
    const std::optional<NameRows> groups = sheetRows("组合科目");
    return namesAfter(given(hours), given(assignments), given(groups), later);
}

// Whether the import takes the sheet, judged against the names the sheets before it
// leave, as the import judges it.
bool importTakes(const ImportSheet &def, const platform::WorkbookSheet &sheet, const catalogue::KnownNames &known,
                 const catalogue::PeriodLimits &limits, const std::function<void()> &yield)
{
    const SheetRows read = readSheetRows(def, sheet, known);
    yield();
    return read.refused.isEmpty()
        && catalogue::checkRows({def.table, read.rows, read.rowNumbers, def.name, {}, &known}, limits).isEmpty();
}

// The names the import itself leaves: unlike the check, which names a refused cell on
// its own line, the import keeps a refused sheet's stored table, so a table's names come
// from its sheet only when the import takes that sheet.
catalogue::KnownNames namesTheImportLeaves(const platform::WorkbookReader &book, const Taken &taken,
                                           const catalogue::PeriodLimits &limits)
{
    const auto noYield = [] {};
    const ImportSheet &hours = *importSheetNamed(QStringLiteral("科目课时"));
    const ImportSheet &assignments = *importSheetNamed(QStringLiteral("教师课程"));
    const ImportSheet &groups = *importSheetNamed(QStringLiteral("组合科目"));
    std::optional<NameRows> hoursRows, assignmentsRows, groupsRows;
    LaterSheets later;
    for (auto [name, rows] : {std::pair{"每天课时", &later.days}, {"固定科目", &later.fixed}, {"合班科目", &later.combined}}) {
        const ImportSheet &def = *importSheetNamed(QString::fromUtf8(name));
        if (const platform::WorkbookSheet *sheet = replacingSheet(book, def, taken))
            *rows = nameRows(def, *sheet);
    }
    // The weekly counts are judged against the grades the classes will have.
    std::optional<NameRows> classesToCome;
    if (const platform::WorkbookSheet *sheet = replacingSheet(book, assignments, taken))
        classesToCome = nameRows(assignments, *sheet);
    if (const platform::WorkbookSheet *sheet = replacingSheet(book, hours, taken);
        sheet && importTakes(hours, *sheet, namesAfter(nullptr, given(classesToCome), nullptr, later), limits, noYield))
        hoursRows = nameRows(hours, *sheet);
    if (const platform::WorkbookSheet *sheet = replacingSheet(book, assignments, taken); sheet
        && importTakes(assignments, *sheet, namesAfter(given(hoursRows), nullptr, nullptr, later), limits, noYield))
        assignmentsRows = nameRows(assignments, *sheet);
    if (const platform::WorkbookSheet *sheet = replacingSheet(book, groups, taken); sheet
        && importTakes(groups, *sheet, namesAfter(given(hoursRows), given(assignmentsRows), nullptr, later), limits, noYield))
        groupsRows = nameRows(groups, *sheet);
    return namesAfter(given(hoursRows), given(assignmentsRows), given(groupsRows), later);
}

// The checks of the import itself, on every sheet it takes (a missing scanned sheet
// has been named above), on the rows exactly as the import reads them. A first cell
// left blank above more rows only ends the data early: it is a warning.
void addCatalogueLines(const platform::WorkbookReader &book, const Taken &taken, CheckReport &report,
                       const std::function<void()> &yield)
{
    const catalogue::PeriodLimits limits = importLimits(book, taken);
    const catalogue::KnownNames known = importNames(book, taken, yield);
    QString &lines = report.problems;
    for (const ImportSheet &def : importSheets()) {
        if (!taken(def.name))
            continue;
        const platform::WorkbookSheet *sheet = findSheet(book, def.name);
        const CheckedSheet *scanned = scannedSheet(def.name);
        if (!sheet) {
            if (!scanned)
                lines += missingSheet(def.name);
            continue;
        }
        const QString where = def.name + QStringLiteral(" 中: ");
        const SheetRows read = readSheetRows(def, *sheet, known);
        yield();
        for (const QString &refused : read.refused)
            lines += where + refused + kLineEnd;
        if (read.blankRowBeforeData > 0)
            report.warnings += where
                + QStringLiteral("第 %1 行第一格是空的，导入到此为止，下面各行的数据不会导入。"
                                 "请删去空行或填上这一格；如要在此结束，请填上“结束”")
                      .arg(read.blankRowBeforeData)
                + kLineEnd;
        // Empty cells of the scanned sheets and repeated fixed lessons have their own lines above.
        unsigned skip = catalogue::SkipNothing;
        if (scanned)
            skip |= catalogue::SkipRequired | (scanned->repeats != Repeats::None ? catalogue::SkipUniqueKey : 0u);
        for (const QString &problem :
             catalogue::checkRows({def.table, read.rows, read.rowNumbers, where, {}, &known, true}, limits, skip))
            lines += problem + kLineEnd;
        yield();
    }
}

} // namespace

catalogue::KnownNames schoolAfterImport(const platform::WorkbookReader &book, const std::optional<QStringList> &imported)
{
    const Taken taken(imported);
    return namesTheImportLeaves(book, taken, importLimits(book, taken));
}

CheckReport checkWorkbook(const platform::WorkbookReader &book, const std::function<void(int)> &progress,
                          const std::optional<QStringList> &imported, const std::function<void()> &yield)
{
    const Taken taken(imported);
    const auto yieldNow = [&yield] {
        if (yield)
            yield();
    };
    auto show = [&progress](int value) {
        if (progress && value >= 0)
            progress(value);
    };
    QString message;
    for (const CheckedSheet &def : kSheets) {
        const QString name = QString::fromUtf8(def.name);
        const platform::WorkbookSheet *sheet = findSheet(book, name);
        show(def.first);
        if (!taken(name)) {
            show(def.last);
            continue;
        }
        if (!sheet) {
            message += missingSheet(name);
            show(def.last);
            continue;
        }
        // Rows are sheet rows: the data start in row 2 whatever the used range holds.
        const int usedRows = sheet->usedRange().isEmpty() ? 0 : sheet->usedRange().lastRow;
        if (def.repeats != Repeats::None) {
            message += repeatedRows(*sheet, def, usedRows);
            show(def.middle);
        }
        if (isEmptyCell(sheet->cell(2, 2)))
            message += name + QStringLiteral(": 表中数据不能为空,至少要一个设置！") + kLineEnd;
        show(def.last);
        message += emptyCells(*sheet, def, usedRows);
        yieldNow();
    }
    CheckReport report{message, {}};
    addCatalogueLines(book, taken, report, yieldNow);
    return report;
}

} // namespace exchange
