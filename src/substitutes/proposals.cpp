#include "proposals.h"

#include <array>
#include <map>
#include <optional>

namespace substitutes {

namespace {

QStringList entriesOf(const QString &list)
{
    return list.isEmpty() ? QStringList() : list.split(QLatin1Char('|'));
}

// A teacher's name may hold a "-" of its own; the three fields after it never do.
QStringList fieldsOf(const QString &entry)
{
    QStringList f = entry.split(QLatin1Char('-'));
    while (f.size() > 4)
        f[0] += QLatin1Char('-') + f.takeAt(1);
    return f;
}

// The entry of a list whose first field is exactly the teacher.
std::optional<QStringList> entryOf(const QString &list, const QString &teacher)
{
    for (const QString &entry : entriesOf(list)) {
        QStringList f = fieldsOf(entry);
        if (f.value(0) == teacher)
            return f;
    }
    return std::nullopt;
}

void ensureWidth(QStringList &row, int width)
{
    while (row.size() < width)
        row << QString();
}

} // namespace

SubstituteOutcome autoSubstitute(GridRows &rows, const QStringList &candidates)
{
    const int last = int(rows.size()) - 1;
    const QString firstList = candidates.value(0);
    for (const QString &entry : entriesOf(firstList)) {
        const QStringList first = fieldsOf(entry);
        const QString teacher = first.value(0);
        std::array<std::optional<int>, 8> perDay{};
        std::vector<QStringList> chosen{first};
        bool fits = last >= 1;
        if (fits) {
            const int d = rows[1].value(col::Weekday).toInt();
            if (d >= 1 && d <= 7)
                perDay[size_t(d)] = first.value(3).toInt() + 1;
        }
        for (int r = 2; fits && r <= last; ++r) {
            const std::optional<QStringList> mine = entryOf(candidates.value(r - 1), teacher);
            if (!mine) {
                fits = false;
                break;
            }
            chosen.push_back(*mine);
            const int d = rows[size_t(r)].value(col::Weekday).toInt();
            if (d < 1 || d > 7)
                continue;
            auto &counter = perDay[size_t(d)];
            counter = counter ? *counter + 1 : mine->value(3).toInt() + 1;
        }
        for (const auto &counter : perDay)
            fits = fits && (!counter || *counter <= kDailyLoadLimit);
        if (!fits)
            continue;
        for (int r = 1; r <= last; ++r) {
            QStringList &row = rows[size_t(r)];
            ensureWidth(row, col::SubCount + 1);
            const QStringList &f = chosen[size_t(r - 1)];
            row[col::SubTeacher] = teacher;
            row[col::SubClass] = f.value(1);
            row[col::SubSubject] = first.value(2);
            row[col::SubCount] = QString::number(f.value(3).toInt());
        }
        return SubstituteOutcome::CommonSubstitute;
    }

    for (int r = 1; r <= last; ++r) {
        const QStringList entries = entriesOf(candidates.value(r - 1));
        if (entries.isEmpty())
            continue;
        QStringList &row = rows[size_t(r)];
        ensureWidth(row, col::SubCount + 1);
        const QStringList f = fieldsOf(entries.front());
        for (int i = 0; i < 4 && i < f.size(); ++i)
            row[col::SubTeacher + i] = f[i];
    }
    return SubstituteOutcome::FirstCandidates;
}

bool FindGridSlot(const GridRows &rows, int row, int lastSchoolDay, const QString &cls, int weekday)
{
    const int last = int(rows.size()) - 1;
    auto dayOf = [&](int r) { return rows[size_t(r)].value(col::Weekday).toInt(); };
    int start = row;
    while (start > 1 && dayOf(start - 1) <= dayOf(start))
        --start;
    int end = -1;
    for (int r = row; r <= last; ++r) {
        if (dayOf(r) == lastSchoolDay) {
            end = r;
            break;
        }
    }
    if (end < 0)
        return false;
    const QString day = QString::number(weekday);
    for (int r = start; r <= end; ++r) {
        const QStringList &cells = rows[size_t(r)];
        if (cells.value(col::PartnerWeekday) == day && cells.value(col::Class) == cls)
            return true;
    }
    return false;
}

namespace {

class SwapPlanner {
public:
    SwapPlanner(GridRows &rows, const QStringList &candidates, const QDate &end, const SchoolDaysOf &schoolDays)
        : rows_(rows), candidates_(candidates), end_(end), schoolDays_(schoolDays), bound_(end.dayOfWeek())
    {
        // Proposals already in the grid keep their teachers booked.
        for (int r = 1; r < int(rows_.size()); ++r) {
            const QStringList &row = rows_[size_t(r)];
            if (!row.value(col::Partner).isEmpty())
                book(r, {row.value(col::Partner), row.value(col::PartnerSubject), row.value(col::PartnerWeekday).toInt(),
                         row.value(col::PartnerPeriod).toInt(), QString()},
                     row.value(col::PartnerWeekday).toInt());
        }
    }

