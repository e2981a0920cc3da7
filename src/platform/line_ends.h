#pragma once
// The program's messages end their lines in CR LF; the widgets that show them and the
// cells of a workbook take LF alone.

#include <QString>

namespace platform {

// The text with every CR LF as LF, in one pass over it. QString::replace with a
// shorter text moves the rest of the string once for each batch of matches it
// collects, which grows with the square of a long list's length.
inline QString withLineFeeds(const QString &text)
{
    if (!text.contains(u'\r'))
        return text;
    QString out(text.size(), Qt::Uninitialized);
    QChar *to = out.data();
    for (const QChar *from = text.constData(), *end = from + text.size(); from < end; ++from) {
        if (*from == u'\r' && from + 1 < end && from[1] == u'\n')
            ++from;
        *to++ = *from;
    }
    out.truncate(to - out.constData());
    return out;
}

} // namespace platform
