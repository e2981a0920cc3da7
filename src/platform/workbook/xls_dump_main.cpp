// lanxu_xls_dump FILE MAX_SHEETS MAX_ROWS MAX_COLUMNS
// Reads one .xls workbook with FreeXL and writes its sheets to stdout in the form of
// xls_dump_format.h. The program's reader runs it as a child so that a fault inside
// FreeXL on a crafted file ends only this process.
#include "platform/workbook/sheet_loaders.h"
#include "platform/workbook/xls_dump_format.h"

#include <cstdio>
#include <sys/resource.h>

namespace {

bool readLimit(const char *arg, int &limit)
{
    bool ok = false;
    limit = QByteArray(arg).toInt(&ok);
    return ok && limit >= 0;
}

// Crafted files of a few kilobytes can make the library ask for hundreds of
// megabytes; a real workbook within the reader's size limit needs far less.
void capMemory()
{
    constexpr rlim_t cap = rlim_t(1) << 30; // 1 GiB of address space
    rlimit limit{cap, cap};
    setrlimit(RLIMIT_AS, &limit);
}

} // namespace

int main(int argc, char **argv)
{
    platform::WorkbookLimits limits;
    if (argc != 5 || !readLimit(argv[2], limits.maxSheets) || !readLimit(argv[3], limits.maxRows)
        || !readLimit(argv[4], limits.maxColumns)) {
        std::fprintf(stderr, "usage: lanxu_xls_dump FILE MAX_SHEETS MAX_ROWS MAX_COLUMNS\n");
        return 2;
    }
    capMemory();
    std::vector<platform::WorkbookSheet> sheets;
    QString error;
    const QByteArray out = platform::detail::loadWithFreeXL(argv[1], limits, sheets, error)
        ? platform::detail::encodeXlsDump(sheets)
        : platform::detail::encodeXlsDumpError(error.isEmpty() ? platform::detail::damagedError() : error);
    const bool written = std::fwrite(out.constData(), 1, size_t(out.size()), stdout) == size_t(out.size());
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}
