/*
 * Numbers classes from 0 in order of first use: a number is the class's position in refs_, and
 * ids_ leads back to it from the joined key.
 */
#include "class_registry.h"

namespace datastore {

namespace {
QString joinKey(const QString &grade, const QString &cls) { return grade + QLatin1Char('_') + cls; }
} // namespace

int ClassRegistry::intern(const QString &grade, const QString &cls)
{
    const QString key = joinKey(grade, cls);
    auto it = ids_.constFind(key);
    if (it != ids_.constEnd())
        return it.value();
    // Taken before the push, so it equals the new entry's index.
    const int id = static_cast<int>(refs_.size());
    refs_.push_back(datastore::ClassRef{grade, cls, id});
    ids_.insert(key, id);
    return id;
}

int ClassRegistry::find(const QString &grade, const QString &cls) const { return ids_.value(joinKey(grade, cls), -1); }

} // namespace datastore
