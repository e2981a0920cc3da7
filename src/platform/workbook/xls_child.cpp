// The parent side of .xls reading: FreeXL runs in lanxu_xls_dump, fed a private copy of
// the bytes already read, and its output is bounded in time and size before it is parsed.
#include "platform/workbook/sheet_loaders.h"
#include "platform/workbook/xls_dump_format.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryFile>

namespace platform::detail {

XlsChildSettings &xlsChildSettings()
{
    static XlsChildSettings settings;
    return settings;
}

namespace {

// Always an absolute path, so that no search of PATH can pick another program.
QString childProgram()
{
    const QString &program = xlsChildSettings().program;
    if (!program.isEmpty())
        return program;
    // applicationDirPath() needs an application object; without one the path stays empty, which
    // loadXlsInChild reports as a missing program.
    const QString folder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("lanxu_xls_dump"));
}

void stop(QProcess &child)
{
    // kill() does not wait, so the unlimited wait after it makes sure the child has ended before
    // its QProcess is destroyed.
    child.kill();
    child.waitForFinished(-1);
}

} // namespace

bool loadXlsInChild(const QByteArray &bytes, const WorkbookLimits &limits, std::vector<WorkbookSheet> &sheets,
                    QString &error)
{
    QTemporaryFile copy;
    // The child opens the copy by name, so the bytes must have left Qt's buffer before it starts.
    // Declared before `child`, `copy` also outlives it.
    if (!copy.open() || copy.write(bytes) != bytes.size() || !copy.flush()) {
        error = QStringLiteral("无法建立临时文件，不能读取工作簿。");
        return false;
    }

    const QString program = childProgram();
    QProcess child;
    child.setProgram(program);
    child.setArguments({copy.fileName(), QString::number(limits.maxSheets), QString::number(limits.maxRows),
                        QString::number(limits.maxColumns)});
    child.setStandardInputFile(QProcess::nullDevice());
    child.setStandardErrorFile(QProcess::nullDevice());
    if (!program.isEmpty())
        child.start(QIODevice::ReadOnly);
    if (program.isEmpty() || !child.waitForStarted(-1)) {
        error = QStringLiteral("缺少读取 .xls 工作簿的程序 %1，不能读取。")
                    .arg(program.isEmpty() ? QStringLiteral("lanxu_xls_dump") : program);
        return false;
    }

    const QDeadlineTimer deadline(xlsChildSettings().timeoutMs);
    const qint64 maxOutput = limits.maxUnpackedBytes;
    QByteArray output;
    for (;;) {
        // Asks for one byte beyond the limit to tell full from too large: with a limit of 100 and
        // 60 bytes held it asks for 41, and a total of 101 fails. Reading before the state check
        // also takes what arrived as the child ended.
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
    // The child exits with 0 even for a workbook it rejects, since the reason travels in its
    // output; a crash or another code means that output may be incomplete.
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        error = damagedError();
        return false;
    }
    return decodeXlsDump(output, limits, sheets, error);
}

} // namespace platform::detail
