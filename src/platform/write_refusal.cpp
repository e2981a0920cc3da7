#include "write_refusal.h"

#include <QCoreApplication>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <locale.h>

namespace platform {

namespace {

// The system's errors that mean the disk or the folder refused a write.
struct RefusingError {
    int number;
    WriteRefusal kind;
};
constexpr RefusingError kRefusingErrors[] = {
    {ENOSPC, WriteRefusal::DiskFull}, {EDQUOT, WriteRefusal::DiskFull}, {EFBIG, WriteRefusal::FileTooLarge},
    {EROFS, WriteRefusal::ReadOnly},  {EACCES, WriteRefusal::ReadOnly}, {EPERM, WriteRefusal::ReadOnly},
    {EIO, WriteRefusal::IoError},     {EISDIR, WriteRefusal::NotAFile},
};

// Qt's own texts for these errors (its file errors name ENOSPC and EACCES in its own
// words, QSaveFile a file it may not replace). Qt gives them in the language of the
// translation the program loaded, so they are looked up through it at each call.
struct QtText {
    const char *context;
    const char *source; // "%1" stands for a file name
    WriteRefusal kind;
};
constexpr QtText kQtTexts[] = {
    {"QIODevice", "No space left on device", WriteRefusal::DiskFull},
    {"QIODevice", "Permission denied", WriteRefusal::ReadOnly},
    {"QSaveFile", "Existing file %1 is not writable", WriteRefusal::ReadOnly},
    {"QIODevice", "file to open is a directory", WriteRefusal::NotAFile},
    {"QSaveFile", "Filename refers to a directory", WriteRefusal::NotAFile},
};

// SQLite's texts (SQLITE_FULL, SQLITE_READONLY, SQLITE_CANTOPEN when its journal
// cannot be made beside the database, SQLITE_IOERR), which are never translated.
// SQLite says "disk I/O error" for every write the system refused other than with
// ENOSPC; the system's own text beside it, where there is one, names the cause.
struct SqliteText {
    const char *text;
    WriteRefusal kind;
};
constexpr SqliteText kSqliteTexts[] = {
    {"database or disk is full", WriteRefusal::DiskFull},
    {"readonly database", WriteRefusal::ReadOnly},
    {"unable to open database file", WriteRefusal::ReadOnly},
    {"disk I/O error", WriteRefusal::IoError},
};

// Whether text holds the pattern, whose "%1" stand for any text: its pieces in order.
// A pattern of no words (an empty translation) holds nothing.
bool holds(const QString &text, const QString &pattern)
{
    qsizetype from = 0;
    bool matched = false;
    for (const QString &piece : pattern.split(QStringLiteral("%1"))) {
        const QString wanted = piece.trimmed();
        if (wanted.isEmpty())
            continue;
        const qsizetype at = text.indexOf(wanted, from, Qt::CaseInsensitive);
        if (at < 0)
            return false;
        from = at + wanted.size();
        matched = true;
    }
    return matched;
}

// The C library's text for an error in English (whatever language the program runs in)
// and in the running language.
QStringList systemTexts(int errorNumber)
{
    static const locale_t english = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    QStringList texts{QString::fromLocal8Bit(std::strerror(errorNumber))};
    if (english)
        texts << QString::fromUtf8(::strerror_l(errorNumber, english));
    return texts;
}

} // namespace

WriteRefusal writeRefusalOf(int errorNumber)
{
    for (const RefusingError &e : kRefusingErrors)
        if (e.number == errorNumber)
            return e.kind;
    return WriteRefusal::None;
}

WriteRefusal writeRefusal(const QString &rawError)
{
    if (rawError.trimmed().isEmpty())
        return WriteRefusal::None;
    // The system's own text first: SQLite's "disk I/O error" stands beside each of them.
    // A full disk before a read-only folder: "Permission denied" never comes with it,
    // while a message about a full disk may well name a read-only file elsewhere.
    constexpr WriteRefusal order[] = {WriteRefusal::FileTooLarge, WriteRefusal::DiskFull, WriteRefusal::NotAFile,
                                      WriteRefusal::ReadOnly, WriteRefusal::IoError};
    for (const WriteRefusal kind : order) {
        for (const QtText &t : kQtTexts)
            if (t.kind == kind
                && (holds(rawError, QString::fromUtf8(t.source))
                    || holds(rawError, QCoreApplication::translate(t.context, t.source))))
                return kind;
        for (const RefusingError &e : kRefusingErrors)
            if (e.kind == kind)
                for (const QString &text : systemTexts(e.number))
                    if (holds(rawError, text))
                        return kind;
    }
    for (const WriteRefusal kind : order)
        for (const SqliteText &t : kSqliteTexts)
            if (t.kind == kind && holds(rawError, QString::fromUtf8(t.text)))
                return kind;
    return WriteRefusal::None;
}

QString refusalReason(WriteRefusal refusal)
{
    switch (refusal) {
    case WriteRefusal::DiskFull:
        return QStringLiteral("磁盘已满，没有空间写入。请先腾出磁盘空间，再重试。");
    case WriteRefusal::FileTooLarge:
        return QStringLiteral("文件超过了系统允许的大小，不能再写入。请解除文件大小的限制，再重试。");
    case WriteRefusal::ReadOnly:
        return QStringLiteral("文件夹或磁盘是只读的（或没有写入权限），不能写入。");
    case WriteRefusal::IoError:
        return QStringLiteral("磁盘读写出错（输入/输出错误），数据没有写完。请检查磁盘、U盘或网络共享，再重试。");
    case WriteRefusal::NotAFile:
        return QStringLiteral("要写入的地方是一个文件夹，不是文件，不能写入。");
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
