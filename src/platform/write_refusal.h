#pragma once
// One wording for each cause of a write that the disk or the folder refused: a full
// disk, a read-only folder, a file-size limit, a failing disk or a folder where a
// file should be happen to users sooner or later, and the database's or the file
// library's own text ("database or disk is full", "Permission denied") tells a
// teacher nothing. Every path that writes (the run's save, the grids, the import,
// the backup, the settings and the start) says what was not saved and why in the
// same words, with the raw text only as a detail after it.

#include <QString>

namespace platform {

enum class WriteRefusal {
    None,         // some other failure
    DiskFull,     // no space left (or the quota is used up)
    FileTooLarge, // the file would grow past the size a file may have (EFBIG)
    ReadOnly,     // the folder, the file or the disk may not be written
    IoError,      // the disk failed to read or write (EIO), as a pulled memory stick does
    NotAFile,     // a folder stands where the file should be
};

// What kind of refusal a failure's raw text describes: SQLite's, the C library's (in
// English or in the running language) or Qt's (in English or in the language of the
// translation the program loaded).
WriteRefusal writeRefusal(const QString &rawError);
// The same for a C library error number.
WriteRefusal writeRefusalOf(int errorNumber);

// The reason in plain Chinese, e.g. "磁盘已满，没有空间写入。"; empty for None.
QString refusalReason(WriteRefusal refusal);

// The message for a write that failed: `notSaved` (a whole sentence naming what was
// not saved, e.g. "课表没有保存。"), then the reason on a line of its own when the disk
// or the folder refused it, then the raw text as a detail.
QString notSavedMessage(const QString &notSaved, const QString &rawError);

} // namespace platform
