#include "datastore/database.h"
#include "platform/dialogs.h"
#include "support/temp_data_dir.h"

#include <QFile>
#include <gtest/gtest.h>

using Module1::ConnectionState;
using platform::MsgIcon;

class DatabaseTest : public ::testing::Test {
protected:
    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
};

TEST_F(DatabaseTest, QueryOpensAClosedConnectionSilently)
{
    EXPECT_EQ(Module1::State(), ConnectionState::NoObject);
    ASSERT_TRUE(Module1::OpenRecordset("SELECT * FROM 课表"));
    EXPECT_EQ(Module1::State(), ConnectionState::Open);
    Module1::CloseDatabase();
    EXPECT_EQ(Module1::State(), ConnectionState::NoObject);
    EXPECT_TRUE(Module1::ExecuteSql("DELETE FROM 课表"));
    auto rs = Module1::OpenRecordset("SELECT count(*) FROM 课表");
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Text(0), "0");
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(DatabaseTest, CloseOfNeverOpenedAndDoubleOpen)
{
    Module1::CloseDatabase();
    EXPECT_EQ(Module1::State(), ConnectionState::NoObject);
    platform::SqlConnection *first = Module1::OpenDatabase();
    ASSERT_TRUE(first);
    const QString firstName = first->connectionName();
    platform::SqlConnection *second = Module1::OpenDatabase();
    ASSERT_TRUE(second);
    EXPECT_NE(second->connectionName(), firstName);
    EXPECT_EQ(Module1::State(), ConnectionState::Open);
    EXPECT_TRUE(dialogs.asked().empty());
}

// A window's close cannot know who else uses the connection: inside a transaction or
// while the database is held it waits, and happens when that ends.
TEST_F(DatabaseTest, RequestedCloseWaitsForTransactionAndHold)
{
    datastore::Database &db = Module1::SharedDatabase();
    ASSERT_TRUE(db.BeginTrans());
    ASSERT_TRUE(db.ExecuteSql("DELETE FROM 课表"));
    EXPECT_FALSE(Module1::CloseDatabase());
    EXPECT_TRUE(Module1::OpenDatabase()); // another window's open keeps the transaction
    EXPECT_FALSE(Module1::CloseDatabase());
    EXPECT_EQ(Module1::State(), ConnectionState::Open);
    ASSERT_TRUE(db.CommitTrans());
    EXPECT_EQ(Module1::State(), ConnectionState::NoObject);

    {
        const datastore::Database::Hold hold(db);
        ASSERT_TRUE(Module1::OpenRecordset("SELECT * FROM 课表"));
        EXPECT_FALSE(Module1::CloseDatabase());
        EXPECT_EQ(Module1::State(), ConnectionState::Open);
    }
    EXPECT_EQ(Module1::State(), ConnectionState::NoObject);
    // Outside both a close is at once.
    ASSERT_TRUE(Module1::OpenDatabase());
    EXPECT_TRUE(Module1::CloseDatabase());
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
