#pragma once
// What the .xlsx parts share as XML: elements are known by their namespace and local
// name, whatever prefix the file gives them, and texts carry the format's own escapes.

#include <QString>
#include <QXmlStreamReader>

namespace platform::detail {

// An element of the spreadsheet vocabulary (transitional or strict) named `name`.
bool isSpreadsheetElement(const QXmlStreamReader &xml, QStringView name);
// An element of the package's relationships or content types named `name`.
bool isPackageElement(const QXmlStreamReader &xml, QStringView name);
// The value of an attribute in the office relationships namespace ("r:id").
QStringView relationshipAttribute(const QXmlStreamAttributes &attributes, QStringView name);

// A text with its "_xHHHH_" escapes decoded: "_x000D_" is a carriage return, and
// "_x005F_" an underscore that keeps what follows it literal ("_x005F_x000D_" reads
// "_x000D_").
QString decodeEscapes(QStringView text);

// The text of a string item (<si> of the string table, <is> of a cell) at whose start
// the reader stands: its plain text and the texts of its runs, in order, without its
// phonetic runs. Leaves the reader at the item's end.
QString readStringItem(QXmlStreamReader &xml);

// Throws XlsxDamaged when the reader met XML that is not well-formed.
void throwIfMalformed(const QXmlStreamReader &xml);

} // namespace platform::detail
