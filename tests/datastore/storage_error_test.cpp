// A write the system refuses under SQLite (a file-size limit: SQLite calls it a "disk
// I/O error") is said with its reason, as every refused write is, and the same
// session reads and writes again once the cause is gone, without a restart.

#include "datastore/database.h"
#include "platform/write_refusal.h"
#include "support/file_size_limit.h"
#include "support/temp_data_dir.h"

#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString InsertLesson =
    QStringLiteral("insert into 课表 (ID,年级,班级,星期,节数,科目,教师,状态) values (?,?,?,?,?,?,?,?)");

bool insertLessons(platform::SqlConnection &c, int count)
{
    return c.executeForRows(InsertLesson, count, [](int i, QVariantList &row) {
        row << i + 1 << QStringLiteral("高一") << QStringLiteral("%1班").arg(i % 20 + 1) << i % 5 + 1 << i % 8 + 1
            << QStringLiteral("语文") << QStringLiteral("张老师%1").arg(i) << QString(QLatin1String(""));
    });
}

} // namespace

// The run's save (one statement for many rows) and a grid's save (a recordset's rows)
// alike.
TEST(StorageError, AWriteUnderAFileSizeLimitSaysWhyAndTheNextReadWorks)
{
    struct Writer {
        const char *what;
        std::function<bool(platform::SqlConnection &)> write; // false with its text in `error`
    };
    QString error;
    const Writer writers[] = {
        {"the run's save",
         [&](platform::SqlConnection &c) {
             const bool saved = c.beginTransaction() && c.execute(QStringLiteral("delete from 课表"))
                 && insertLessons(c, 3000) && c.commit();
             error = c.lastError();
             if (!saved)
                 c.rollback();
             return saved;
         }},
        {"a grid's save",
         [&](platform::SqlConnection &c) {
             const platform::RecordsetPtr grid = c.query(QStringLiteral("select * from 课表"));
             if (!grid)
                 return false;
             for (int i = 0; i < 3000; ++i) {
                 grid->AddNew();
                 grid->SetField(QStringLiteral("ID"), 100 + i);
                 grid->SetField(QStringLiteral("教师"), QStringLiteral("李老师%1").arg(i));
             }
             const bool saved = grid->UpdateBatch();
             error = grid->LastError();
             return saved;
         }},
    };
    for (const Writer &writer : writers) {
        testsupport::TempDataDir data;
        datastore::Database db(data.file(QStringLiteral("Database.db")));
        ASSERT_TRUE(db.Open());
        platform::SqlConnection &c = db.Connection();
        ASSERT_TRUE(c.beginTransaction() && insertLessons(c, 10) && c.commit()) << c.lastError().toStdString();
        const QString journal = db.Path() + QStringLiteral("-journal");
        {
            // Half the database's size: the journal of the old pages is written whole,
            // the database's later pages are refused, and the journal stays hot.
            testsupport::FileSizeLimit limit(QFileInfo(db.Path()).size() / 2 / 4096 * 4096);
            EXPECT_FALSE(writer.write(c)) << writer.what;
            // While the cause lasts, the journal cannot be played back into the database.
            EXPECT_FALSE(c.query(QStringLiteral("select count(*) from 课表"))) << writer.what;
            EXPECT_TRUE(QFileInfo::exists(journal)) << writer.what;
        }
        const QString said = platform::notSavedMessage(QStringLiteral("课表保存失败,课表仍是上次排课的结果!"), error);
        EXPECT_TRUE(said.contains(QStringLiteral("\n原因：") + platform::refusalReason(platform::WriteRefusal::FileTooLarge)))
            << writer.what << ": " << said.toStdString();

        // The cause is gone: the same connection reads the old rows and writes again.
        const platform::RecordsetPtr rows = c.query(QStringLiteral("select count(*) from 课表"));
        ASSERT_TRUE(rows) << writer.what << ": " << c.lastError().toStdString();
        EXPECT_EQ(rows->Field(0).toInt(), 10) << writer.what;
        EXPECT_FALSE(QFileInfo::exists(journal)) << writer.what << ": the hot journal was rolled back";
        EXPECT_TRUE(c.beginTransaction() && c.execute(QStringLiteral("delete from 课表")) && insertLessons(c, 20)
                    && c.commit())
            << writer.what << ": " << c.lastError().toStdString();
    }
}
