#pragma once
// What the views of the timetable window share: the cell colours and their meaning,
// the error box that ends a view, queries that end a view when they fail, and the
// cell colour access of the grid (which acts on the current cell).

#include "platform/grid/flex_grid.h"
#include "platform/ordered_dict.h"
#include "platform/recordset.h"

#include <QString>
#include <QVariantList>
#include <optional>
#include <stdexcept>

namespace views {

using platform::ColorRef;

constexpr ColorRef FixedLessonGreen = 0x00C000;
// The conflict colours are text on white: each is the darkest shade of its hue that
// still reads as that hue, with a contrast of at least 4.5 : 1 against white.
constexpr ColorRef ClashOrange = 0x005CB6;      // code 1, teacher clash
constexpr ColorRef BlockedCyan = 0x828200;      // code 2, blocked time
constexpr ColorRef UnavailableBlue = 0xD16969;  // code 3, teacher unavailable
constexpr ColorRef ExclusionCrimson = 0x4922BF; // code 4, teacher exclusion
constexpr ColorRef TargetBlue = 0xE6B080;       // the selected lesson may go there
constexpr ColorRef RefusedViolet = 0xFF80FF;    // it may not
constexpr ColorRef SameTeacherGrey = 0x878A80;
constexpr ColorRef White = 0xFFFFFF;
constexpr ColorRef UnbalancedRed = 0x0000FF;
constexpr ColorRef Highlight = platform::SysColorHighlight;
constexpr ColorRef WindowText = platform::SysColorWindowText;

const QString CrLf = QStringLiteral("\r\n");
const QString FixedStatus = QStringLiteral("固定科目");
const QString DoubleStatus = QStringLiteral("连堂课");
const QString CombinedStatus = QStringLiteral("合班课");

// Ends a view or an adjustment step; its text is the description of the error box.
struct ViewError : std::runtime_error {
    explicit ViewError(const QString &description) : std::runtime_error(description.toStdString()) {}
    QString description() const { return QString::fromStdString(what()); }
};

// "Error:" and the description, exclamation icon, title "出错啦!".
void showError(const QString &description);

// A query on Database.db; a failure (already shown by the data store) throws.
platform::RecordsetPtr query(const QString &sql, const QVariantList &values = {});
// A read of the timetable store; a failure (already shown by the data store) throws.
template <typename T>
T stored(std::optional<T> value)
{
    if (!value)
        throw ViewError(QStringLiteral("查询失败"));
    return std::move(*value);
}
// The largest 星期 or 节数 of 课表; throws when 课表 has no rows.
int largestInTimetable(const QString &column);

// The text colour of a conflict report entry's code, 0 for no colour.
ColorRef conflictColour(const platform::OrderedDict<> &report, const QString &key);
// The fixed-lesson green, then the conflict colour over it, on cell (row, col).
void colourLesson(platform::FlexGrid &grid, int row, int col, const QString &status,
                  const platform::OrderedDict<> &report, const QString &key);

// Colours of a cell, through the current cell (which they move).
void setFore(platform::FlexGrid &grid, int row, int col, ColorRef colour);
void setBack(platform::FlexGrid &grid, int row, int col, ColorRef colour);
ColorRef foreAt(platform::FlexGrid &grid, int row, int col);
ColorRef backAt(platform::FlexGrid &grid, int row, int col);

// The whole number in a header cell; throws when it holds none.
int numberInCell(const platform::FlexGrid &grid, int row, int col);

// Lines of a cell text (CR LF or LF breaks).
QStringList cellLines(const QString &text);


} // namespace views

namespace views {
// "一" … "日" for the weekdays 1 to 7; any other number throws ViewError.
QString weekdayCharacter(int day);
// "星期一" … "星期日"; any other number throws ViewError.
QString weekdayLabel(int day);

// The frame of a week grid: corner text, the label of each weekday of 课表 in row 0,
// period numbers in column 0; the other cells stay as they are. Throws when 课表 is
// empty.
void drawWeekShape(platform::FlexGrid &grid, const QString &corner, QString (*label)(int day));
} // namespace views
