// What lanxu_xls_dump does with an .xls file, in one process so that the fuzzer sees
// FreeXL's faults: read it, write the dump, and check that the reader's parser takes
// the dump back unchanged.
#include "platform/workbook/sheet_loaders.h"
#include "platform/workbook/xls_dump_format.h"

#include <QTemporaryFile>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    platform::WorkbookLimits limits;
    limits.maxUnpackedBytes = 8 << 20;
    limits.maxSheets = 4;
    limits.maxRows = 2000;
    limits.maxColumns = 64;
    QTemporaryFile file;
    if (!file.open() || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size) || !file.flush())
        return 0;
    std::vector<platform::WorkbookSheet> sheets;
    QString error;
    if (!platform::detail::loadWithFreeXL(QFile::encodeName(file.fileName()), limits, sheets, error))
        return 0;
    const QByteArray dump = platform::detail::encodeXlsDump(sheets);
    std::vector<platform::WorkbookSheet> back;
    if (!platform::detail::decodeXlsDump(dump, limits, back, error) || back.size() != sheets.size())
        std::abort();
    for (size_t i = 0; i < sheets.size(); ++i)
        if (back[i].name() != sheets[i].name() || back[i].usedRange() != sheets[i].usedRange())
            std::abort();
    return 0;
}
