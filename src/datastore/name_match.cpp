#include "name_match.h"

namespace names {

QStringView part(QStringView text, int index)
{
    qsizetype start = 0;
    for (int i = 0; i < index; ++i) {
        const qsizetype sep = text.indexOf(u'_', start);
        if (sep < 0)
            return {};
        start = sep + 1;
    }
    const qsizetype end = text.indexOf(u'_', start);
    return end < 0 ? text.mid(start) : text.mid(start, end - start);
}

bool hasWholeName(QStringView text, QStringView name)
{
    auto isSeparator = [](QChar ch) {
        return ch == u'_' || ch == u';' || ch == u',' || ch == u'\n' || ch == u'\r';
    };
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i <= n; ++i) {
        if (i == n || isSeparator(text[i])) {
            if (text.mid(start, i - start) == name)
                return true;
            start = i + 1;
        }
    }
    return false;
}

QStringList classList(const QString &text)
{
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == u';' || text[i] == u'；' || text[i] == u'，' || text[i] == u',') {
            pieces << text.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    return pieces;
}

bool readShort(QStringView text, int &out)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < -32768 || value > 32767)
        return false;
    out = value;
    return true;
}

QString fullClassName(const QString &cls)
{
    const QChar ban(u'班');
    return cls.endsWith(ban) ? cls : cls + ban;
}

} // namespace names
