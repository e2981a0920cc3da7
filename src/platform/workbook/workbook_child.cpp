// The parent side of reading: the decoder runs in lanxu_workbook_dump, fed a private copy
// of the bytes already read; it may use so much memory, so much time and write so much
// before it is stopped, and its output is parsed as untrusted.
#include "platform/workbook/sheet_loaders.h"
#include "platform/workbook/workbook_dump_format.h"
#include "platform/write_refusal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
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

// The child tells how far it has come as lines of a percentage on its standard error;
// the last whole line counts, and lines that are no percentage (a decoder's warnings)
// are passed over. More than a decoder would ever write there is a misbehaving child.
class ChildProgress {
public:
    bool take(const QByteArray &bytes)
    {
        received_ += bytes.size();
        pending_ += bytes;
        const qsizetype end = pending_.lastIndexOf('\n');
        if (end >= 0) {
            const qsizetype start = end > 0 ? pending_.lastIndexOf('\n', end - 1) + 1 : 0;
            bool ok = false;
            const int value = pending_.mid(start, end - start).toInt(&ok);
            if (ok && value >= 0 && value <= 100)
                percent_ = value;
            pending_.remove(0, end + 1);
        }
        if (pending_.size() > 16) // the start of a line that is no percentage
            pending_ = QByteArrayLiteral("x");
        return received_ <= (1 << 20);
    }
    int percent() const { return percent_; }

private:
    qint64 received_ = 0;
    QByteArray pending_;
    int percent_ = 0;
};

QString installedChildFor(const QString &programDir)
{
    return QDir::cleanPath(programDir + QLatin1Char('/') + QStringLiteral(LANXU_HELPERS_FROM_BIN) + QLatin1Char('/')
                           + QStringLiteral("lanxu_workbook_dump"));
}

QString besideChildFor(const QString &programDir) { return QDir(programDir).filePath(QStringLiteral("lanxu_workbook_dump")); }

// A write cut short (the disk filling up, a file-size limit) sets no error of its own;
// writing what is left once more fails with the system's reason, which the refusal names.
bool writeWhole(QFile &file, const QByteArray &bytes)
{
    const qint64 written = file.write(bytes);
    if (written == bytes.size() && file.flush())
        return true;
    if (written > 0 && written < bytes.size())
        file.write(bytes.constData() + written, bytes.size() - written);
    else if (written == bytes.size())
        file.flush();
    return false;
}

void stop(QProcess &child)
{
    child.kill();
    child.waitForFinished(-1);
}

} // namespace

QString childProgramFor(const QString &programDir)
{
    const QString beside = besideChildFor(programDir);
    const QString installed = installedChildFor(programDir);
    return QFileInfo(beside).isFile() || !QFileInfo(installed).isFile() ? beside : installed;
}

QString missingChildError(const QString &programDir)
{
    return QStringLiteral("缺少读取工作簿的程序（应在 %1 或 %2），不能读取。请重新安装本程序。")
        .arg(QDir::toNativeSeparators(installedChildFor(programDir)),
             QDir::toNativeSeparators(besideChildFor(programDir)));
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
                 std::vector<WorkbookSheet> &sheets, QString &error, const ReadProgress &progress)
{
    QTemporaryFile copy;
    if (!copy.open() || !writeWhole(copy, bytes)) {
        // Where not even the second write gives a reason, the disk is what ran full.
        const QString raw =
            copy.errorString().isEmpty() || copy.error() == QFileDevice::NoError ? QString::fromLocal8Bit(std::strerror(ENOSPC)) : copy.errorString();
        error = platform::notSavedMessage(QStringLiteral("无法建立临时文件，不能读取工作簿。\n临时文件夹：%1")
                                              .arg(QDir::toNativeSeparators(QDir::tempPath())),
                                          raw);
        return false;
    }

    const QString program = childProgram();
    QProcess child;
    child.setProgram(program);
    child.setArguments({formatArgument(format), copy.fileName(), QString::number(limits.maxSheets), QString::number(limits.maxRows),
                        QString::number(limits.maxColumns)});
    child.setStandardInputFile(QProcess::nullDevice());
    const rlim_t cap = rlim_t(workbookChildSettings().memoryCapBytes);
    child.setChildProcessModifier([cap] {
        const rlimit limit{cap, cap};
        setrlimit(RLIMIT_AS, &limit);
    });
    if (!program.isEmpty())
        child.start(QIODevice::ReadOnly);
    if (program.isEmpty() || !child.waitForStarted(-1)) {
        // A stand-in named by the tests is missing as it is; the program's own child
        // may belong in either place.
        const QString &chosen = workbookChildSettings().program;
        error = chosen.isEmpty() ? missingChildError(QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                                                  : QStringLiteral("."))
                                 : QStringLiteral("缺少读取工作簿的程序 %1，不能读取。").arg(chosen);
        return false;
    }

    const int timeoutMs = workbookChildSettings().timeoutMs;
    const QDeadlineTimer deadline(timeoutMs);
    const qint64 maxOutput = limits.maxUnpackedBytes;
    QByteArray output;
    ChildProgress reported;
    for (;;) {
        output += child.read(maxOutput + 1 - output.size());
        if (output.size() > maxOutput) {
            stop(child);
            error = unpackedTooLargeError(maxOutput);
            return false;
        }
        if (!reported.take(child.readAllStandardError())) {
            stop(child);
            error = damagedError();
            return false;
        }
        if (child.state() == QProcess::NotRunning)
            break;
        if (deadline.hasExpired()) {
            stop(child);
            error = tooSlowError(timeoutMs);
            return false;
        }
        if (progress)
            progress(reported.percent());
        // With someone to tell, often enough that a window waiting on the reading
        // stays alive.
        child.waitForReadyRead(int(qMin<qint64>(deadline.remainingTime(), progress ? 100 : 1000)));
    }
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        const bool outOfMemory = child.exitStatus() == QProcess::NormalExit && child.exitCode() == kChildOutOfMemoryExit;
        error = outOfMemory ? outOfMemoryError() : damagedError();
        return false;
    }
    return decodeWorkbookDump(output, limits, sheets, error);
}

} // namespace platform::detail
