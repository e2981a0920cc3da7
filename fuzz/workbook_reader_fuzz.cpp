// Feeds arbitrary bytes to the workbook reader, which picks its decoder by content;
// each target's corpus keeps it on one format. Small limits keep runs fast.
//
// Fuzzing decodes .xlsx and .ods in this process, as the child program does, so that
// the sanitizers see the decoders; .xls, decoded by a Python script, goes through the
// child program. Replaying the saved corpus goes the way the program reads a file,
// through the child, and asks that every input reads or fails with a message.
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

#ifndef LANXU_FUZZ_REPLAY
// What the child does: decode, write the dump, and the parent's parser must take the
// dump back unchanged.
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
        if (back[i].name() != sheets[i].name() || back[i].usedRange() != sheets[i].usedRange()
            || back[i].mergedRanges() != sheets[i].mergedRanges())
            std::abort();
    touch(back);
}
#endif

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const platform::WorkbookLimits limits = fuzzLimits();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
#ifdef LANXU_FUZZ_REPLAY
    readThroughChild(bytes, limits);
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
