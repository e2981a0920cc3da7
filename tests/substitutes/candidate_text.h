#pragma once
// Candidate lists in the tests' own short form: the labels the drop-downs show, joined
// with "|" per row, to compare a listing at a glance; and lists written that way for
// the proposal tests, whose names hold no "-".

#include "substitutes/candidates.h"

#include <QStringList>

namespace candidate_text {

inline QString shown(const substitutes::SubstituteCandidates &list)
{
    QStringList labels;
    for (const auto &c : list)
        labels << c.label();
    return labels.join('|');
}
inline QString shown(const substitutes::SwapCandidates &list)
{
    QStringList labels;
    for (const auto &c : list)
        labels << c.label();
    return labels.join('|');
}
inline QStringList shown(const std::vector<substitutes::RowCandidates> &rows)
{
    QStringList out;
    for (const auto &row : rows)
        out << (row.partners.empty() ? shown(row.substitutes) : shown(row.partners));
    return out;
}

// "甲-1班-数学-2|乙-1班-英语-1" (teacher-class-subject-count) for one row.
inline substitutes::RowCandidates subs(const QString &text)
{
    substitutes::RowCandidates row;
    for (const QString &entry : text.split('|', Qt::SkipEmptyParts)) {
        const QStringList f = entry.split('-');
        row.substitutes.push_back({f.value(0), f.value(1), f.value(2), f.value(3).toInt()});
    }
    return row;
}
// "甲-数学-1-3|…" (teacher-subject-weekday-period) for one row.
inline substitutes::RowCandidates partners(const QString &text)
{
    substitutes::RowCandidates row;
    for (const QString &entry : text.split('|', Qt::SkipEmptyParts)) {
        const QStringList f = entry.split('-');
        row.partners.push_back({f.value(0), f.value(1), f.value(2).toInt(), f.value(3).toInt()});
    }
    return row;
}
template <typename Make>
std::vector<substitutes::RowCandidates> rowsOf(const QStringList &texts, Make make)
{
    std::vector<substitutes::RowCandidates> out;
    for (const QString &t : texts)
        out.push_back(make(t));
    return out;
}
inline std::vector<substitutes::RowCandidates> subLists(const QStringList &texts) { return rowsOf(texts, subs); }
inline std::vector<substitutes::RowCandidates> swapLists(const QStringList &texts) { return rowsOf(texts, partners); }

} // namespace candidate_text
