#pragma once
// A school's weekly timetable in memory (the grid model): an insertion-ordered map
// from "年级_班级_星期_节数" to "科目_教师_状态". The key order is the grid order (the
// save numbers 课表 rows by it). Besides the map vocabulary it keeps every key parsed
// into (class, weekday, period), so the engine reads cells without building key
// texts, and the clash cells its latest check found. A free cell is "".

#include "class_registry.h"
#include "platform/ordered_dict.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace datastore {

class Timetable {
public:
    // A timetable with a registry of its own, or sharing the given one (a school's
    // rule set and its timetables use one registry).
    explicit Timetable(std::shared_ptr<ClassRegistry> classes = std::make_shared<ClassRegistry>());

    ClassRegistry &classes() const { return *classes_; }
    const std::shared_ptr<ClassRegistry> &sharedClasses() const { return classes_; }

    struct CellRef {
        int classId = -1; // -1 for a key that is not grade_class_weekday_period
        int day = 0;
        int period = 0;
    };
    using const_iterator = platform::OrderedDict<>::const_iterator;

    // The map vocabulary of the rule maps.
    bool Exists(const QString &key) const { return map_.Exists(key); }
    QString Item(const QString &key) const { return map_.Item(key); }
    void SetItem(const QString &key, const QString &value);
    void Add(const QString &key, const QString &value); // throws on a duplicate key
    void RemoveAll();
    int Count() const { return map_.Count(); }
    bool isEmpty() const { return map_.isEmpty(); }
    QStringList Keys() const { return map_.Keys(); }
    QStringList Items() const { return map_.Items(); }
    const QString &KeyAt(int index) const { return map_.KeyAt(index); }
    const QString &ItemAt(int index) const { return map_.ItemAt(index); }
    void SetItemAt(int index, const QString &value)
    {
        map_.SetItemAt(index, value);
        lessonTimes_.reset();
    }
    int IndexOf(const QString &key) const { return map_.IndexOf(key); }
    const_iterator begin() const { return map_.begin(); }
    const_iterator end() const { return map_.end(); }

    // Parsed key of a position.
    const CellRef &RefAt(int index) const { return refs_[static_cast<size_t>(index)]; }
    // Position of a cell, or -1 when the grid does not hold it.
    int Find(int classId, int day, int period) const;
    // The value of a cell, or nullptr when the grid does not hold it.
    const QString *Cell(int classId, int day, int period) const
    {
        const int pos = Find(classId, day, period);
        return pos < 0 ? nullptr : &map_.ItemAt(pos);
    }
    // Sets a cell's value, adding the key at the end when it is missing.
    void SetCell(const ClassRef &cls, int day, int period, const QString &value);
    // Exchanges the values of two cells of a class; nothing when either is missing.
    void SwapCells(int classId, int day1, int period1, int day2, int period2);

    static QString makeKey(const QString &grade, const QString &cls, int day, int period);

    // Whether the teacher holds a lesson at that time in any class, however it was
    // entered: a teacher typed in by hand has no 教师课程 row for the class. The index
    // behind it is built on the first call after a change, which suits readers that
    // change the week seldom (the windows), not the scheduling run.
    bool TeacherHasLesson(const QString &teacher, int day, int period) const;

    // Cells in which a teacher teaches two classes at once or breaks an exclusion, as
    // the latest check found them: grid key → cell value.
    platform::OrderedDict<> &Clashes() { return clashes_; }
    const platform::OrderedDict<> &Clashes() const { return clashes_; }

private:
    void indexKey(const QString &key, int pos);

    static constexpr int kDays = 8;
    static constexpr int kPeriods = 16;
    platform::OrderedDict<> map_;
    std::vector<CellRef> refs_;
    std::vector<std::vector<int>> dense_; // per class: day * kPeriods + period → position
    QHash<quint64, int> sparse_;          // cells outside the dense range
    std::shared_ptr<ClassRegistry> classes_;
    platform::OrderedDict<> clashes_;
    // teacher → times (day << 16 | period) of their lessons; empty until asked for.
    mutable std::optional<QHash<QString, QSet<quint32>>> lessonTimes_;
};

inline bool isFreeCell(const QString &value) { return value.isEmpty(); }

// The fields of a cell's value "科目_教师_状态", read and written only here: a free
// cell has none. Names never hold "_" (every path that stores one refuses it).
struct LessonFields {
    QString subject, teacher, status;
    bool operator==(const LessonFields &) const = default;
};
// "" when all three are empty (a free cell).
QString lessonCell(const LessonFields &fields);
LessonFields lessonFields(const QString &value);

// Whether a lesson's 教师 names nobody: empty or only blanks, as a lesson typed in
// without a teacher (自习) has it. Nobody never clashes and is never busy.
inline bool isNobody(QStringView teacher) { return teacher.trimmed().isEmpty(); }

// Whether two lessons' 教师 are one person: the same name, naming somebody.
inline bool sameTeacher(QStringView a, QStringView b) { return a == b && !isNobody(a); }

} // namespace datastore
