#include "write_refusal.h"

#include <QStringList>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

bool mentionsAny(const QString &text, const QStringList &phrases)
{
    for (const QString &phrase : phrases)
        if (!phrase.isEmpty() && text.contains(phrase, Qt::CaseInsensitive))
            return true;
    return false;
}

// The C library's text in the language the program runs in, as file errors report it.
QString localText(int errorNumber) { return QString::fromLocal8Bit(std::strerror(errorNumber)); }

} // namespace

WriteRefusal writeRefusalOf(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return WriteRefusal::DiskFull;
    case EROFS:
    case EACCES:
    case EPERM:
        return WriteRefusal::ReadOnly;
    default:
        return WriteRefusal::None;
    }
}

WriteRefusal writeRefusal(const QString &rawError)
{
    // SQLite's texts (SQLITE_FULL, SQLITE_READONLY, and SQLITE_CANTOPEN when its journal
    // cannot be made beside the database), then the C library's in English and locally.
    static const QStringList full = {QStringLiteral("database or disk is full"),
                                     QStringLiteral("No space left on device"),
                                     QStringLiteral("Disk quota exceeded"),
                                     QStringLiteral("File too large"),
                                     localText(ENOSPC),
                                     localText(EDQUOT)};
    static const QStringList readOnly = {QStringLiteral("readonly database"),
                                         QStringLiteral("unable to open database file"),
                                         QStringLiteral("Read-only file system"),
                                         QStringLiteral("Permission denied"),
                                         QStringLiteral("Operation not permitted"),
                                         localText(EROFS),
                                         localText(EACCES),
                                         localText(EPERM)};
    if (mentionsAny(rawError, full))
        return WriteRefusal::DiskFull;
    if (mentionsAny(rawError, readOnly))
        return WriteRefusal::ReadOnly;
    return WriteRefusal::None;
}

QString refusalReason(WriteRefusal refusal)
{
    switch (refusal) {
    case WriteRefusal::DiskFull:
        return QStringLiteral("磁盘已满，没有空间写入。请先腾出磁盘空间，再重试。");
    case WriteRefusal::ReadOnly:
        return QStringLiteral("文件夹或磁盘是只读的（或没有写入权限），不能写入。");
    case WriteRefusal::None:
        break;
    }
    return {};
}

QString notSavedMessage(const QString &notSaved, const QString &rawError)
{
    QString text = notSaved;
    if (const QString reason = refusalReason(writeRefusal(rawError)); !reason.isEmpty())
        text += QStringLiteral("\n原因：") + reason;
    if (!rawError.trimmed().isEmpty())
        text += QStringLiteral("\n\n详细信息：") + rawError.trimmed();
    return text;
}

} // namespace platform