    void run()
    {
        const int last = int(rows_.size()) - 1;
        for (int r = 1; r <= last; ++r) {
            if (isDouble(r) && serve(r, true) == Placed::Pair)
                ++r;
        }
        for (int r = 1; r <= last; ++r) {
            if (!isDouble(r))
                serve(r, false);
        }
    }

private:
    enum class Placed { None, Single, Pair, Skip };

    struct Entry {
        QString teacher, subject;
        int weekday = 0, period = 0;
        QString text;
    };

    bool isDouble(int r) const { return rows_[size_t(r)].value(col::Status) == QStringLiteral("连堂课"); }

    Placed serve(int r, bool doubles)
    {
        const QStringList &row = rows_[size_t(r)];
        const QString cls = row.value(col::Class);
        const int lastDay = schoolDays_(row.value(col::Grade));
        std::vector<Entry> entries;
        for (const QString &text : entriesOf(candidates_.value(r - 1))) {
            const QStringList f = fieldsOf(text);
            entries.push_back({f.value(0), f.value(1), f.value(2).toInt(), f.value(3).toInt(), text});
        }
        auto slotFree = [&](const Entry &e) {
            return !FindGridSlot(rows_, r, lastDay, cls, e.weekday) && !clashes(r, e, e.weekday);
        };

        for (size_t k = 0; k < entries.size(); ++k) { // strict: later in the week than the bound
            if (bound_ == lastDay)
                bound_ = 0;
            if (entries[k].weekday <= bound_)
                continue;
            const Placed p = place(r, entries, k, doubles, slotFree);
            if (p == Placed::Single || p == Placed::Pair)
                return p;
        }
        for (size_t k = 0; k < entries.size(); ++k) {
            const Placed p = place(r, entries, k, doubles, slotFree);
            if (p == Placed::Single || p == Placed::Pair)
                return p;
        }
        for (const Entry &e : entries) {
            if (slotFree(e)) {
                write(r, e, e.weekday);
                return Placed::Single;
            }
        }
        return Placed::None;
    }

    template <typename Free>
    Placed place(int r, const std::vector<Entry> &entries, size_t k, bool doubles, const Free &slotFree)
    {
        const Entry &e = entries[k];
        const int lastRow = int(rows_.size()) - 1;
        auto single = [&] {
            if (!slotFree(e))
                return Placed::None;
            write(r, e, e.weekday);
            return Placed::Single;
        };
        if (k + 1 == entries.size())
            return single();
        const Entry &next = entries[k + 1];
        if (!doubles)
            return next.teacher == e.teacher ? Placed::Skip : single();
        if (r == lastRow || !secondHalf(r))
            return single();
        // Both halves move to one day: the partner's two lessons must share a weekday,
        // or the second row would be dated from the first one's day.
        if (next.teacher != e.teacher || next.weekday != e.weekday
            || !entriesOf(candidates_.value(r)).contains(next.text))
            return Placed::None;
        if (!slotFree(e) || clashes(r + 1, next, e.weekday))
            return Placed::None;
        write(r, e, e.weekday);
        write(r + 1, next, e.weekday);
        return Placed::Pair;
    }

