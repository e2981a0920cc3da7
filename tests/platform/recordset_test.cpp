/*
 * Runs SqlConnection and Recordset against SQLite files in temporary folders, a new one for each
 * test, so no test sees another's rows. ScratchDb supplies a three-row table and an open
 * connection; the recordset tests query it, move through the rows or edit them. Writes are checked
 * with a fresh query, because the edited recordset's own rows would not prove what reached the
 * database.
 */
#include "platform/sql_connection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace platform;

namespace {

// A scratch database with one table t(id INTEGER, name TEXT, note TEXT).
struct ScratchDb {
    // The order of these members matters: path is built from dir, and conn, declared last, is
    // destroyed before dir removes the folder.
    QTemporaryDir dir;
    QString path = dir.filePath("t.db");
    SqlConnection conn;
    ScratchDb()
    {
        // The file is made with the SQLite API directly because SqlConnection::open refuses a file
        // that does not exist.
        sqlite3 *db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        sqlite3_exec(db, "CREATE TABLE t(id INTEGER, name TEXT, note TEXT);"
                         "INSERT INTO t VALUES (1,'甲','x'),(2,'乙',NULL),(3,'丙','z');",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        EXPECT_TRUE(conn.open(path));
    }
};

} // namespace

TEST(SqlConnection, OpeningNeverCreatesAMissingFile)
{
    QTemporaryDir dir;
    SqlConnection conn;
    EXPECT_FALSE(conn.open(dir.filePath("none.db")));
    EXPECT_FALSE(conn.lastError().isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("none.db")));
    EXPECT_FALSE(conn.isOpen());
}

TEST(SqlConnection, DamagedFileFailsAtOpen)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("bad.db"));
    f.open(QIODevice::WriteOnly);
    // SQLite itself opens such a file without complaint and reports the damage only at the first
    // read, so open has to read something to fail here.
    f.write(QByteArray(4096, 'x'));
    f.close();
    SqlConnection conn;
    EXPECT_FALSE(conn.open(f.fileName()));
}

TEST(Recordset, ReadsWholeResultWithCountFieldsAndNulls)
{
    ScratchDb s;
    RecordsetPtr rs = s.conn.query("SELECT id, name, note FROM t ORDER BY id");
    ASSERT_TRUE(rs);
    s.conn.close(); // the snapshot outlives the connection
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Text(0), "1");
    EXPECT_EQ(rs->Text("NAME"), "甲");
    rs->MoveNext();
    EXPECT_TRUE(rs->Field("note").isNull());
    EXPECT_EQ(rs->Text("note"), "");
    rs->MoveLast();
    EXPECT_EQ(rs->Text(1), "丙");
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    rs->MoveFirst();
    // Stepping back from the first row lands before it, which is what Bof reports.
    rs->MovePrevious();
    EXPECT_TRUE(rs->Bof());

    // With no rows both ends are true at once, so a loop in either direction stops before reading.
    Recordset empty;
    EXPECT_TRUE(empty.Eof());
    EXPECT_TRUE(empty.Bof());
}

TEST(Recordset, ValuesAreBoundNotSpliced)
{
    ScratchDb s;
    // The single quote would end an SQL literal if the text were pasted into the statement; bound,
    // it must be stored whole and match itself in the query.
    const QString tricky = "O'Brien\"; DROP TABLE t; --";
    ASSERT_TRUE(s.conn.execute("INSERT INTO t VALUES (?, ?, ?)", {4, tricky, QString()}));
    RecordsetPtr rs = s.conn.query("SELECT note FROM t WHERE name = ?", {tricky});
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RecordCount(), 1);
    // A null text is bound as an empty text, not as NULL.
    EXPECT_FALSE(rs->Field(0).isNull());
    EXPECT_EQ(rs->Text(0), "");
}

