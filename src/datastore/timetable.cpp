/*
 * Keeps the cells in an insertion-ordered map, with refs_ holding the parsed key of each map
 * position. Lookups by class, weekday and period go through dense_, or sparse_ for times outside
 * its bounds, and both store map positions. Positions stay valid because cells are only appended,
 * overwritten in place or cleared all together. Each change of a value drops lessonTimes_, which
 * TeacherHasLesson rebuilds when next asked.
 */
#include "timetable.h"

#include "name_match.h"

namespace datastore {

Timetable::Timetable(std::shared_ptr<ClassRegistry> classes) : classes_(std::move(classes)) {}

QString Timetable::makeKey(const QString &grade, const QString &cls, int day, int period)
{
    return grade + QLatin1Char('_') + cls + QLatin1Char('_') + QString::number(day) + QLatin1Char('_')
        + QString::number(period);
}

namespace {
// Packs class, day and period into separate bit fields: class 2, day 9, period 3 give
// 0x0000000200090003. The unsigned casts keep a negative day or period from spilling into the
// higher fields.
quint64 sparseKey(int classId, int day, int period)
{
    return (quint64(quint32(classId)) << 32) | (quint64(quint16(day)) << 16) | quint16(period);
}
} // namespace

void Timetable::indexKey(const QString &key, int pos)
{
    CellRef ref;
    const QStringList parts = key.split(QLatin1Char('_'));
    bool dayOk = false, periodOk = false;
    if (parts.size() == 4) {
        ref.day = parts[2].toInt(&dayOk);
        ref.period = parts[3].toInt(&periodOk);
    }
    // The round trip rejects numbers makeKey would not write, such as "01", which would otherwise
    // share a slot with "1". Such a key is reachable by its text only.
    if (dayOk && periodOk && QString::number(ref.day) == parts[2] && QString::number(ref.period) == parts[3]) {
        ref.classId = classes_->intern(parts[0], parts[1]);
        if (ref.day >= 0 && ref.day < kDays && ref.period >= 0 && ref.period < kPeriods) {
            if (dense_.size() <= size_t(ref.classId))
                dense_.resize(size_t(ref.classId) + 1);
            auto &cells = dense_[size_t(ref.classId)];
            if (cells.empty())
                cells.assign(kDays * kPeriods, -1);
            // Day 2, period 3 lands at 2 * 16 + 3 = 35; slots left at -1 mean the grid has no such
            // cell.
            cells[size_t(ref.day * kPeriods + ref.period)] = pos;
        } else {
            sparse_.insert(sparseKey(ref.classId, ref.day, ref.period), pos);
        }
    }
    // Pushed for unparsed keys too, with class -1, so that refs_ stays parallel to the map.
    refs_.push_back(ref);
}

void Timetable::SwapCells(int classId, int day1, int period1, int day2, int period2)
{
    const int pos1 = Find(classId, day1, period1), pos2 = Find(classId, day2, period2);
    if (pos1 < 0 || pos2 < 0)
        return;
    lessonTimes_.reset();
    // A copy, since the next line overwrites this cell. Only values move; keys and positions stay.
    const QString value1 = map_.ItemAt(pos1);
    map_.SetItemAt(pos1, map_.ItemAt(pos2));
    map_.SetItemAt(pos2, value1);
}

int Timetable::Find(int classId, int day, int period) const
{
    if (classId < 0)
        return -1;
    if (day >= 0 && day < kDays && period >= 0 && period < kPeriods) {
        if (size_t(classId) >= dense_.size() || dense_[size_t(classId)].empty())
            return -1;
        return dense_[size_t(classId)][size_t(day * kPeriods + period)];
    }
    return sparse_.value(sparseKey(classId, day, period), -1);
}

void Timetable::SetItem(const QString &key, const QString &value)
{
    lessonTimes_.reset();
    const int pos = map_.IndexOf(key);
    if (pos >= 0) {
        map_.SetItemAt(pos, value);
        return;
    }
    map_.Add(key, value);
    indexKey(key, map_.Count() - 1);
}

void Timetable::Add(const QString &key, const QString &value)
{
    lessonTimes_.reset();
    // A duplicate key throws here, before indexKey could add a ref without a map entry.
    map_.Add(key, value);
    indexKey(key, map_.Count() - 1);
}

void Timetable::SetCell(const datastore::ClassRef &cls, int day, int period, const QString &value)
{
    const int pos = Find(cls.id, day, period);
    if (pos >= 0)
        SetItemAt(pos, value);
    else
        SetItem(makeKey(cls.grade, cls.cls, day, period), value);
}

void Timetable::RemoveAll()
{
    lessonTimes_.reset();
    clashes_.RemoveAll();
    map_.RemoveAll();
    refs_.clear();
    dense_.clear();
    sparse_.clear();
}

bool Timetable::TeacherHasLesson(const QString &teacher, int day, int period) const
{
    auto timeOf = [](int d, int p) { return (quint32(quint16(d)) << 16) | quint16(p); };
    if (!lessonTimes_) {
        lessonTimes_.emplace();
        for (int pos = 0; pos < map_.Count(); ++pos) {
            const QString &value = map_.ItemAt(pos);
            const QString name = lessonFields(value).teacher;
            // Keys without a class and lessons without a teacher never enter the index.
            if (refs_[size_t(pos)].classId >= 0 && !isNobody(name))
                lessonTimes_->operator[](name).insert(timeOf(refs_[size_t(pos)].day, refs_[size_t(pos)].period));
        }
    }
    const auto it = lessonTimes_->constFind(teacher);
    return it != lessonTimes_->constEnd() && it->contains(timeOf(day, period));
}

QString lessonCell(const LessonFields &fields)
{
    if (fields.subject.isEmpty() && fields.teacher.isEmpty() && fields.status.isEmpty())
        return {};
    return fields.subject + QLatin1Char('_') + fields.teacher + QLatin1Char('_') + fields.status;
}

LessonFields lessonFields(const QString &value)
{
    return {names::part(value, 0).toString(), names::part(value, 1).toString(), names::part(value, 2).toString()};
}

} // namespace datastore
