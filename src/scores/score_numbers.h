#pragma once
// How the score statistics read texts as numbers and write numbers as texts. Marks,
// full marks and class numbers come from grid cells, so every figure starts as text.

#include <QString>
#include <optional>

namespace scores {

// The whole text as a number, blanks around it allowed; nothing for any other text,
// the empty text included.
std::optional<double> strictNumber(const QString &text);
// The number a text starts with (after leading blanks), 0 when it starts with none:
// 95 for "95%以上".
double leadingNumber(const QString &text);
// To the nearest value with the given decimals, a value exactly halfway going to the
// even neighbour.
double roundHalfEven(double value, int decimals);
// A number rounded to a whole one (halves to even) when it fits 16 bits, as class
// numbers are held.
std::optional<qint16> toInt16(double value);
// The shortest general form with up to 7 (single) or 15 (double) significant digits.
QString singleText(float value);
QString doubleText(double value);

} // namespace scores
