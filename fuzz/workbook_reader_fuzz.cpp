// Feeds arbitrary bytes to the workbook reader, which picks its decoder by content;
// each target's corpus keeps it on one format. Small limits keep runs fast.
//
// Fuzzing decodes .xlsx and .ods in this process, as the child program does, so that
// the sanitizers see the decoders; .xls, decoded by a Python script, goes through the
// child program. Replaying the saved corpus goes the way the program reads a file,
// through the child, and asks that every input reads or fails with a message; what
// the child reads is then checked as the fuzzer checks it.
#include "platform/workbook/sheet_loaders.h"
#include "platform/workbook/workbook_dump_format.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

platform::WorkbookLimits fuzzLimits()
{
    platform::WorkbookLimits limits;
    limits.maxFileBytes = 1 << 20;
    limits.maxUnpackedBytes = 8 << 20;
    limits.maxSheets = 4;
    limits.maxRows = 2000;
    limits.maxColumns = 64;
    return limits;
}

void touch(const std::vector<platform::WorkbookSheet> &sheets)
{
    for (const platform::WorkbookSheet &sheet : sheets)
        for (const auto &row : sheet.table().rows)
            for (const QVariant &v : row)
                (void)v.toString();
}

bool readThroughChild(const QByteArray &bytes, const platform::WorkbookLimits &limits)
{
    platform::detail::workbookChildSettings().program = QStringLiteral(LANXU_WORKBOOK_DUMP);
    platform::WorkbookReader reader;
    const bool ok = reader.openData(bytes, limits);
    if (!ok && reader.errorString().isEmpty())
        std::abort();
    for (int i = 0; i < reader.sheetCount(); ++i)
        touch({*reader.sheetAt(i)});
    return ok;
}

// Equal cells; a formula without a stored result (NaN) equals only another one.
bool sameCell(const platform::CellValue &a, const platform::CellValue &b)
{
    return a == b || (a.isUncomputedFormula() && b.isUncomputedFormula());
}

// The sheet the parent reads back from the dump holds every cell the decoder read,
// each as it was read, and nothing else.
bool sameSheet(const platform::WorkbookSheet &back, const platform::WorkbookSheet &read)
{
    if (back.name() != read.name() || back.usedRange() != read.usedRange()
        || back.mergedRanges() != read.mergedRanges())
        return false;
    const platform::CellRange used = read.usedRange();
    for (int r = used.firstRow; r <= used.lastRow; ++r)
        for (int c = used.firstColumn; c <= used.lastColumn; ++c)
            if (!sameCell(back.cell(r, c), read.cell(r, c)))
                return false;
    return true;
}

// What the child does: decode, write the dump, and the parent's parser must take the
// dump back unchanged, cell by cell.
void decodeHere(const QByteArray &bytes, platform::WorkbookReader::Format format,
                const platform::WorkbookLimits &limits)
{
    using namespace platform::detail;
    std::vector<platform::WorkbookSheet> sheets;
    QString error;
    if (!decodeInThisProcess(bytes, format, limits, sheets, error)) {
        if (error.isEmpty())
            std::abort();
        return;
    }
    std::vector<platform::WorkbookSheet> back;
    if (!decodeWorkbookDump(encodeWorkbookDump(sheets), limits, back, error) || back.size() != sheets.size())
        std::abort();
    for (size_t i = 0; i < sheets.size(); ++i)
        if (!sameSheet(back[i], sheets[i]))
            std::abort();
    touch(back);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const platform::WorkbookLimits limits = fuzzLimits();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
#ifdef LANXU_FUZZ_REPLAY
    // As the program reads it, and as the fuzzer checks it.
    if (readThroughChild(bytes, limits)) {
        QString error;
        const auto format = platform::detail::sniffFormat(bytes, limits, error);
        if (format == platform::WorkbookReader::Format::Xlsx || format == platform::WorkbookReader::Format::Ods)
            decodeHere(bytes, format, limits);
    }
#else
    QString error;
    const auto format = platform::detail::sniffFormat(bytes, limits, error);
    if (format == platform::WorkbookReader::Format::Xls)
        readThroughChild(bytes, limits);
    else if (format != platform::WorkbookReader::Format::Unknown)
        decodeHere(bytes, format, limits);
#endif
    return 0;
}
