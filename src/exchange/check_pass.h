#pragma once
// Checking an import workbook before the import: the sheets it must hold, empty cells
// in seven sheets, repeated rows in 固定科目 and 教师特定安排, and the checks the
// import itself makes on every sheet it takes (names, weekdays, periods, repeated
// keys, a class in two grades, error values), each problem one line of text.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform {
class WorkbookReader;
}

namespace catalogue {
struct KnownNames;
}

namespace exchange {

// Each line ends in CR LF. Problems stop the import; warnings tell of what the import
// will do that the user may not expect (rows below a blank first cell are left out)
// and leave the import to the user.
struct CheckReport {
    QString problems;
    QString warnings;
    bool passed() const { return problems.isEmpty(); }
    QString text() const { return problems + warnings; }
};

// The lines sheet by sheet; both empty when the workbook holds nothing to remark.
// Every sheet the import takes must be there. `progress` receives the check's
// progress values (0 to 99). `imported` names the sheets the import is to take (all
// of them when not given): the check judges those alone, and reads their lists and
// periods against what the school will hold once they are imported (a taken sheet's
// rows in place of its table's), so that what it passes the import takes. A large
// workbook takes a while: `yield`, when given, is called between the steps, so that a
// window waiting on the check can let its events run.
CheckReport checkWorkbook(const platform::WorkbookReader &book, const std::function<void(int)> &progress = {},
                          const std::optional<QStringList> &imported = std::nullopt,
                          const std::function<void()> &yield = {});

// What the school will hold once the sheets `imported` (all when not given) are
// imported, as the check judges each sheet's rows against it.
catalogue::KnownNames schoolAfterImport(const platform::WorkbookReader &book,
                                        const std::optional<QStringList> &imported = std::nullopt);

} // namespace exchange
