#pragma once
// Shared steps of the rule loaders: a failure ends the loader with one message box
// that shows the error description alone.

#include "datastore/catalogue/known_names.h"
#include "platform/ordered_dict.h"
#include "platform/recordset.h"

#include <QString>
#include <QStringList>
#include <exception>
#include <optional>

namespace datastore {
class Database;
}

namespace ruleload {

struct Failure {
    QString description;
};

void report(const QString &description, const QStringList &details = {});

// One loading of rules from a database: runs the loader bodies and counts the
// failures it showed, so that a caller that must not go on after one can tell.
class Loader {
public:
    explicit Loader(datastore::Database &db) : db_(db) {}

    datastore::Database &database() const { return db_; }
    // Runs a query; throws Failure when it gives nothing. The database has shown its
    // own message then, so the failure shows none, and the loader bodies that follow
    // are skipped: a database that cannot be read gives one message, not one a table.
    platform::RecordsetPtr query(const QString &sql, const QVariantList &values = {}) const;
    // The school's names, read once for every table loaded through this loader; throws
    // Failure as query() does.
    const catalogue::KnownNames &knownNames() const
    {
        if (!known_)
            known_ = catalogue::KnownNames::fromRows(*query(catalogue::KnownNames::query()));
        return *known_;
    }
    int failures() const { return failures_; }

    // Runs a loader body and shows its failure, if any. Nothing thrown leaves it: a
    // fault the body did not foresee is shown like any other failure.
    template <typename F>
    void run(F body)
    {
        if (unreadable_)
            return;
        try {
            body();
        } catch (const Failure &f) {
            fail(f.description);
        } catch (const std::exception &e) {
            fail(QStringLiteral("读取排课数据时出错：") + QString::fromUtf8(e.what()));
        }
    }

private:
    void fail(const QString &description)
    {
        ++failures_;
        if (!description.isEmpty())
            report(description);
    }

    datastore::Database &db_;
    int failures_ = 0;
    mutable bool unreadable_ = false;
    mutable std::optional<catalogue::KnownNames> known_;
};

// Adds a key that must be new; on a duplicate throws Failure with the description
// `duplicate` gives (which names the table and the key and says what to do).
template <typename Describe>
void addNew(platform::OrderedDict<> &map, const QString &key, const QString &value, Describe duplicate)
{
    if (map.Exists(key))
        throw Failure{duplicate()};
    map.Add(key, value);
}

// The description of two rows where one is allowed: "<table>表中<what>有两行……".
QString twoRows(const QString &table, const QString &what);

QString joined(std::initializer_list<QString> parts);

// Every class's weekly count of each subject of its grade (科目课时 for each class of
// 教师课程): grade, class, subject, count, doubles, main mark, one row each. The classes
// are read once each, not once per teaching row, so the grouping stays small.
inline const QString kWeeklyCountsOfClasses = QStringLiteral(
    "SELECT a.年级,b.班级,a.科目,a.课时,a.连堂课,a.主副课 "
    "from 科目课时 as a,(select distinct 年级,班级 from 教师课程) as b where a.年级=b.年级 "
    "group by a.年级,b.班级,a.科目,a.课时,a.连堂课,a.主副课");

} // namespace ruleload