    bool secondHalf(int r) const
    {
        const QStringList &a = rows_[size_t(r)];
        const QStringList &b = rows_[size_t(r + 1)];
        return b.value(col::Weekday) == a.value(col::Weekday) && b.value(col::Class) == a.value(col::Class)
               && b.value(col::Status) == QStringLiteral("连堂课");
    }

    // Who a placement keeps busy: the partner at the missed lesson, the absent teacher
    // at the partner's lesson on the new date.
    std::pair<QString, QString> keysOf(int r, const Entry &e, int dateWeekday) const
    {
        const QStringList &row = rows_[size_t(r)];
        const QString partner = e.teacher + QLatin1Char('|') + parseGridDate(row.value(col::SwapDate)).toString(Qt::ISODate)
                                + QLatin1Char('|') + row.value(col::Period);
        const QString absent = row.value(col::Teacher) + QLatin1Char('|')
                               + nextWeekday(end_, dateWeekday).toString(Qt::ISODate) + QLatin1Char('|')
                               + QString::number(e.period);
        return {partner, absent};
    }

    // Whether placing e on row r would give a teacher a second lesson at one time.
    bool clashes(int r, const Entry &e, int dateWeekday) const
    {
        const auto [partner, absent] = keysOf(r, e, dateWeekday);
        for (const QString &key : {partner, absent}) {
            const auto it = booked_.find(key);
            if (it != booked_.end() && it->second != r)
                return true;
        }
        return false;
    }

    void book(int r, const Entry &e, int dateWeekday)
    {
        std::erase_if(booked_, [r](const auto &item) { return item.second == r; });
        const auto [partner, absent] = keysOf(r, e, dateWeekday);
        booked_[partner] = r;
        booked_[absent] = r;
    }

    void write(int r, const Entry &e, int dateWeekday)
    {
        book(r, e, dateWeekday);
        QStringList &row = rows_[size_t(r)];
        ensureWidth(row, col::NewDate + 1);
        row[col::Partner] = e.teacher;
        row[col::PartnerSubject] = e.subject;
        row[col::PartnerWeekday] = QString::number(e.weekday);
        row[col::PartnerPeriod] = QString::number(e.period);
        row[col::NewDate] = slashDate(nextWeekday(end_, dateWeekday));
    }

    GridRows &rows_;
    const QStringList &candidates_;
    QDate end_;
    const SchoolDaysOf &schoolDays_;
    int bound_;
    std::map<QString, int> booked_; // teacher|date|period -> the row that books it
};

} // namespace

void autoSwap(GridRows &rows, const QStringList &candidates, const QDate &leaveEnd, const SchoolDaysOf &schoolDays)
{
    SwapPlanner(rows, candidates, leaveEnd, schoolDays).run();
}

QString pickSubstitute(QStringList &row)
{
    ensureWidth(row, col::SubCount + 1);
    const QString text = row[col::SubTeacher];
    if (text.isEmpty())
        return {};
    const QStringList parts = fieldsOf(text);
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        row[col::SubTeacher + i] = parts[i];
    return parts.front();
}

void pickSwapPartner(QStringList &row, const QDate &leaveEnd)
{
    ensureWidth(row, col::NewDate + 1);
    const QString text = row[col::Partner];
    if (text.isEmpty())
        return;
    const QStringList parts = fieldsOf(text);
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        row[col::Partner + i] = parts[i];
    bool ok = false;
    const int d = parts.value(2).toInt(&ok);
    // Without a weekday there is no new date to work out; a day of the leave itself
    // would send the teacher back while still absent.
    if (ok && d >= 1 && d <= 7)
        row[col::NewDate] = dashDate(nextWeekday(leaveEnd, d));
}

} // namespace substitutes
