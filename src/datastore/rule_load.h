#pragma once
// Shared steps of the rule loaders: a failure ends the loader with one message box
// that shows the error description alone.

#include "platform/ordered_dict.h"
#include "platform/recordset.h"

#include <QString>

namespace ruleload {

struct Failure {
    QString description;
};

// Runs a query; throws Failure when it gives nothing (the data store has already
// shown its own message).
platform::RecordsetPtr query(const QString &sql, const QVariantList &values = {});

// Adds a key that must be new; throws Failure on a duplicate.
void addNew(platform::OrderedDict<> &map, const QString &key, const QString &value);

void report(const QString &description);

// Runs a loader body and shows its failure, if any.
template <typename F>
void run(F body)
{
    try {
        body();
    } catch (const Failure &f) {
        report(f.description);
    }
}

QString joined(std::initializer_list<QString> parts);

} // namespace ruleload
