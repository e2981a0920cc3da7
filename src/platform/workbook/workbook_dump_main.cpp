// lanxu_workbook_dump FORMAT FILE MAX_SHEETS MAX_ROWS MAX_COLUMNS
// Decodes one workbook (FORMAT xlsx, ods or xls) and writes its sheets to stdout in
// the form of workbook_dump_format.h. The program's reader runs it as a child, so that
// a fault of a decoder on a damaged file ends only this process. .xls is decoded by
// lanxu_xls_dump.py (Python's xlrd), which this program becomes.
#include "platform/workbook/sheet_loaders.h"
#include "platform/workbook/workbook_dump_format.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <exception>
#include <unistd.h>

namespace {

bool readLimit(const char *arg, int &limit)
{
    bool ok = false;
    limit = QByteArray(arg).toInt(&ok);
    return ok && limit >= 0;
}

bool writeDump(const QByteArray &out)
{
    return std::fwrite(out.constData(), 1, size_t(out.size()), stdout) == size_t(out.size()) && std::fflush(stdout) == 0;
}

// Replaces this process with the .xls decoder, found beside this program; the
// interpreter is named by its full path and started isolated from the user's
// Python settings, so that nothing in the environment picks other code.
int runXlsDecoder(char **argv)
{
    const QByteArray self = QFileInfo(QString::fromLocal8Bit("/proc/self/exe")).canonicalFilePath().toLocal8Bit();
    const QByteArray script = QFileInfo(QString::fromLocal8Bit(self)).absolutePath().toLocal8Bit()
        + "/lanxu_xls_dump.py";
    char python[] = "/usr/bin/python3";
    char isolated[] = "-I";
    const auto missing = [](const QString &program) {
        return writeDump(platform::detail::encodeWorkbookDumpError(
                   QStringLiteral("缺少读取 .xls 工作簿的程序 %1，不能读取。").arg(program)))
            ? 0
            : 1;
    };
    if (!QFileInfo(QString::fromLocal8Bit(script)).isFile())
        return missing(QString::fromLocal8Bit(script));
    char *args[] = {python, isolated, const_cast<char *>(script.constData()), argv[2], argv[3], argv[4], argv[5],
                    nullptr};
    execv(python, args);
    std::fprintf(stderr, "lanxu_workbook_dump: cannot run %s: %s\n", python, std::strerror(errno));
    return missing(QString::fromLatin1(python));
}

// The sheets of the file as a dump, or the error the decoder gave.
QByteArray decodeToDump(const QString &path, platform::WorkbookReader::Format format,
                        const platform::WorkbookLimits &limits)
{
    QFile file(path);
    std::vector<platform::WorkbookSheet> sheets;
    QString error;
    bool ok = file.open(QIODevice::ReadOnly);
    if (ok) {
        const QByteArray bytes = file.readAll();
        // The reader shows how far this has come: a percentage a line on stderr.
        ok = platform::detail::decodeInThisProcess(bytes, format, limits, sheets, error, [](int percent) {
            std::fprintf(stderr, "%d\n", percent);
            std::fflush(stderr);
        });
    }
    return ok ? platform::detail::encodeWorkbookDump(sheets)
              : platform::detail::encodeWorkbookDumpError(error.isEmpty() ? platform::detail::damagedError() : error);
}

// Memory that ran out where no handler could catch it (an allocation inside a
// function that may not throw) still tells the reader why this process ends.
[[noreturn]] void endOnUncaughtException()
{
    bool outOfMemory = false;
    try {
        if (const std::exception_ptr uncaught = std::current_exception())
            std::rethrow_exception(uncaught);
    } catch (const std::bad_alloc &) {
        outOfMemory = true;
    } catch (...) {
    }
    if (outOfMemory)
        _exit(platform::detail::kChildOutOfMemoryExit);
    std::abort();
}

} // namespace

int main(int argc, char **argv)
{
    std::set_terminate(endOnUncaughtException);
    platform::WorkbookLimits limits;
    if (argc != 6 || !readLimit(argv[3], limits.maxSheets) || !readLimit(argv[4], limits.maxRows)
        || !readLimit(argv[5], limits.maxColumns)) {
        std::fprintf(stderr, "usage: lanxu_workbook_dump xlsx|ods|xls FILE MAX_SHEETS MAX_ROWS MAX_COLUMNS\n");
        return 2;
    }
    const QByteArray format(argv[1]);
    if (format == "xls")
        return runXlsDecoder(argv);
    using Format = platform::WorkbookReader::Format;
    if (format != "xlsx" && format != "ods")
        return 2;

    QByteArray out;
    try {
        out = decodeToDump(QString::fromLocal8Bit(argv[2]), format == "ods" ? Format::Ods : Format::Xlsx, limits);
    } catch (const std::bad_alloc &) {
        // What was read is freed by now, so the error has room to be written.
        out = platform::detail::encodeWorkbookDumpError(platform::detail::outOfMemoryError());
    }
    return writeDump(out) ? 0 : 1;
}
