/*
 * Takes a workbook from disk or memory through a size check, a look at its content and decoding,
 * and keeps the decoded sheets for lookup. The path variant only reads the file and hands the
 * bytes to the in-memory one, which resets all state, picks the format and has loadInChild fill
 * the sheet list. Refusals go through one helper that stores the message and drops the sheets, so
 * a failed read leaves no partial result. Lookups return pointers into the sheet list, which the
 * next read invalidates.
 */
#include "workbook_reader.h"

#include "platform/workbook/sheet_loaders.h"
#include "platform/workbook/zip_bounds.h"

#include <QFile>

namespace platform {

namespace {

// Four significant digits without trailing zeros: 32 << 20 bytes gives "32", and one and a half
// megabytes gives "1.5".
QString megabytes(qint64 bytes) { return QString::number(double(bytes) / (1 << 20), 'g', 4); }

const QByteArray kOle2Magic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

} // namespace

QString detail::unpackedTooLargeError(qint64 limit)
{
    return QStringLiteral("工作簿解压后大于 %1 MB，不能读取。").arg(megabytes(limit));
}

WorkbookReader::Format detail::sniffFormat(const QByteArray &bytes, const WorkbookLimits &limits, QString &error)
{
    using Format = WorkbookReader::Format;
    if (bytes.startsWith(kOle2Magic))
        return Format::Xls;
    if (!looksLikeZip(bytes)) {
        error = QStringLiteral("不是可以读取的工作簿（.xls、.xlsx 或 .ods）。");
        return Format::Unknown;
    }
    const ZipDirectory dir = readZipDirectory(bytes, 10000);
    if (!dir.ok) {
        error = damagedError(QStringLiteral("压缩包目录"));
        return Format::Unknown;
    }
    // The total comes from the directory, so an oversized package is refused before decoding
    // starts. A total equal to the limit passes.
    if (dir.totalUnpacked > quint64(limits.maxUnpackedBytes)) {
        error = unpackedTooLargeError(limits.maxUnpackedBytes);
        return Format::Unknown;
    }
    // The package names its workbook part in its relationships; most call it xl/workbook.xml.
    if (dir.contains("xl/workbook.xml") || dir.contains("[Content_Types].xml"))
        return Format::Xlsx;
    if (dir.contains("content.xml") && dir.contains("mimetype"))
        return Format::Ods;
    error = damagedError();
    return Format::Unknown;
}

// ---- WorkbookReader ----

bool WorkbookReader::fail(const QString &error)
{
    error_ = error;
    sheets_.clear();
    return false;
}

bool WorkbookReader::open(const QString &path, const WorkbookLimits &limits, const ReadProgress &progress)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("无法打开文件：%1").arg(path));
    if (file.size() > limits.maxFileBytes)
        return fail(QStringLiteral("文件大于 %1 MB，不能读取。").arg(megabytes(limits.maxFileBytes)));
    // Read one byte past the limit in case the file grew since its size was taken.
    const QByteArray bytes = file.read(limits.maxFileBytes + 1);
    file.close();
    return openData(bytes, limits, progress);
}

bool WorkbookReader::openData(const QByteArray &bytes, const WorkbookLimits &limits, const ReadProgress &progress)
{
    error_.clear();
    sheets_.clear();
    format_ = Format::Unknown;
    // Needed even after open(): callers may pass bytes directly, and a file that grew arrives here
    // as limit + 1 bytes.
    if (bytes.size() > limits.maxFileBytes)
        return fail(QStringLiteral("文件大于 %1 MB，不能读取。").arg(megabytes(limits.maxFileBytes)));

    format_ = detail::sniffFormat(bytes, limits, error_);
    if (format_ == Format::Unknown)
        return fail(error_);
    const bool ok = detail::loadInChild(bytes, format_, limits, sheets_, error_, progress);
    // A loader that fails without a message still gets the general damaged-workbook text.
    if (!ok)
        return fail(error_.isEmpty() ? detail::damagedError() : error_);
    return true;
}

QStringList WorkbookReader::sheetNames() const
{
    QStringList names;
    for (const auto &s : sheets_)
        names.append(s.name());
    return names;
}

const WorkbookSheet *WorkbookReader::sheet(const QString &name) const
{
    // The comparison is case-sensitive, and the first of several equal names wins.
    for (const auto &s : sheets_)
        if (s.name() == name)
            return &s;
    return nullptr;
}

const WorkbookSheet *WorkbookReader::sheetAt(int index) const
{
    return index >= 0 && index < sheetCount() ? &sheets_[size_t(index)] : nullptr;
}

} // namespace platform
