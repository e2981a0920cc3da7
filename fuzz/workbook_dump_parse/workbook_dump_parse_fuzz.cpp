// The reader's parser of lanxu_workbook_dump's output, which must hold against a child that
// was made to write anything at all.
#include "platform/workbook/workbook_dump_format.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    platform::WorkbookLimits limits;
    limits.maxSheets = 4;
    limits.maxRows = 2000;
    limits.maxColumns = 64;
    std::vector<platform::WorkbookSheet> sheets;
    QString error;
    if (!platform::detail::decodeWorkbookDump(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), limits,
                                         sheets, error))
        return 0;
    for (const platform::WorkbookSheet &sheet : sheets)
        for (const auto &row : sheet.table().rows)
            for (const QVariant &v : row)
                (void)v.toString();
    return 0;
}
