#pragma once
// What liborcus 0.17 misses in an .xlsx package, looked up before it reads one.
// Some programs that write .xlsx files (.NET and Python libraries among them) name
// the package parts with absolute paths ("/xl/worksheets/sheet1.xml"); liborcus finds
// no part under such a name and reads the sheets as empty, so such a package is
// repacked, uncompressed, with the paths made relative. Likewise cells that hold
// their text inline (not in the shared string table) are read as empty, so their
// text is moved into the shared strings. liborcus also ignores the workbook's 1904
// date system.

#include <QByteArray>
#include <optional>

namespace platform::detail {

// liborcus 0.17 keeps an error result of a formula only as a general error, not which
// one the file names (#DIV/0!, #N/A, ...), and reads an error typed as a value (a cell
// of type "e" without a formula) as empty. The package keeps every error cell as text
// behind this mark and the loader reads it back as the error of that name. The mark
// is a character that XML forbids, neither written nor referred to (&#xFFFF;) in a
// well-formed part, and liborcus decodes no other escape, so no text read from a
// workbook holds it.
inline constexpr char16_t kErrorResultMark = u'\uFFFF';

struct XlsxPackageFacts {
    std::optional<QByteArray> repacked; // set when something had to change
    bool system1904 = false;
};

// Throws what the zip reader throws for a damaged package.
XlsxPackageFacts inspectXlsxPackage(const QByteArray &xlsx);

} // namespace platform::detail
