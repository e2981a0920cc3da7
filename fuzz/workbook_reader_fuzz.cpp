// Feeds arbitrary bytes to the workbook reader, which picks its back end by content;
// each target's corpus keeps it on one back end. Small limits keep runs fast.
#include "platform/workbook/workbook_reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    platform::WorkbookLimits limits;
    limits.maxFileBytes = 1 << 20;
    limits.maxUnpackedBytes = 8 << 20;
    limits.maxSheets = 4;
    limits.maxRows = 2000;
    limits.maxColumns = 64;
    platform::WorkbookReader reader;
    if (!reader.openData(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), limits))
        return 0;
    for (int i = 0; i < reader.sheetCount(); ++i) {
        const platform::WorkbookSheet *sheet = reader.sheetAt(i);
        const platform::SheetTable table = sheet->table();
        for (const auto &row : table.rows)
            for (const QVariant &v : row)
                (void)v.toString();
        (void)reader.hasSheet(sheet->name());
    }
    return 0;
}
