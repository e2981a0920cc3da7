#pragma once
// What the .xlsx parts share as XML: elements are known by their namespace and local
// name, whatever prefix the file gives them, and texts carry the format's own escapes.

#include <QString>
#include <QXmlStreamReader>
#include <vector>

namespace platform::detail {

// An element of the spreadsheet vocabulary (transitional or strict) named `name`.
bool isSpreadsheetElement(const QXmlStreamReader &xml, QStringView name);
// An element of the package's relationships or content types named `name`.
bool isPackageElement(const QXmlStreamReader &xml, QStringView name);
// The value of an attribute in the office relationships namespace ("r:id").
QStringView relationshipAttribute(const QXmlStreamAttributes &attributes, QStringView name);

// A text with its "_xHHHH_" escapes decoded: "_x000D_" is a carriage return, and
// "_x005F_" an underscore that keeps what follows it literal ("_x005F_x000D_" reads
// "_x000D_"). Throws XlsxDamaged for half of a surrogate pair standing alone, which is
// no character.
QString decodeEscapes(QStringView text);

// The text of a string item (<si> of the string table, <is> of a cell) at whose start
// the reader stands: its plain text and the texts of its runs, in order, without its
// phonetic runs. Leaves the reader at the item's end.
QString readStringItem(QXmlStreamReader &xml);

// Throws XlsxDamaged when the reader met XML that is not well-formed.
void throwIfMalformed(const QXmlStreamReader &xml);

// A part as the zip reader unpacked it, without the NUL it ends every part with for its
// own parser. XML in UTF-8 holds no NUL, while in UTF-16 (which starts with its
// byte-order mark) every other byte of a Latin text is one: there only an odd byte goes.
QByteArray unpackedXml(std::vector<unsigned char> &buffer);

// Whether the XML declares a document type. The package format forbids it, and an
// entity a document type declares but no reader resolves would vanish from its text.
bool declaresDocumentType(const QByteArray &xml);

} // namespace platform::detail
