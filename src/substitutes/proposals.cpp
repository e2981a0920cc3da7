/*
 * Fills the proposal columns of the leave-lesson rows with substitutes or swap partners. Row 0 is
 * the header and the candidates of row r stand at index r - 1, so rows and candidates must come
 * from one listing. autoSubstitute looks for one teacher for the whole leave and otherwise falls
 * back to each row's first candidate. autoSwap hands the rows to a SwapPlanner, which places
 * double lessons before the others and keeps a table of booked teachers, dates and periods that
 * its placements both check and extend.
 */
#include "proposals.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace substitutes {

namespace {

// The pointer leads into the list itself, so it holds only while that list is neither changed nor
// destroyed; null when the teacher is not in it.
const SubstituteCandidate *entryOf(const SubstituteCandidates &list, const QString &teacher)
{
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&teacher](const SubstituteCandidate &c) { return c.teacher == teacher; });
    return it == list.end() ? nullptr : &*it;
}

// A row may be shorter than the columns written to it: value() reads a missing cell as empty, but
// row[c] needs the cell to exist, so writers widen the row first.
void ensureWidth(QStringList &row, int width)
{
    while (row.size() < width)
        row << QString();
}

void writePartner(QStringList &row, const SwapCandidate &partner)
{
    ensureWidth(row, col::NewDate + 1);
    row[col::Partner] = partner.teacher;
    row[col::PartnerSubject] = partner.subject;
    // Written as a plain number because FindGridSlot compares this cell as text with
    // QString::number(weekday).
    row[col::PartnerWeekday] = QString::number(partner.weekday);
    row[col::PartnerPeriod] = QString::number(partner.period);
}

// An index outside the candidates gives an empty list instead of an error. The list is static
// because the function returns a reference, which must outlive the call.
const SubstituteCandidates &substitutesOf(const std::vector<RowCandidates> &candidates, int index)
{
    static const SubstituteCandidates none;
    return index >= 0 && index < int(candidates.size()) ? candidates[size_t(index)].substitutes : none;
}

} // namespace

void pickSubstitute(QStringList &row, const SubstituteCandidate &picked)
{
    ensureWidth(row, col::SubCount + 1);
    row[col::SubTeacher] = picked.teacher;
    row[col::SubClass] = picked.cls;
    row[col::SubSubject] = picked.subject;
    row[col::SubCount] = QString::number(picked.count);
}

void clearSubstitute(QStringList &row)
{
    ensureWidth(row, col::SubCount + 1);
    for (const int c : {col::SubTeacher, col::SubClass, col::SubSubject, col::SubCount})
        row[c].clear();
}

// Tries each candidate of the first row as the common substitute, in list order, and writes
// nothing until one has passed every row. With a header alone nobody fits, no row is written and
// the result is FirstCandidates.
SubstituteOutcome autoSubstitute(GridRows &rows, const std::vector<RowCandidates> &candidates)
{
    const int last = int(rows.size()) - 1;
    for (const SubstituteCandidate &first : substitutesOf(candidates, 0)) {
        // Indexed by weekday 1 to 7, so slot 0 stays unused; an empty slot means that the leave
        // has no lesson on that day so far.
        std::array<std::optional<int>, 8> perDay{};
        std::vector<SubstituteCandidate> chosen{first};
        bool fits = last >= 1;
        if (fits) {
            const int d = rows[1].value(col::Weekday).toInt();
            if (d >= 1 && d <= 7)
                perDay[size_t(d)] = first.count + 1;
        }
        for (int r = 2; fits && r <= last; ++r) {
            // Each row has its own record of the teacher, with the class and count for that row;
            // missing from a single list rules the teacher out.
            const SubstituteCandidate *mine = entryOf(substitutesOf(candidates, r - 1), first.teacher);
            if (!mine) {
                fits = false;
                break;
            }
            chosen.push_back(*mine);
            // A row without a usable weekday is left out of the daily load, though the teacher
            // still had to be in its list.
            const int d = rows[size_t(r)].value(col::Weekday).toInt();
            if (d < 1 || d > 7)
                continue;
            auto &counter = perDay[size_t(d)];
            // The teacher's own count is taken once per weekday, and every further row of that day
            // adds one. With a count of 2, two rows on Monday give 3 and then 4, which still fits;
            // a third gives 5, over kDailyLoadLimit.
            counter = counter ? *counter + 1 : mine->count + 1;
        }
        for (const auto &counter : perDay)
            fits = fits && (!counter || *counter <= kDailyLoadLimit);
        if (!fits)
            continue;
        for (int r = 1; r <= last; ++r) {
            // A copy, so that the candidate lists keep their own subject when the common one is
            // put in.
            SubstituteCandidate taken = chosen[size_t(r - 1)];
            taken.subject = first.subject; // the common substitute's subject on every row
            pickSubstitute(rows[size_t(r)], taken);
        }
        return SubstituteOutcome::CommonSubstitute;
    }

    for (int r = 1; r <= last; ++r) {
        // No daily load is checked here, and a row without candidates keeps what its cells held.
        const SubstituteCandidates &list = substitutesOf(candidates, r - 1);
        if (!list.empty())
            pickSubstitute(rows[size_t(r)], list.front());
    }
    return SubstituteOutcome::FirstCandidates;
}

