// The parent side of reading: the decoder runs in lanxu_workbook_dump, fed a private copy
// of the bytes already read; it may use so much memory, so much time and write so much
// before it is stopped, and its output is parsed as untrusted.
#include "platform/workbook/sheet_loaders.h"
#include "platform/workbook/workbook_dump_format.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <sys/resource.h>

#ifndef LANXU_HELPERS_FROM_BIN
#define LANXU_HELPERS_FROM_BIN "../lib/lanxu"
#endif

namespace platform::detail {

WorkbookChildSettings &workbookChildSettings()
{
    static WorkbookChildSettings settings;
    return settings;
}

namespace {

// Always an absolute path, so that no search of PATH can pick another program.
QString childProgram()
{
    const QString &program = workbookChildSettings().program;
    if (!program.isEmpty())
        return program;
    const QString folder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    return folder.isEmpty() ? QString() : childProgramFor(folder);
}

// Crafted files of a few kilobytes can make a decoder ask for hundreds of megabytes;
// a real workbook within the reader's size limits needs far less.
void capMemory()
{
    constexpr rlim_t cap = rlim_t(1) << 30; // 1 GiB of address space
    const rlimit limit{cap, cap};
    setrlimit(RLIMIT_AS, &limit);
}

void stop(QProcess &child)
{
    child.kill();
    child.waitForFinished(-1);
}

} // namespace

QString childProgramFor(const QString &programDir)
{
    const QString name = QStringLiteral("lanxu_workbook_dump");
    const QString beside = QDir(programDir).filePath(name);
    const QString installed =
        QDir::cleanPath(programDir + QLatin1Char('/') + QStringLiteral(LANXU_HELPERS_FROM_BIN) + QLatin1Char('/') + name);
    return QFileInfo(beside).isFile() || !QFileInfo(installed).isFile() ? beside : installed;
}

QString formatArgument(WorkbookReader::Format format)
{
    switch (format) {
    case WorkbookReader::Format::Xlsx: return QStringLiteral("xlsx");
    case WorkbookReader::Format::Ods: return QStringLiteral("ods");
    case WorkbookReader::Format::Xls: return QStringLiteral("xls");
    case WorkbookReader::Format::Unknown: break;
    }
    return {};
}

bool loadInChild(const QByteArray &bytes, WorkbookReader::Format format, const WorkbookLimits &limits,
                 std::vector<WorkbookSheet> &sheets, QString &error)
{
    QTemporaryFile copy;
    if (!copy.open() || copy.write(bytes) != bytes.size() || !copy.flush()) {
        error = QStringLiteral("无法建立临时文件，不能读取工作簿。");
        return false;
    }

    const QString program = childProgram();
    QProcess child;
    child.setProgram(program);
    child.setArguments({formatArgument(format), copy.fileName(), QString::number(limits.maxSheets), QString::number(limits.maxRows),
                        QString::number(limits.maxColumns)});
    child.setStandardInputFile(QProcess::nullDevice());
    child.setStandardErrorFile(QProcess::nullDevice());
    child.setChildProcessModifier(capMemory);
    if (!program.isEmpty())
        child.start(QIODevice::ReadOnly);
    if (program.isEmpty() || !child.waitForStarted(-1)) {
        error = QStringLiteral("缺少读取工作簿的程序 %1，不能读取。")
                    .arg(program.isEmpty() ? QStringLiteral("lanxu_workbook_dump") : program);
        return false;
    }

    const QDeadlineTimer deadline(workbookChildSettings().timeoutMs);
    const qint64 maxOutput = limits.maxUnpackedBytes;
    QByteArray output;
    for (;;) {
        output += child.read(maxOutput + 1 - output.size());
        if (output.size() > maxOutput) {
            stop(child);
            error = unpackedTooLargeError(maxOutput);
            return false;
        }
        if (child.state() == QProcess::NotRunning)
            break;
        if (deadline.hasExpired()) {
            stop(child);
            error = damagedError();
            return false;
        }
        child.waitForReadyRead(int(qMin<qint64>(deadline.remainingTime(), 1000)));
    }
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        error = damagedError();
        return false;
    }
    return decodeWorkbookDump(output, limits, sheets, error);
}

} // namespace platform::detail
