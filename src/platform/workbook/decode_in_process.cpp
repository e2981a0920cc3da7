// The decoders that run inside lanxu_workbook_dump, by format. .xls is decoded by a
// separate script that the child program runs instead.
#include "platform/workbook/sheet_loaders.h"

namespace platform::detail {

bool decodeInThisProcess(const QByteArray &bytes, WorkbookReader::Format format, const WorkbookLimits &limits,
                         std::vector<WorkbookSheet> &sheets, QString &error, const ReadProgress &progress)
{
    switch (format) {
    case WorkbookReader::Format::Xlsx: return loadXlsx(bytes, limits, sheets, error, progress);
    case WorkbookReader::Format::Ods: return loadOds(bytes, limits, sheets, error, progress);
    case WorkbookReader::Format::Xls:
    case WorkbookReader::Format::Unknown: break;
    }
    error = damagedError();
    return false;
}

} // namespace platform::detail
