#pragma once
// Whether a cell's number format shows its number as a date or time. A workbook
// stores dates as serial day numbers; only the format tells them from numbers.

#include <string_view>

namespace platform {

// A built-in number format (by its index) that shows a date or a time.
bool isBuiltinDateFormat(int formatIndex);
// A format code such as "yyyy-mm-dd" or 'yyyy"年"m"月"d"日"' that shows a date or time.
bool isDateFormatCode(std::string_view code);

} // namespace platform