bool FindGridSlot(const GridRows &rows, int row, int lastSchoolDay, const QString &cls, int weekday)
{
    const int last = int(rows.size()) - 1;
    auto dayOf = [&](int r) { return rows[size_t(r)].value(col::Weekday).toInt(); };
    // Walks back to the start of the week block: a weekday larger than the one after it marks the
    // week before. For weekdays 4, 5, 1, 3 and the row with 3, the walk stops at the row with 1.
    int start = row;
    while (start > 1 && dayOf(start - 1) <= dayOf(start))
        --start;
    int end = -1;
    for (int r = row; r <= last; ++r) {
        // The block ends at the first row, from this one on, that falls on the last school day;
        // when no such row follows, the answer is false whatever the rows hold.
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

// Places partners row by row over one leave. It holds references to the rows, candidates and
// school-day function of its caller, so it may not outlive them; autoSwap uses it as a temporary
// within one statement.
class SwapPlanner {
public:
    SwapPlanner(GridRows &rows, const std::vector<RowCandidates> &candidates, const QDate &end,
                const SchoolDaysOf &schoolDays)
        : rows_(rows), candidates_(candidates), end_(end), schoolDays_(schoolDays), bound_(end.dayOfWeek())
    {
        // Proposals already in the grid keep their teachers booked.
        for (int r = 1; r < int(rows_.size()); ++r) {
            const QStringList &row = rows_[size_t(r)];
            if (!row.value(col::Partner).isEmpty())
                book(r, {row.value(col::Partner), row.value(col::PartnerSubject), row.value(col::PartnerWeekday).toInt(),
                         row.value(col::PartnerPeriod).toInt()},
                     row.value(col::PartnerWeekday).toInt());
        }
    }

    // Double lessons go first, while the most slots are still free, since a pair needs two lessons
    // of one partner on one day.
    void run()
    {
        const int last = int(rows_.size()) - 1;
        for (int r = 1; r <= last; ++r) {
            // Only a placed pair skips the next row. When the first half got a single partner or
            // none, the second half is served in its own turn.
            if (isDouble(r) && serve(r, true) == Placed::Pair)
                ++r;
        }
        for (int r = 1; r <= last; ++r) {
            if (!isDouble(r))
                serve(r, false);
        }
    }

private:
    // Skip and None both leave the row unwritten and let serve go on to the next entry; Single and
    // Pair end the search.
    enum class Placed { None, Single, Pair, Skip };

    using Entry = SwapCandidate;

    const SwapCandidates &partnersOf(int index) const
    {
        static const SwapCandidates none;
        return index >= 0 && index < int(candidates_.size()) ? candidates_[size_t(index)].partners : none;
    }

    bool isDouble(int r) const { return rows_[size_t(r)].value(col::Status) == QStringLiteral("连堂课"); }

    // Three passes, each less strict: entries later in the week than the bound, then entries on
    // any weekday, then any free entry without the pairing and grouping rules of place. When all
    // three fail the row is left as it was.
    Placed serve(int r, bool doubles)
    {
        const QStringList &row = rows_[size_t(r)];
        const QString cls = row.value(col::Class);
        const int lastDay = schoolDays_(row.value(col::Grade));
        const SwapCandidates &entries = partnersOf(r - 1);
        // Free means that the class has no other lesson moved to that weekday in the week block,
        // and that neither teacher is booked at the time.
        auto slotFree = [&](const Entry &e) {
            return !FindGridSlot(rows_, r, lastDay, cls, e.weekday) && !clashes(r, e, e.weekday);
        };

        for (size_t k = 0; k < entries.size(); ++k) { // strict: later in the week than the bound
            // A leave that ends on the last school day leaves nothing later in its week, so the
            // bound falls to 0 and every weekday counts. With 5 school days, a leave ending on
            // Wednesday admits only weekdays above 3 here, one ending on Friday admits 1 to 5. The
            // bound is a member: once 0, it stays so for the rows after.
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
        // Reaches the entries that place passed over, such as the earlier ones of a teacher with
        // several in a row, or a double lesson that found no pair.
        for (const Entry &e : entries) {
            if (slotFree(e)) {
                write(r, e, e.weekday);
                return Placed::Single;
            }
        }
        return Placed::None;
    }

    // Tries entry k on row r, looking at the entry after it to tell whether the teacher has
    // another lesson in the list. Writes one row, two rows or none.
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
        // Of neighbouring entries of one teacher only the last is tried: for A, A, B the first A
        // is skipped and the second is placed, if free.
        if (!doubles)
            return next.teacher == e.teacher ? Placed::Skip : single();
        // The test for the last row must come first, because secondHalf reads row r + 1.
        if (r == lastRow || !secondHalf(r))
            return single();
        // Both halves move to one day: the partner's two lessons must share a weekday,
        // or the second row would be dated from the first one's day.
        if (next.teacher != e.teacher || next.weekday != e.weekday
            || std::find(partnersOf(r).begin(), partnersOf(r).end(), next) == partnersOf(r).end())
            return Placed::None;
        // The class and weekday are the same for both halves, so one grid check serves both; the
        // bookings differ by period and need a check each.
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
        // Swap of the lesson on 2014-03-10, period 2, with a partner's Wednesday lesson in period
        // 4, leave ending on 2014-03-14: the partner is booked for 2014-03-10|2 and the absent
        // teacher for 2014-03-19|4.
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
            // A key booked by the row itself is no clash, so a row can be placed anew over its own
            // proposal.
            if (it != booked_.end() && it->second != r)
                return true;
        }
        return false;
    }

    void book(int r, const Entry &e, int dateWeekday)
    {
        // Drops the row's earlier bookings first; otherwise a replaced proposal would go on
        // blocking its teachers.
        std::erase_if(booked_, [r](const auto &item) { return item.second == r; });
        const auto [partner, absent] = keysOf(r, e, dateWeekday);
        booked_[partner] = r;
        booked_[absent] = r;
    }

    void write(int r, const Entry &e, int dateWeekday)
    {
        book(r, e, dateWeekday);
        QStringList &row = rows_[size_t(r)];
        writePartner(row, e);
        // writePartner has already widened the row as far as NewDate, so this cell exists.
        row[col::NewDate] = slashDate(nextWeekday(end_, dateWeekday));
    }

    GridRows &rows_;
    const std::vector<RowCandidates> &candidates_;
    QDate end_;
    const SchoolDaysOf &schoolDays_;
    int bound_;
    std::map<QString, int> booked_; // teacher|date|period -> the row that books it
};

} // namespace

void autoSwap(GridRows &rows, const std::vector<RowCandidates> &candidates, const QDate &leaveEnd,
              const SchoolDaysOf &schoolDays)
{
    SwapPlanner(rows, candidates, leaveEnd, schoolDays).run();
}

void pickSwapPartner(QStringList &row, const SwapCandidate &picked, const QDate &leaveEnd)
{
    writePartner(row, picked);
    // A weekday outside 1 to 7 has no date, so the cell then keeps its earlier content.
    if (picked.weekday >= 1 && picked.weekday <= 7)
        row[col::NewDate] = dashDate(nextWeekday(leaveEnd, picked.weekday));
}

} // namespace substitutes
