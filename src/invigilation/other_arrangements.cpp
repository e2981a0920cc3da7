// The same-room and linked-exam arrangements, the lookup the window reads any
// arrangement through, and what every arrangement reports when it is made. Neither
// arrangement reloads tables that did not change since they were read.

#include "arrangement_engine.h"

namespace invigilation {

// An engine whose tables could not be loaded, or were changed since (an import),
// loads them again: tables mended meanwhile are arranged and others named again, and
// no arrangement is made of rooms or teachers that are no longer there.
bool LL::reloadIfStale()
{
    if (ok() && !tablesChanged())
        return true;
    return Reload();
}

bool LL::FormatEx1()
{
    if (!reloadIfStale())
        return false;
    // Back to the quotas of the last quota step, in the working order.
    for (TeacherRecord &work : WorkTeachers) {
        for (const TeacherRecord &t : Teachers) {
            if (t.姓名 == work.姓名)
                work = t;
        }
    }
    for (const TeacherRecord &t : WorkTeachers)
        TeacherQuota.SetItem(t.姓名, t.Quota);
    arrangement_ = {};
    startGrid();
    for (int t = 0; t < TeacherConstraints.Count(); ++t)
        placeDesignatedAnywhere(TeacherConstraints.KeyAt(t));
    dealSameRoom();
    fillLeftSeats();
    fillBeyondQuotas();
    finish();
    for (TeacherRecord &work : WorkTeachers)
        work.Quota = TeacherQuota.Item(work.姓名);
    return true;
}

// Seat by seat, each room's exams go to the first teacher in working order who has
// quota left and may take that exam, so a teacher keeps to one room for consecutive
// exams and every seat of a room is filled.
void LL::dealSameRoom()
{
    for (int r = 0; r < int(Rooms.size()); ++r) {
        for (int seat = 0; seat < Rooms[size_t(r)].监考人数; ++seat) {
            for (int e = 0; e < int(Exams.size()); ++e) {
                if (seatsLeft(e, r) <= 0)
                    continue;
                for (const TeacherRecord &t : WorkTeachers) {
                    if (TeacherQuota.Item(t.姓名) > 0 && mayTake(t.姓名, e)) {
                        place(t.姓名, e, r);
                        break;
                    }
                }
            }
        }
    }
}

// Whether exchanging the places of entries j and k would seat someone twice at one
// exam: j's invigilators move to k's exam and k's to j's.
bool LL::clashesAfterExchange(size_t j, size_t k) const
{
    const auto &seats = arrangement_.seats;
    auto seatedElsewhere = [&](const QString &names, int exam) {
        const QStringList moving = cellNames(names);
        for (size_t x = 0; x < seats.size(); ++x) {
            if (x == j || x == k || seats[x].exam != exam)
                continue;
            for (const QString &name : cellNames(seats[x].names)) {
                if (moving.contains(name))
                    return true;
            }
        }
        return false;
    };
    return seatedElsewhere(seats[j].names, seats[k].exam) || seatedElsewhere(seats[k].names, seats[j].exam);
}

// Whether the exchange would move someone into an exam they must not invigilate or
// away from one they must.
bool LL::exchangeBreaksRule(size_t j, size_t k) const
{
    const auto &seats = arrangement_.seats;
    auto breaks = [&](const QString &names, int from, int to) {
        for (const QString &name : cellNames(names)) {
            if (excluded_.value(name).contains(to) || designated_.value(name).contains(from + 1))
                return true;
        }
        return false;
    };
    return seats[j].exam != seats[k].exam
           && (breaks(seats[j].names, seats[j].exam, seats[k].exam)
               || breaks(seats[k].names, seats[k].exam, seats[j].exam));
}

bool LL::FormatEx()
{
    // Linking needs an arrangement of the tables as they are to start from.
    if (!reloadIfStale() || (!hasArrangement() && !FormatRnd()))
        return false;
    fitCellsToSeats();
    fillShortCells();
    auto &seats = arrangement_.seats;
    const size_t N = seats.size();
    // Cells change places whole, so each must fit the seats of the room it moves to.
    auto fits = [&](const QString &names, const QString &room) {
        return int(cellNames(names).size()) <= seatsOfRoom(room);
    };
    for (size_t i = 0; i < N; ++i) {
        // Empty seats are nobody's duties: moving them only scatters other teachers.
        if (seats[i].names.isEmpty())
            continue;
        for (size_t j = 0; j < N; ++j) {
            if (j == i || seats[j].names != seats[i].names || seats[j].room == seats[i].room)
                continue;
            for (size_t k = 0; k < N; ++k) {
                const ArrangementEntry &c = seats[k];
                if (c.room != seats[i].room || c.names == seats[j].names || c.exam == seats[i].exam)
                    continue;
                if (clashesAfterExchange(j, k) || exchangeBreaksRule(j, k) || !fits(seats[j].names, c.room)
                    || !fits(c.names, seats[j].room))
                    continue;
                std::swap(seats[j].room, seats[k].room);
                std::swap(seats[j].exam, seats[k].exam);
                break;
            }
        }
    }
    // A cell exchanged into a room of more seats leaves one free.
    fillShortCells();
    arrangement_.problems.clear();
    noteRulesNotKept();
    return true;
}

void LL::setResults(std::vector<ArrangementEntry> results)
{
    arrangement_ = {};
    arrangement_.seats = std::move(results);
    for (ArrangementEntry &entry : arrangement_.seats)
        entry.room = roomLabel(entry.room);
    arrangement_.made = true;
    startQuotas_.clear(); // no quotas were given out for it
    sumFees();
}

int LL::seatsOfRoom(const QString &label) const { return seatsByLabel_.value(label); }

// Every teacher's fee: the allowance of each exam they sit in, summed over the cells
// of the arrangement as it stands, swaps included.
void LL::sumFees()
{
    Arrangement &a = arrangement_;
    a.fees.clear();
    for (const ArrangementEntry &entry : a.seats) {
        if (entry.exam < 0 || entry.exam >= int(Exams.size()))
            continue;
        for (const QString &name : cellNames(entry.names))
            a.fees[name] += examFee(entry.exam);
    }
}

QString LL::GetEx(QString &room, int exam) const
{
    room = roomLabel(room);
    return arrangement_.names(room, exam - 1);
}

QString LL::examName(int exam) const
{
    return QStringLiteral("第%1场（%2）").arg(exam + 1).arg(Exams[size_t(exam)].考试科目);
}

// Sums every teacher's fee from the seats and lists, for one message, most serious
// first: the rules that could not be kept, the rooms given more names than seats, the
// seats nobody could take, the teachers given more than their quota, and last the
// exam rows that disagree (read and settled before the arrangement).
void LL::noteRulesNotKept()
{
    Arrangement &a = arrangement_;
    sumFees();
    a.problems.clear();
    std::vector<QSet<QString>> seated(Exams.size());
    QHash<QString, int> duties;
    QStringList empty, crowded;
    for (const ArrangementEntry &entry : a.seats) {
        if (entry.exam < 0 || entry.exam >= int(Exams.size()))
            continue;
        const QStringList names = cellNames(entry.names);
        for (const QString &name : names) {
            seated[size_t(entry.exam)].insert(name);
            ++duties[name];
        }
        const int missing = seatsOfRoom(entry.room) - int(names.size());
        if (missing > 0)
            empty << QStringLiteral("试室 %1 %2 缺 %3 人").arg(entry.room, examName(entry.exam)).arg(missing);
        // Only a drag forced past its question puts more names in a room than seats.
        if (missing < 0 && isKnownCell(entry))
            crowded << QStringLiteral("试室 %1 %2 只有 %3 个监考位置，安排了 %4 人：%5")
                           .arg(entry.room, examName(entry.exam))
                           .arg(seatsOfRoom(entry.room))
                           .arg(names.size())
                           .arg(names.join(QLatin1Char('/')));
    }
    for (const TeacherRecord &t : Teachers) {
        for (int d : designated_.value(t.姓名)) {
            if (!seated[size_t(d - 1)].contains(t.姓名))
                a.problems << QStringLiteral("%1 未能安排指定监考的%2").arg(t.姓名, examName(d - 1));
        }
        for (int e : excluded_.value(t.姓名)) {
            if (seated[size_t(e)].contains(t.姓名))
                a.problems << QStringLiteral("%1 被安排在不监考的%2").arg(t.姓名, examName(e));
        }
    }
    if (!crowded.isEmpty())
        a.problems << QStringLiteral("以下试室的监考教师多于监考位置：") << crowded;
    if (!empty.isEmpty())
        a.problems << QStringLiteral("以下监考位置没有可安排的教师：") << empty;
    QStringList overQuota;
    for (const TeacherRecord &t : Teachers) {
        const int given = duties.value(t.姓名);
        if (startQuotas_.contains(t.姓名) && given > startQuotas_.value(t.姓名))
            overQuota << QStringLiteral("%1（定额 %2 场，安排 %3 场）").arg(t.姓名).arg(startQuotas_.value(t.姓名)).arg(given);
    }
    if (!overQuota.isEmpty())
        a.problems << QStringLiteral("以下教师的监考超出定额（指定监考或别人不能监考的场次）：") << overQuota;
    a.problems << loadWarnings_;
}

} // namespace invigilation
