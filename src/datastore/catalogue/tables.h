#pragma once
// The one description of every table of both databases: columns in stored order with
// their types, the label an entry grid shows, the import sheet that fills the table,
// and the checks a row must pass before it is written. The build makes the empty
// databases from it, the entry windows and the import read their columns from it,
// and the checks of the entry save, the import and its check pass follow it.
//
// Plain C++ without Qt, so that the build tool that makes the databases can use it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace catalogue {

enum class Db { Timetable, Main }; // Database.db, main.db

enum class Type { Integer, Text, Real, Date };

// What a cell must be, beyond its type. Flags combine.
enum Check : std::uint32_t {
    None = 0,
    Required = 1u << 0, // not empty
    // A grade, class, subject or teacher name: the composite keys of the rule maps and
    // the timetable split at "_", and whole names are matched after splitting at ";",
    // "," and line breaks, so a name may hold none of them, nor blanks around it.
    Name = 1u << 1,
    // Lists of classes (stored with ";") and subjects (stored with ","): every piece a
    // class or subject the school has; typed with any of the separators lists take.
    ClassList = 1u << 2,
    SubjectList = 1u << 3,
    Weekday = 1u << 4,     // 1 to 7 when given
    Period = 1u << 5,      // 1 to the most periods of the row's grade (of the school without one) when given
    Count = 1u << 6,       // 0 or more when given
    DayLength = 1u << 7,   // 0 to kMostPeriodsOfADay when given
    NotNegative = 1u << 8, // 0 or more when given: marks, seat numbers, allowances
    AtLeastOne = 1u << 9,  // 1 or more when given
    ClassNumber = 1u << 10, // 1 to kMostClassNumber when given
};

// The most periods a day may have: far above any school's day, low enough that the
// timetable of a mistyped number stays small.
constexpr int kMostPeriodsOfADay = 24;

// The highest class number of the score tables: the statistics hold a class number in
// 16 bits.
constexpr int kMostClassNumber = 32767;

struct Column {
    const char *name;
    Type type;
    const char *label; // header of an entry grid
    std::uint32_t checks = None;
};

struct Table {
    const char *name;
    Db db;
    std::vector<Column> columns;
    // SQL after the column's type for the first column ("PRIMARY KEY"), or nullptr.
    const char *firstColumnExtra = nullptr;
    // The import workbook: position of the table's sheet (1 to 9; 0 when none), the
    // caption of its check box and its line in the import summary.
    int importOrder = 0;
    const char *importCaption = nullptr;
    const char *importSummary = nullptr;
    // Columns whose values together may stand in one row only (empty: no such rule).
    std::vector<const char *> uniqueKey;
    // A class name may stand in one grade only: the timetable views, side panel,
    // overviews and exports find a class by its name alone.
    bool classInOneGrade = false;
};

const std::vector<Table> &tables();

// The table of that name, or nullptr.
const Table *find(const char *name);

// The least and the most value a number column takes, from its checks; nothing for a
// column without a fixed range (a period's range depends on the row's grade).
struct Bounds {
    double least;
    double most; // infinity when there is no upper bound
};
std::optional<Bounds> bounds(const Column &column);

// The CREATE TABLE statements of one database, in table order.
std::string schemaSql(Db db);

} // namespace catalogue
