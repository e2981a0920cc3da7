/*
 * Opens an .xlsx zip held in memory and looks up its parts by name, relationship or content type.
 * The constructor compares two readings of the zip directory, then fills the tables that the const
 * methods use. Lookups go through find(), which turns a name in any case into the entry's own
 * spelling, the one the archive and the size table are asked with. Damage is thrown as
 * XlsxDamaged, while running out of memory passes through as std::bad_alloc.
 */
#include "platform/workbook/xlsx_package.h"

#include "platform/workbook/xlsx_xml.h"
#include "platform/workbook/zip_bounds.h"

#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <QDir>
#include <QUrl>

namespace platform::detail {

namespace {

// The folder of a part, "xl/" for "xl/workbook.xml", "" for the package.
QString folderOf(const QString &partName)
{
    // Without a slash lastIndexOf() gives -1, so left(0) yields the empty folder of a part at the
    // root.
    return partName.left(partName.lastIndexOf(QLatin1Char('/')) + 1);
}

// "xl/_rels/workbook.xml.rels" for "xl/workbook.xml", "_rels/.rels" for the package.
QString relationshipsPartOf(const QString &source)
{
    const qsizetype slash = source.lastIndexOf(QLatin1Char('/'));
    return folderOf(source) + QStringLiteral("_rels/") + source.mid(slash + 1) + QStringLiteral(".rels");
}

// A target is relative to the folder of the part whose relationship names it, or,
// starting with "/", to the package's root; it is a URI, so "%20" is a space.
QString resolveTarget(const QString &source, QStringView target)
{
    const QString decoded = QUrl::fromPercentEncoding(target.toUtf8());
    const QString path = decoded.startsWith(QLatin1Char('/')) ? decoded.mid(1) : folderOf(source) + decoded;
    // For "xl/workbook.xml", "../docProps/app.xml" becomes "xl/../docProps/app.xml" and then
    // "docProps/app.xml"; "../../a.xml" cleans to "../a.xml", and the loop leaves "a.xml".
    QString clean = QDir::cleanPath(path);
    while (clean.startsWith(QStringLiteral("../")))
        clean.remove(0, 3); // nothing lies above the package's root
    return clean;
}

} // namespace

XlsxPackage::XlsxPackage(const QByteArray &bytes)
{
    // The zip reader sizes its buffers from the directory: one whose end record
    // disagrees with the entries that stand is damaged before anything is unpacked.
    const ZipDirectory directory = readZipDirectory(bytes, 100000);
    if (!directory.ok)
        throw XlsxDamaged{zipDirectoryPart()};
    try {
        // The stream gets a bare pointer and length, and nothing here keeps a copy of the
        // QByteArray, so the caller should hold the bytes for as long as parts are read.
        stream_ = std::make_unique<orcus::zip_archive_stream_blob>(reinterpret_cast<const uint8_t *>(bytes.constData()),
                                                                    size_t(bytes.size()));
        archive_ = std::make_unique<orcus::zip_archive>(stream_.get());
        archive_->load();
        for (size_t i = 0, n = archive_->get_file_entry_count(); i < n; ++i) {
            const std::string_view name = archive_->get_file_entry_name(i);
            const QString entry = QString::fromUtf8(name.data(), qsizetype(name.size()));
            entryByLowerName_.insert(entry.toLower(), entry);
        }
    } catch (const std::bad_alloc &) {
        // Caught ahead of std::exception, its base class, so that the loader can report lack of
        // memory instead of damage.
        throw;
    } catch (const std::exception &) {
        throw XlsxDamaged{zipDirectoryPart()};
    }
    if (archive_->get_file_entry_count() != directory.entries.size())
        throw XlsxDamaged{zipDirectoryPart()};
    for (const ZipEntryInfo &e : directory.entries)
        sizeByEntry_.insert(QString::fromStdString(e.name), qint64(e.unpackedSize));

    const QString types = find(QStringLiteral("[Content_Types].xml"));
    // A package without this part still opens; only partOfContentType() then finds nothing.
    if (types.isEmpty())
        return;
    QXmlStreamReader xml(read(types));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || !isPackageElement(xml, u"Override"))
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        // Part names here start with "/", which resolveTarget strips: "/xl/Styles.xml" is stored
        // as "xl/styles.xml", ready for find().
        contentTypeByPart_.insert(resolveTarget({}, a.value(QLatin1String("PartName"))).toLower(), a.value(QLatin1String("ContentType")).toString());
    }
    if (xml.hasError())
        throw XlsxDamaged{types};
}

// Defined here because the header only declares the orcus types, and unique_ptr needs them
// complete to delete them.
XlsxPackage::~XlsxPackage() = default;

QString XlsxPackage::find(const QString &partName) const
{
    return entryByLowerName_.value(partName.toLower());
}

QByteArray XlsxPackage::read(const QString &partName) const
{
    const QString entry = find(partName);
    // Thrown without a part name, so that the loader's inPart can fill in the part it was working
    // on.
    if (entry.isEmpty())
        throw XlsxDamaged{};
    std::vector<unsigned char> buffer;
    try {
        if (!archive_->read_file_entry(entry.toStdString(), buffer))
            throw XlsxDamaged{entry};
    } catch (const std::bad_alloc &) {
        throw;
    } catch (const std::exception &) {
        throw XlsxDamaged{entry};
    }
    const QByteArray xml = unpackedXml(buffer);
    if (declaresDocumentType(xml))
        throw XlsxDamaged{entry};
    return xml;
}

QString zipDirectoryPart() { return QStringLiteral("压缩包目录"); }

qint64 XlsxPackage::size(const QString &partName) const
{
    // A part that is not in the package counts as 0 bytes.
    return sizeByEntry_.value(find(partName));
}

std::vector<XlsxRelationship> XlsxPackage::relationships(const QString &source) const
{
    std::vector<XlsxRelationship> found;
    const QString part = find(relationshipsPartOf(source));
    if (part.isEmpty())
        return found;
    QXmlStreamReader xml(read(part));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || !isPackageElement(xml, u"Relationship"))
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        // An external target is no part of the package, so it is kept as written and not resolved
        // against the source's folder.
        const bool external = a.value(QLatin1String("TargetMode")) == u"External";
        found.push_back({a.value(QLatin1String("Id")).toString(), a.value(QLatin1String("Type")).toString(),
                         external ? a.value(QLatin1String("Target")).toString() : resolveTarget(source, a.value(QLatin1String("Target"))),
                         external});
    }
    if (xml.hasError())
        throw XlsxDamaged{part};
    return found;
}

QString XlsxPackage::partOfContentType(QStringView contentType) const
{
    QString first; // the same whichever way the table is ordered
    // QHash has no fixed order, so the smallest name among the matches wins, as "xl/a.xml" over
    // "xl/b.xml". Overrides without a zip entry are passed over.
    for (auto it = contentTypeByPart_.cbegin(); it != contentTypeByPart_.cend(); ++it)
        if (it.value() == contentType && !find(it.key()).isEmpty() && (first.isEmpty() || it.key() < first))
            first = it.key();
    return find(first);
}

QString XlsxPackage::related(const QString &source, QStringView kind) const
{
    for (const XlsxRelationship &r : relationships(source)) {
        const QStringView type(r.type);
        // The slash before `kind` must be there: "sheet" does not match ".../worksheet", where a
        // "k" precedes it. The size test keeps that index from going below 0.
        if (!r.external && type.endsWith(kind) && type.size() > kind.size() && type[type.size() - kind.size() - 1] == u'/')
            return r.target;
    }
    return {};
}

} // namespace platform::detail
