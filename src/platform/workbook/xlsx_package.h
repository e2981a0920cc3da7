#pragma once
// The parts of an .xlsx package: a zip of XML parts that refer to each other through
// relationships. A part is found through the relationships of the part that uses it,
// whatever its name ("xl/strings1.xml" serves as well as "xl/sharedStrings.xml"), or
// failing that through its content type; never by a name assumed.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

namespace orcus {
class zip_archive;
class zip_archive_stream_blob;
} // namespace orcus

namespace platform::detail {

// A file that cannot be read as the package it claims to be; reads as damaged, naming
// the part where it was found when that is known.
struct XlsxDamaged {
    QString part = {};
};

// How a damaged zip directory is named where a part would be.
QString zipDirectoryPart();

struct XlsxRelationship {
    QString id;
    QString type;   // such as ".../relationships/worksheet"
    QString target; // the part's name in the package, such as "xl/worksheets/sheet1.xml"
    bool external = false;
};

class XlsxPackage {
public:
    // Throws XlsxDamaged for a damaged zip.
    explicit XlsxPackage(const QByteArray &bytes);
    ~XlsxPackage();

    // Part names are zip entry names ("xl/workbook.xml"); like the format, the lookup
    // ignores case. Empty when the package has no such part.
    QString find(const QString &partName) const;
    // The part's XML; throws XlsxDamaged when it is missing or cannot be unpacked.
    QByteArray read(const QString &partName) const;
    // The unpacked size the zip directory states for the part.
    qint64 size(const QString &partName) const;

    // The relationships of a part ("" for the package's own), their targets resolved
    // to part names; none when the part has no relationships part.
    std::vector<XlsxRelationship> relationships(const QString &source) const;
    // The part of the given content type, as [Content_Types].xml overrides it; empty
    // when none is.
    QString partOfContentType(QStringView contentType) const;
    // The target of the first relationship of `source` whose type ends in "/" + `kind`
    // (the transitional and the strict form differ only before it); empty when none.
    QString related(const QString &source, QStringView kind) const;

private:
    std::unique_ptr<orcus::zip_archive_stream_blob> stream_;
    std::unique_ptr<orcus::zip_archive> archive_;
    QHash<QString, QString> entryByLowerName_;
    QHash<QString, qint64> sizeByEntry_;
    QHash<QString, QString> contentTypeByPart_; // lowered part name -> content type
};

} // namespace platform::detail
