#include "name_match.h"

#include <algorithm>
#include <vector>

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

namespace {

bool isListSeparator(QChar ch) { return QStringView(u",，;；、/\\。.\r\n").contains(ch); }

// Separators that never stand inside a name typed where names are checked: two
// unknown stretches they part are two pieces, not one.
bool partsPieces(QChar ch) { return QStringView(u",，;；、\r\n").contains(ch); }

} // namespace

ListReading readList(const QString &typed, const QSet<QString> &known)
{
    // The stretches between separators; a name is one stretch or several in a row.
    struct Span {
        qsizetype from, to;
    };
    std::vector<Span> tokens;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= typed.size(); ++i)
        if (i == typed.size() || isListSeparator(typed[i])) {
            tokens.push_back({start, i});
            start = i + 1;
        }
    const int n = int(tokens.size());
    // A stretch longer than every known name can be none of them, nor can any longer
    // stretch from the same token. Finding the longest name means a look at every
    // name, too much to do for each cell of a long sheet read against a school of
    // thousands of names: it is done only for a list that holds a stretch past the
    // length of real names, which plain lookups serve.
    constexpr qsizetype kShortName = 32;
    qsizetype longest = -1;
    const auto pastEveryName = [&](qsizetype size) {
        if (size <= kShortName)
            return false;
        if (longest < 0)
            for (const QString &name : known)
                longest = std::max(longest, name.size());
        return size > longest;
    };
    auto text = [&](int from, int to) {
        return typed.mid(tokens[size_t(from)].from, tokens[size_t(to)].to - tokens[size_t(from)].from).trimmed();
    };
    // best[i]: the reading of the tokens from i on with the fewest unknown pieces, then
    // the fewest pieces (longer names win), by the last token of its first piece (-1
    // when token i is empty and skipped).
    struct Choice {
        int unknown = 0, pieces = 0, to = -1;
        bool isKnown = false;
    };
    std::vector<Choice> best(size_t(n) + 1);
    for (int i = n - 1; i >= 0; --i) {
        auto better = [](const Choice &a, const Choice &b) {
            return a.unknown != b.unknown ? a.unknown < b.unknown : a.pieces < b.pieces;
        };
        const Choice &next = best[size_t(i) + 1];
        const bool empty = text(i, i).isEmpty();
        Choice choice = empty ? Choice{next.unknown, next.pieces, -1, false}
                              : Choice{next.unknown + 1, next.pieces + 1, i, false};
        for (int j = i; j < n; ++j) {
            const QString name = text(i, j);
            if (pastEveryName(name.size()))
                break;
            if (name.isEmpty() || !known.contains(name))
                continue;
            const Choice &rest = best[size_t(j) + 1];
            // On a tie the longer name wins: "Bio." typed is "Bio." even where "Bio" exists.
            const Choice candidate{rest.unknown, rest.pieces + 1, j, true};
            if (!better(choice, candidate))
                choice = candidate;
        }
        best[size_t(i)] = choice;
    }
    ListReading out;
    int unknownFrom = -1, unknownTo = -2; // the unknown stretch written last, to extend
    for (int i = 0; i < n;) {
        const Choice &c = best[size_t(i)];
        if (c.to < 0) {
            ++i;
            continue;
        }
        if (c.isKnown) {
            out.pieces << text(i, c.to);
            unknownTo = -2;
        } else if (unknownTo == i - 1 && !partsPieces(typed[tokens[size_t(i)].from - 1])) {
            // "通用.技木" is one mistyped name and is named as typed, not as two pieces.
            unknownTo = c.to;
            out.pieces.last() = out.unknown.last() = text(unknownFrom, unknownTo);
        } else {
            unknownFrom = i;
            unknownTo = c.to;
            out.pieces << text(i, c.to);
            out.unknown << out.pieces.last();
        }
        i = c.to + 1;
    }
    return out;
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
