// Exchanging two cells of an arrangement as the user drags one onto the other, and
// what such an exchange would break.

#include "arrangement_engine.h"

namespace invigilation {

SwapCheck LL::checkSwap(const QString &roomA, int examA, const QString &roomB, int examB) const
{
    SwapCheck check;
    const QString labelA = roomLabel(roomA), labelB = roomLabel(roomB);
    const QString namesA = arrangement_.names(labelA, examA), namesB = arrangement_.names(labelB, examB);
    // Across exams, nobody moved may already sit at the exam they move to, inside a
    // joined cell included (the other moved cell counts too).
    auto seatedAt = [&](const QString &moving, int exam) {
        const QStringList names = cellNames(moving);
        for (const ArrangementEntry &entry : arrangement_.seats) {
            if (entry.exam != exam)
                continue;
            for (const QString &name : cellNames(entry.names)) {
                if (names.contains(name))
                    return true;
            }
        }
        return false;
    };
    if (examA != examB) {
        if (seatedAt(namesA, examB))
            return {namesA, {}};
        if (seatedAt(namesB, examA))
            return {namesB, {}};
    }
    auto moving = [&](const QString &names, const QString &fromRoom, int fromExam, const QString &toRoom, int toExam) {
        const QStringList list = cellNames(names);
        // Within one room the names keep the seats they had.
        if (toRoom != fromRoom && int(list.size()) > seatsOfRoom(toRoom))
            check.rulesBroken << QStringLiteral("试室 %1 只有 %2 个监考位置，调入的 %3 共 %4 人")
                                     .arg(toRoom)
                                     .arg(seatsOfRoom(toRoom))
                                     .arg(names)
                                     .arg(list.size());
        if (fromExam == toExam || toExam < 0 || toExam >= int(Exams.size()))
            return;
        for (const QString &name : list) {
            if (excluded_.value(name).contains(toExam))
                check.rulesBroken << QStringLiteral("%1 不监考%2").arg(name, examName(toExam));
            if (designated_.value(name).contains(fromExam + 1))
                check.rulesBroken << QStringLiteral("%1 指定监考%2，不能调出").arg(name, examName(fromExam));
        }
    };
    moving(namesA, labelA, examA, labelB, examB);
    moving(namesB, labelB, examB, labelA, examA);
    return check;
}

std::optional<QString> LL::swapCells(const QString &roomA, int examA, const QString &roomB, int examB)
{
    if (auto seatedTwice = checkSwap(roomA, examA, roomB, examB).seatedTwice)
        return seatedTwice;
    auto &seats = arrangement_.seats;
    auto find = [&](const QString &room, int exam) -> ArrangementEntry * {
        const QString label = roomLabel(room);
        for (ArrangementEntry &entry : seats) {
            if (entry.exam == exam && entry.room == label)
                return &entry;
        }
        seats.push_back({label, exam, QString()});
        return &seats.back();
    };
    find(roomA, examA); // both cells exist before either is pointed at
    find(roomB, examB);
    std::swap(find(roomA, examA)->names, find(roomB, examB)->names);
    sumFees();
    return std::nullopt;
}

} // namespace invigilation
