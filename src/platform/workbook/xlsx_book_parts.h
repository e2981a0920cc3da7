#pragma once
// The parts of an .xlsx workbook that its sheets refer to: the list of sheets, the
// cell formats (which tell dates from numbers) and the shared string table.

#include "platform/workbook/workbook_reader.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <vector>

namespace platform::detail {

class XmlProgress;

struct XlsxSheetEntry {
    QString name;
    QString relationshipId;
};

struct XlsxWorkbook {
    std::vector<XlsxSheetEntry> sheets; // in the workbook's order
    bool system1904 = false;
};

XlsxWorkbook readWorkbookPart(const QByteArray &xml);
// For each cell format (a cell's "s"), whether its number format shows a date.
std::vector<bool> readDateFormats(const QByteArray &xml);
std::vector<QString> readSharedStrings(const QByteArray &xml, XmlProgress &progress);

// How far the reading of the parts has come, told as percent in proportion to the
// bytes of XML parsed, each figure once; the parts are read one after the other.
class XmlProgress {
public:
    XmlProgress(const ReadProgress &report, qint64 totalBytes, int from, int to);
    // The reader stands this far into the part being read.
    void at(const QXmlStreamReader &xml);
    // The part of this many bytes is read.
    void partDone(qint64 bytes);

private:
    void tell(qint64 done);

    const ReadProgress &report_;
    qint64 total_;
    int from_, to_;
    qint64 before_ = 0; // the bytes of the parts read
    int told_ = -1;
};

} // namespace platform::detail