TEST(Recordset, AddAndChangeOneAtATimeOrInOneBatch)
{
    ScratchDb s;
    RecordsetPtr rs = s.conn.query("select * from t order by id");
    ASSERT_TRUE(rs);
    rs->MoveFirst();
    rs->SetField("note", "changed");
    ASSERT_TRUE(rs->Update());
    // Each AddNew makes its new row the current one, so the SetField calls after it fill that row.
    // No Update comes between, which leaves ids 10, 11 and 12 pending together.
    for (int i = 10; i < 13; ++i) {
        rs->AddNew();
        rs->SetField(0, i);
        rs->SetField(1, QString("n%1").arg(i));
    }
    EXPECT_EQ(rs->PendingCount(), 3);
    ASSERT_TRUE(rs->UpdateBatch()) << rs->LastError().toStdString();
    EXPECT_EQ(rs->PendingCount(), 0);

    RecordsetPtr back = s.conn.query("SELECT id, note FROM t ORDER BY id");
    // Three original rows plus three added; sorted by id, the last one, at index 5, is 12.
    ASSERT_EQ(back->RecordCount(), 6);
    EXPECT_EQ(back->TextAt(0, 1), "changed");
    EXPECT_EQ(back->TextAt(5, 0), "12");
}

TEST(Recordset, FailedBatchWritesNothingAndStaysPending)
{
    ScratchDb s;
    ASSERT_TRUE(s.conn.execute("CREATE TRIGGER refuse BEFORE INSERT ON t WHEN NEW.id = 99 "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    RecordsetPtr rs = s.conn.query("SELECT * FROM t");
    // Row 50 is acceptable and comes first, row 99 is refused by the trigger. The count staying at
    // 3 shows that 50 was undone too, and both rows stay pending.
    rs->AddNew();
    rs->SetField(0, 50);
    rs->AddNew();
    rs->SetField(0, 99);
    EXPECT_FALSE(rs->UpdateBatch());
    EXPECT_TRUE(rs->LastError().contains("refused"));
    EXPECT_EQ(rs->PendingCount(), 2);
    EXPECT_EQ(s.conn.query("SELECT count(*) FROM t")->Text(0), "3");
    // A transaction left open here would swallow later writes on this connection.
    EXPECT_FALSE(s.conn.inTransaction());
}

TEST(SqlConnection, OneStatementForManyRowsBindsEachRowAndStopsAtAFailure)
{
    ScratchDb s;
    ASSERT_TRUE(s.conn.execute("CREATE TRIGGER refuse BEFORE INSERT ON t WHEN NEW.id = 13 "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // Rows count from 0, giving ids 10, 11 and 12. The callback only appends, so the list must be
    // empty at the start of each row or the values would outnumber the three placeholders.
    auto rows = [](int row, QVariantList &v) { v << 10 + row << QString("n%1").arg(row) << QString(); };
    ASSERT_TRUE(s.conn.executeForRows("INSERT INTO t VALUES (?,?,?)", 3, rows)) << s.conn.lastError().toStdString();
    RecordsetPtr back = s.conn.query("SELECT id, name, note FROM t WHERE id >= 10 ORDER BY id");
    ASSERT_EQ(back->RecordCount(), 3);
    EXPECT_EQ(back->TextAt(2, 0), "12");
    EXPECT_EQ(back->TextAt(2, 1), "n2");
    EXPECT_FALSE(back->ValueAt(2, 2).isNull()) << "a null text is bound as an empty text";

    // The caller owns this transaction: executeForRows must neither commit nor roll it back when a
    // row fails, so the rollback at the end still has something to end.
    ASSERT_TRUE(s.conn.beginTransaction());
    EXPECT_FALSE(s.conn.executeForRows("INSERT INTO t VALUES (?,?,?)", 5, [](int row, QVariantList &v) {
        // The ids run 20, 13, 6, -1, -8: the first goes in, the trigger refuses the second, and
        // the rest are not tried.
        v << 20 - 7 * row << QString() << QString();
    }));
    EXPECT_TRUE(s.conn.lastError().contains("refused"));
    EXPECT_EQ(s.conn.query("SELECT count(*) FROM t WHERE id = 20")->Text(0), "1") << "rows before it stay";
    EXPECT_EQ(s.conn.query("SELECT count(*) FROM t WHERE id = 6")->Text(0), "0") << "rows after it never run";
    ASSERT_TRUE(s.conn.rollback());
}
