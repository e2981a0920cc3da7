/*
 * Uses the main.db connection through queries, statements and transactions, and checks that
 * failures are silent. Scripted dialogs record any message box, so an empty list proves that none
 * was shown. Errors are seen instead in a null recordset or in the connection's last error.
 */
#include "datastore/main_db.h"
#include "platform/dialogs.h"
#include "support/temp_data_dir.h"
#include "session/school.h"

#include <QFile>
#include <gtest/gtest.h>

// The connection is handed out open however it was left: after the owner's close the
// next use opens it again, and a failing query says nothing.
TEST(MainDb, FailsSilentlyAndOpensOnEveryUse)
{
    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;

    EXPECT_FALSE(连监考::GetRecordset("SELECT nope FROM 考试科目"));
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_TRUE(连监考::MainDbConnection().isOpen());
    // The quote is bound as a value, so it cannot end the SQL text. No match still gives a
    // recordset, with zero rows; null is kept for failure.
    auto rs = 连监考::GetRecordset("SELECT * FROM 考试科目 WHERE 考试科目 = ?", {"期中'考试"});
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->RecordCount(), 0);

    EXPECT_TRUE(session::school().closeMainDb());
    // The file is still on disk, as the next insert shows, so this answers for the connection and
    // not for the file.
    EXPECT_FALSE(连监考::MainDbExists());
    EXPECT_TRUE(连监考::MainDbConnection().execute("INSERT INTO 监考设置 VALUES (1, '01', 2, 'A楼101')"));
    // Inside a transaction the owner's close waits.
    ASSERT_TRUE(连监考::MainDbConnection().beginTransaction());
    EXPECT_FALSE(session::school().closeMainDb());
    ASSERT_TRUE(连监考::MainDbConnection().commit());
    EXPECT_TRUE(session::school().closeMainDb());
}

TEST(MainDb, MissingFileGivesNothingAndNoBox)
{
    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
    QFile::remove(data.file("main.db"));
    // A connection is handed out even when it cannot open, so callers can ask it for the error.
    EXPECT_FALSE(连监考::MainDbConnection().isOpen());
    EXPECT_TRUE(连监考::MainDbConnection().lastError().contains("main.db"));
    EXPECT_FALSE(连监考::GetRecordset("SELECT * FROM 考试科目"));
    EXPECT_TRUE(dialogs.asked().empty());
    // SQLite can create a missing file when it opens one; here none may appear, or an empty
    // database would hide the loss.
    EXPECT_FALSE(QFile::exists(data.file("main.db")));
}

TEST(MainDb, TextColumnsKeepLeadingZeros)
{
    testsupport::TempDataDir data;
    ASSERT_TRUE(连监考::MainDbConnection().execute(
        "INSERT INTO 监考设置 VALUES (?,?,?,?)", {1, "01", 2, "A楼101"}));
    auto rs = 连监考::GetRecordset("SELECT 编号, 试室, 监考人数 FROM 监考设置");
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Text(0), "1");
    // A column with integer affinity would have turned "01" into 1, so the room must be stored as
    // text.
    EXPECT_EQ(rs->Text(1), "01");
    EXPECT_EQ(rs->Text(2), "2");
}
