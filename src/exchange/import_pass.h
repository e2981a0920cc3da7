#pragma once
// Replacing one basic-data table by the rows of its sheet in an import workbook, in
// one transaction on a connection of its own. Every cell is checked before anything
// is written, so a refused sheet leaves its table as it was.

#include <QList>
#include <QStringList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace platform {
class WorkbookReader;
}

namespace exchange {

struct SheetImport {
    enum class Outcome { Imported, NoData, Failed };
    Outcome outcome = Outcome::Failed;
    int count = 0;  // rows written into the table
    QString error;  // why a Failed sheet was not imported (its first problems)
    QStringList problems = {}; // every problem of a refused sheet when `error` names only the first ones
};

// Imports sheet number `index` (0-based, in importSheets() order): its data rows up
// to the first row whose first cell is empty or holds the end marker. A sheet with no
// data row at all leaves the table alone (NoData). `yield` is called once when the
// end marker is met. `imported` names the sheets this import takes (all when not
// given): the rows are judged beside what those bring.
SheetImport importSheet(const platform::WorkbookReader &book, int index, const std::function<void()> &yield = {},
                        const std::optional<QStringList> &imported = std::nullopt);

// The import window's message for a sheet without data rows.
QString noDataMessage(int index);
// The message for a sheet that could not be imported.
QString failedMessage(int index, const QString &error);

// What a pass did not import, said once: the sheets without data rows named together,
// the failed sheets grouped by reason (a full disk refuses them all alike).
struct NotImported {
    QList<int> withoutData;
    std::vector<std::pair<int, QString>> failed; // sheet number, why
    std::vector<std::pair<int, QStringList>> problems; // sheet number, every line of its refusal
    bool isEmpty() const { return withoutData.isEmpty() && failed.empty(); }
    QString message() const;
    // Every problem line of the refused sheets, each after its sheet's name, for the
    // message's details area: the message itself names the first few.
    QStringList details() const;
};

} // namespace exchange
