#include "datastore/database.h"
#include "platform/dialogs.h"
#include "support/temp_data_dir.h"
#include "session/school.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using Module1::ConnectionState;
using platform::MsgIcon;

class DatabaseTest : public ::testing::Test {
protected:
    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
};

// Whoever uses the database gets it open, however it was left: the owner's close is
// undone by the next use of any kind, silently.
TEST_F(DatabaseTest, EveryUseOpensAClosedConnectionSilently)
{
    using Use = std::function<bool()>;
    const std::pair<const char *, Use> uses[] = {
        {"a query", [] { return Module1::OpenRecordset("SELECT * FROM 课表") != nullptr; }},
        {"a statement", [] { return Module1::ExecuteSql("DELETE FROM 课表"); }},
        {"the connection itself", [] { return Module1::DbConnection().query("SELECT count(*) FROM 课表") != nullptr; }},
        {"a transaction", [] { return Module1::BeginTrans() && Module1::DbConnection().execute("DELETE FROM 课表")
                                      && Module1::CommitTrans(); }},
    };
    for (const auto &[what, use] : uses) {
        SCOPED_TRACE(what);
        EXPECT_TRUE(session::school().closeDatabase());
        EXPECT_NE(Module1::State(), ConnectionState::Open);
        EXPECT_TRUE(use());
        EXPECT_EQ(Module1::State(), ConnectionState::Open);
    }
    EXPECT_TRUE(dialogs.asked().empty());
}

// An open never replaces an open connection: what another user holds on it (a
// transaction, a recordset to write back) stays good.
TEST_F(DatabaseTest, AnOpenKeepsTheOpenConnection)
{
    platform::SqlConnection *first = Module1::OpenDatabase();
    ASSERT_TRUE(first);
    const QString firstName = first->connectionName();
    ASSERT_TRUE(Module1::BeginTrans());
    platform::SqlConnection *second = Module1::OpenDatabase();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->connectionName(), firstName);
    EXPECT_TRUE(Module1::DbConnection().inTransaction());
    ASSERT_TRUE(Module1::RollbackTrans());
    EXPECT_EQ(Module1::DbConnection().connectionName(), firstName);
    EXPECT_TRUE(dialogs.asked().empty());
}

// A missing file is named wherever the connection is used, not only by the open.
TEST_F(DatabaseTest, AMissingFileIsNamedByEveryUse)
{
    EXPECT_TRUE(session::school().closeDatabase());
    ASSERT_TRUE(QFile::remove(Module1::DatabasePath()));
    platform::SqlConnection &db = Module1::DbConnection();
    EXPECT_FALSE(db.isOpen());
    EXPECT_FALSE(db.query("SELECT * FROM 课表"));
    EXPECT_TRUE(db.lastError().contains("Database.db")) << db.lastError().toStdString();
    EXPECT_FALSE(QFile::exists(Module1::DatabasePath())) << "never created";
}

// The owner's close cannot know who else uses the connection: inside a transaction or
// while the database is held it waits, and happens when that ends.
TEST_F(DatabaseTest, TheOwnersCloseWaitsForTransactionAndHold)
{
    datastore::Database &db = Module1::SharedDatabase();
    ASSERT_TRUE(db.BeginTrans());
    ASSERT_TRUE(db.ExecuteSql("DELETE FROM 课表"));
    EXPECT_FALSE(session::school().closeDatabase());
    EXPECT_TRUE(Module1::OpenDatabase()); // another user's open keeps the transaction
    EXPECT_FALSE(session::school().closeDatabase());
    EXPECT_EQ(Module1::State(), ConnectionState::Open);
    ASSERT_TRUE(db.CommitTrans());
    EXPECT_EQ(Module1::State(), ConnectionState::NoObject);

    {
        const datastore::Database::Hold hold(db);
        ASSERT_TRUE(Module1::OpenRecordset("SELECT * FROM 课表"));
        EXPECT_FALSE(session::school().closeDatabase());
        EXPECT_EQ(Module1::State(), ConnectionState::Open);
    }
    EXPECT_EQ(Module1::State(), ConnectionState::NoObject);
    // Outside both a close is at once.
    ASSERT_TRUE(Module1::OpenDatabase());
    EXPECT_TRUE(session::school().closeDatabase());
    EXPECT_EQ(Module1::State(), ConnectionState::NoObject);
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(DatabaseTest, SyntaxErrorShowsErrorBoxAndAnswersFalse)
{
    EXPECT_FALSE(Module1::ExecuteSql("DELET FROM 课表"));
    EXPECT_FALSE(Module1::OpenRecordset("SELECT nope FROM 课表"));
    ASSERT_EQ(dialogs.asked().size(), 2u);
    for (const auto &q : dialogs.asked()) {
        EXPECT_TRUE(q.text.startsWith("Error:")) << q.text.toStdString();
        EXPECT_GT(q.text.size(), 6);
        EXPECT_EQ(q.title, "出错啦!");
        EXPECT_EQ(q.icon, MsgIcon::Exclamation);
    }
    // The connection stays usable after a failed statement.
    EXPECT_TRUE(Module1::OpenRecordset("SELECT * FROM 课表"));
}

TEST_F(DatabaseTest, MissingFileGivesOneErrorBoxAndCreatesNothing)
{
    ASSERT_TRUE(QFile::remove(data.file("Database.db")));
    EXPECT_FALSE(Module1::OpenDatabase());
    EXPECT_TRUE(dialogs.asked().empty()); // the open's own error is silent
    EXPECT_FALSE(Module1::OpenRecordset("SELECT * FROM 课表"));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith("Error:"));
    EXPECT_FALSE(dialogs.messages()[0].contains("Connect Database.db Error"));
    EXPECT_FALSE(QFile::exists(data.file("Database.db")));
}

TEST_F(DatabaseTest, SingleQuoteRoundTripsThroughBoundValues)
{
    const QString name = "O'Neil 老师";
    ASSERT_TRUE(Module1::ExecuteSql("INSERT INTO 教师课程 VALUES (?,?,?,?,?)", {1, "高一", "1班", "语文", name}));
    auto rs = Module1::OpenRecordset("SELECT 教师 FROM 教师课程 WHERE 教师 = ?", {name});
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Text(0), name);
}

TEST_F(DatabaseTest, TransactionRollsBack)
{
    ASSERT_TRUE(Module1::BeginTrans());
    ASSERT_TRUE(Module1::ExecuteSql("INSERT INTO 学校设置 VALUES (1, '2026秋', '一中')"));
    ASSERT_TRUE(Module1::RollbackTrans());
    EXPECT_EQ(Module1::OpenRecordset("SELECT count(*) FROM 学校设置")->Text(0), "0");
}
