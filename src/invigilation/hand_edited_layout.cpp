// Bringing an arrangement the user edited by hand back within the rooms' seats. A drag
// forced past its question can leave one room with more names than seats and another
// short; linking moves cells whole and would carry both along.

#include "arrangement_engine.h"

namespace invigilation {

bool LL::isKnownCell(const ArrangementEntry &entry) const
{
    return entry.exam >= 0 && entry.exam < int(Exams.size()) && seatsByLabel_.contains(entry.room);
}

// A name beyond its room's seats moves to a free seat of its own exam, which changes
// no duty; only when its exam has none, to a free seat of another exam it may take
// (not seated there, not excluded from it, not designated where it sits). A name
// that can go nowhere stays, and the message after the arrangement names its room.
void LL::fitCellsToSeats()
{
    for (const bool otherExams : {false, true}) {
        for (ArrangementEntry &crowded : arrangement_.seats) {
            if (!isKnownCell(crowded))
                continue;
            QStringList names = cellNames(crowded.names);
            if (names.size() <= seatsOfRoom(crowded.room))
                continue;
            for (qsizetype i = names.size() - 1; i >= 0 && names.size() > seatsOfRoom(crowded.room); --i) {
                ArrangementEntry *free = freeSeatFor(names[i], crowded.exam, otherExams);
                if (!free)
                    continue;
                free->names = (cellNames(free->names) << names[i]).join(QLatin1Char('/'));
                names.removeAt(i);
            }
            crowded.names = names.join(QLatin1Char('/'));
        }
    }
}

ArrangementEntry *LL::freeSeatFor(const QString &name, int fromExam, bool otherExams)
{
    if (otherExams && designated_.value(name).contains(fromExam + 1))
        return nullptr;
    for (ArrangementEntry &cell : arrangement_.seats) {
        if (!isKnownCell(cell) || (cell.exam == fromExam) == otherExams
            || int(cellNames(cell.names).size()) >= seatsOfRoom(cell.room))
            continue;
        if (cell.exam == fromExam)
            return &cell;
        if (excluded_.value(name).contains(cell.exam))
            continue;
        bool seatedThere = false;
        for (const ArrangementEntry &other : arrangement_.seats)
            seatedThere = seatedThere || (other.exam == cell.exam && cellNames(other.names).contains(name));
        if (!seatedThere)
            return &cell;
    }
    return nullptr;
}

// A seat still free goes to the teacher free at its exam with the fewest duties, as
// the random arrangement fills what its quotas leave: a seat is left empty only when
// every teacher allowed at the exam already sits there.
void LL::fillShortCells()
{
    std::vector<QSet<QString>> seated(Exams.size());
    QHash<QString, int> duties;
    for (const ArrangementEntry &entry : arrangement_.seats) {
        if (entry.exam < 0 || entry.exam >= int(Exams.size()))
            continue;
        for (const QString &name : cellNames(entry.names)) {
            seated[size_t(entry.exam)].insert(name);
            ++duties[name];
        }
    }
    for (ArrangementEntry &cell : arrangement_.seats) {
        if (!isKnownCell(cell))
            continue;
        QStringList names = cellNames(cell.names);
        const qsizetype before = names.size();
        while (names.size() < seatsOfRoom(cell.room)) {
            const QString fewest = freeWithFewestDuties(cell.exam, seated[size_t(cell.exam)], duties);
            if (fewest.isEmpty())
                break;
            names << fewest;
            seated[size_t(cell.exam)].insert(fewest);
            ++duties[fewest];
        }
        if (names.size() != before)
            cell.names = names.join(QLatin1Char('/'));
    }
}

} // namespace invigilation
