#pragma once
// Composite texts of the rule and grid models: parts joined with "_", class lists
// joined with ";", subject lists with ",". Names are compared whole, never as
// substrings (with classes 1班 and 11班 a substring test answers wrongly).

#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace names {

// Part `index` (from 0) of a text split at "_"; empty when it has fewer parts.
QStringView part(QStringView text, int index);

// Whether `name` is one of the pieces of `text` split at "_", ";", "," or a line break.
bool hasWholeName(QStringView text, QStringView name);

// The classes of a combined-class list: split at ";" (also at "；", "，" and "," that
// lists typed elsewhere hold), each piece without the blanks around it. Empty pieces
// stay in their places.
QStringList classList(const QString &text);

// A subject or class list read against the names the school has. Lists are typed with
// many separators ("," "，" ";" "；" "、" "/" "\\" "。" "." and line breaks), but
// several of them also stand inside real names ("Bio.", "音/美", "7.1"): a stretch of
// the text that is a known name stays whole, and a character separates only where it
// belongs to no known name. Blanks around each piece go; empty pieces are dropped.
struct ListReading {
    QStringList pieces;  // in typed order: the known names and the unknown stretches
    QStringList unknown; // the stretches that name nothing known
    // The pieces joined by the list's stored separator.
    QString joined(QChar separator) const { return pieces.join(separator); }
};
ListReading readList(const QString &typed, const QSet<QString> &known);

// A class as titles and notices name it: with "班" after it, unless its name already
// ends in 班 ("高一1" and "高一1班" both give "高一1班").
QString fullClassName(const QString &cls);

// A 16-bit whole number read from a text: false for an empty text, a text that is
// not a whole number or a number out of the 16-bit range.
bool readShort(QStringView text, int &out);

} // namespace names
