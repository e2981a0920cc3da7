#pragma once
// A small INI reader and writer in the manner of the old private-profile functions:
// section and key names match without regard to case, other lines and their order
// are kept, and a write creates the file, section or key that is missing. A file is
// read in the encoding it was written in (UTF-8, GBK as the program's settings file
// always was, or UTF-16 with its byte-order mark as editors save "Unicode") and a
// write keeps that encoding and every byte of the lines it does not change; a new
// file is UTF-8. Nothing is cached between calls and no error is ever raised: a failed
// write is returned.

#include <QString>

namespace platform {

// The value, or an empty text when the file, section or key is missing. Values are
// cut to at most maxValueBytes UTF-8 bytes, on a character boundary.
QString readIniValue(const QString &path, const QString &section, const QString &key,
                     int maxValueBytes = 4095);

// Replaces or adds the key; false, with the file library's reason in `error`, when
// the file could not be written.
bool writeIniValue(const QString &path, const QString &section, const QString &key, const QString &value,
                   QString *error = nullptr);

// Cuts a text so that its UTF-8 form is at most maxBytes long, never inside a character.
QString truncateUtf8(const QString &text, int maxBytes);

} // namespace platform
