#pragma once
// Every class (grade and class name) of a school gets a small number, so that the
// rules and the timetable read cells without building key texts. A school's rule set
// and its timetables share one registry; numbers never change once given.

#include <QHash>
#include <QString>
#include <deque>

namespace datastore {

struct ClassRef {
    QString grade;
    QString cls;
    int id = -1;
};

class ClassRegistry {
public:
    // The number of a class, made on first use.
    int intern(const QString &grade, const QString &cls);
    // The number of a known class, or -1.
    int find(const QString &grade, const QString &cls) const;
    ClassRef ref(const QString &grade, const QString &cls) { return byId(intern(grade, cls)); }
    const ClassRef &byId(int id) const { return refs_[static_cast<size_t>(id)]; }

private:
    QHash<QString, int> ids_;
    std::deque<ClassRef> refs_;
};

} // namespace datastore
