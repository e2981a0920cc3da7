#pragma once
// Builds .xlsx packages part by part, in the forms that other writers choose: the
// spreadsheet namespace under a prefix, the workbook or its string table under
// another part name, targets given from the package's root. The caller writes the rows and string items
// as XML; tag() gives each element its prefix.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace testsupport {

struct CraftedSheet {
    QString name;
    QString rows;  // the content of <sheetData>
    QString after; // what follows <sheetData>, such as <mergeCells>
};

struct CraftedXlsx {
    QString prefix;                                   // of the spreadsheet namespace; "" for the default one
    QString workbookPart = "xl/workbook.xml";
    QString stringsPart = "xl/sharedStrings.xml";     // "" for a book without a string table
    QString sheetFolder = "xl/worksheets/";
    bool absoluteTargets = false;                     // "/xl/worksheets/sheet1.xml"
    bool date1904 = false;
    std::vector<CraftedSheet> sheets;
    QStringList strings;                              // the content of each <si>
    QString numberFormats;                            // the content of <numFmts>
    QStringList cellFormats = {"0"};                  // the numFmtId of each cell format
    QString sheetDoctype;                             // a document type before each sheet's root
    bool utf16Sheets = false;                         // each sheet part in UTF-16LE with its byte-order mark

    // "c" as "x:c" when the namespace has a prefix.
    QString tag(const QString &name) const { return prefix.isEmpty() ? name : prefix + ':' + name; }
    QByteArray package() const;
};

// A one-sheet book named "表" whose first row holds the given cells (their XML, each
// a whole <c> element in the default namespace) and whose string table holds the
// given items.
QByteArray oneRowBook(const QString &cells, const QStringList &strings = {});

} // namespace testsupport
