// The same-room and linked-exam arrangements, and the lookup the window reads any
// arrangement through. Neither arrangement reloads the tables or touches the fees.

#include "arrangement_engine.h"

namespace invigilation {

void LL::FormatEx1()
{
    // Back to the quotas of the last quota step, in the working order.
    for (TeacherRecord &work : WorkTeachers) {
        for (const TeacherRecord &t : Teachers) {
            if (t.姓名 == work.姓名)
                work = t;
        }
    }
    const size_t E = Exams.size();
    Results.assign(E * Rooms.size(), {});
    size_t next = 0;
    for (const RoomRecord &room : Rooms) {
        for (size_t e = 0; e < E; ++e) {
            QString name;
            for (TeacherRecord &t : WorkTeachers) {
                if (t.Quota > 0) {
                    --t.Quota;
                    name = t.姓名;
                    break;
                }
            }
            Results[next++] = {room.试室, int(e), name};
        }
    }
}

// Whether exchanging the places of entries j and k would seat someone twice at one
// exam: j's invigilators move to k's exam and k's to j's.
bool LL::clashesAfterExchange(size_t j, size_t k) const
{
    auto seatedElsewhere = [&](const QString &names, int exam) {
        const QStringList moving = cellNames(names);
        for (size_t x = 0; x < Results.size(); ++x) {
            if (x == j || x == k || Results[x].exam != exam)
                continue;
            for (const QString &name : cellNames(Results[x].names)) {
                if (moving.contains(name))
                    return true;
            }
        }
        return false;
    };
    return seatedElsewhere(Results[j].names, Results[k].exam) || seatedElsewhere(Results[k].names, Results[j].exam);
}

void LL::FormatEx()
{
    const size_t N = Results.size();
    for (size_t i = 0; i < N; ++i) {
        // Empty seats are nobody's duties: moving them only scatters other teachers.
        if (Results[i].names.isEmpty())
            continue;
        for (size_t j = 0; j < N; ++j) {
            if (j == i || Results[j].names != Results[i].names || Results[j].room == Results[i].room)
                continue;
            for (size_t k = 0; k < N; ++k) {
                const ArrangementEntry &c = Results[k];
                if (c.room != Results[i].room || c.names == Results[j].names || c.exam == Results[i].exam)
                    continue;
                if (clashesAfterExchange(j, k))
                    continue;
                std::swap(Results[j].room, Results[k].room);
                std::swap(Results[j].exam, Results[k].exam);
                break;
            }
        }
    }
}

QString LL::GetEx(QString &room, int exam) const
{
    room = roomLabel(room);
    for (const ArrangementEntry &entry : Results) {
        if (entry.room == room && entry.exam == exam - 1)
            return entry.names;
    }
    return {};
}

} // namespace invigilation
