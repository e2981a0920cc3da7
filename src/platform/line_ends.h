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
    const QStringView view(text);
    const qsizetype first = view.indexOf(u"\r\n");
    if (first < 0)
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype at = first; at >= 0; at = view.indexOf(u"\r\n", from)) {
        out.append(view.mid(from, at - from));
        out.append(u'\n');
        from = at + 2;
    }
    out.append(view.mid(from));
    return out;
}

} // namespace platform
