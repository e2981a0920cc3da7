/*
 * Drives the backup window through its buttons and boxes, then checks the copies, the stored
 * settings, the live databases and the words shown to the user. Dialogs are scripted: a path or
 * answer is queued before the click that uses it, and what was asked is read back afterwards. One
 * backup copies both Database.db and main.db, but a restore replaces just one of them. The failure
 * tests therefore look at the files and settings as well as the message, since a refusal must
 * leave both as they were.
 */
#include "controls/image_button.h"
#include "datastore/database.h"
#include "datastore/ini.h"
#include "datastore/main_db.h"
#include "shell/backup/backup_window.h"
#include "shell_window_fixture.h"
#include "support/file_size_limit.h"
#include "support/database_rows.h"
#include "session/school.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>

using platform::MsgAnswer;
using platform::MsgIcon;
using Kind = platform::ScriptedDialogs::Kind;

namespace {

// Each test starts with one school row, so a restore has a name to bring back and schoolRows()
// starts at 1.
class BackupWindowTest : public ShellWindowTest {
protected:
    void SetUp() override
    {
        ShellWindowTest::SetUp();
        ASSERT_TRUE(Module1::ExecuteSql(QStringLiteral("insert into 学校设置 values (1, '上学期', '第一中学')")));
    }
    // The caller owns the window, which is destroyed when the pointer goes out of scope; one test
    // relies on this to finish with a window before opening the next.
    std::unique_ptr<D9备份恢复> open()
    {
        auto w = std::make_unique<D9备份恢复>();
        w->show();
        return w;
    }
    // Raw content, for showing that a file was not touched at all. Where two databases only need
    // to hold the same data, the tests compare databaseRows() instead.
    static QByteArray bytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString live() const { return data.file(QStringLiteral("Database.db")); }
    // Returns -1 when the query fails, so a broken connection isn't mistaken for an empty table,
    // which gives 0.
    static int schoolRows()
    {
        auto rs = Module1::OpenRecordset(QStringLiteral("select count(*) from 学校设置"));
        return rs ? rs->Text(0).toInt() : -1;
    }

    // The backup target, kept apart from the data folder so that listing it shows just what a
    // backup wrote. gtest builds the fixture anew for each test, so it starts empty.
    QTemporaryDir folder;
};

} // namespace

TEST_F(BackupWindowTest, LoadShowsSettingsAndCancelledPickerCopiesNothing)
{
    settings::setAppVer(QStringLiteral("BackUpCycle"), QStringLiteral("7"));
    settings::setAppVer(QStringLiteral("BackUpDate"), QStringLiteral("2024/03/05"));
    auto w = open();
    EXPECT_EQ(w->Text1->text(), QString());
    EXPECT_EQ(w->Text2->text(), QStringLiteral("7"));
    EXPECT_EQ(w->lblLabel6->text(), QStringLiteral("2024/03/05"));

    click(w->Command2); // no folder: the picker opens and is cancelled
    // Exactly one dialog: cancelling the picker is not reported as an error. The date and path
    // below keep the values they had before the click.
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].kind, Kind::PickFolder);
    EXPECT_EQ(dialogs.asked()[0].text, QStringLiteral("选择备份保存目录..."));
    EXPECT_EQ(settings::appVer(QStringLiteral("BackUpDate")), QStringLiteral("2024/03/05"));
    EXPECT_EQ(settings::appVer(QStringLiteral("BackUpPath")), QString());
}

TEST_F(BackupWindowTest, BackupThenRestoreBringsBackTheCopy)
{
    auto w = open();
    // The folder box is empty, so the click opens the picker, which takes this path.
    dialogs.queueText(folder.path());
    click(w->Command2);
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString copy = folder.filePath(QStringLiteral("Database_") + today + QStringLiteral(".db"));
    EXPECT_EQ(testsupport::databaseRows(copy), testsupport::databaseRows(live()));
    EXPECT_EQ(testsupport::databaseRows(folder.filePath(QStringLiteral("main_") + today + QStringLiteral(".db"))),
              testsupport::databaseRows(data.file(QStringLiteral("main.db"))));
    EXPECT_EQ(settings::appVer(QStringLiteral("BackUpPath")), folder.path());
    // The setting holds the day with slashes, the file names above with dashes.
    EXPECT_EQ(settings::appVer(QStringLiteral("BackUpDate")), QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
    EXPECT_EQ(w->lblLabel6->text(), settings::appVer(QStringLiteral("BackUpDate")));
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("备份数据库完成!"));
    EXPECT_EQ(dialogs.asked().back().title, QStringLiteral("岚序排课"));

    // The SQL bypasses the windows, so the main window's label is set by hand to match. Both now
    // differ from the copy, and a restore has to bring both back.
    ASSERT_TRUE(Module1::ExecuteSql(QStringLiteral("update 学校设置 set 单位 = '第二中学'")));
    mainWindow->findChild<QLabel *>(QStringLiteral("Label12"))->setText(QStringLiteral("第二中学"));
    // The bytes show that the refused restores below touch nothing; the rows identify the file set
    // aside by the one that succeeds.
    const QByteArray changed = bytes(live());
    const QString changedRows = testsupport::databaseRows(live());
    dialogs.clear();
    dialogs.queueText(copy);
    // Answering No to the question must leave the live file byte for byte as it was.
    dialogs.queueAnswer(MsgAnswer::No);
    click(w->cmdCommand3);
    EXPECT_EQ(bytes(live()), changed);

    // While a scheduling run holds the database, its file is not replaced.
    {
        // The hold lasts until the end of this block. It has to be gone before the next restore,
        // which would otherwise be refused as well.
        const datastore::Database::Hold run(Module1::SharedDatabase());
        dialogs.clear();
        dialogs.queueText(copy);
        // Yes is queued here, so the unchanged file is due to the hold and not to a declined
        // question.
        dialogs.queueAnswer(MsgAnswer::Yes);
        click(w->cmdCommand3);
        ASSERT_FALSE(dialogs.messages().isEmpty());
        EXPECT_TRUE(dialogs.messages().last().contains(QStringLiteral("排课正在进行")))
            << dialogs.messages().last().toStdString();
        EXPECT_EQ(bytes(live()), changed);
    }

    dialogs.clear();
    dialogs.queueText(copy);
    dialogs.queueAnswer(MsgAnswer::Yes);
    click(w->cmdCommand3);
    // The file picker, the question and the closing message, in that order.
    ASSERT_EQ(dialogs.asked().size(), 3u) << dialogs.messages().join("|").toStdString();
    EXPECT_EQ(dialogs.asked()[0].kind, Kind::OpenFile);
    EXPECT_EQ(dialogs.asked()[1].text, QStringLiteral("你确定要把备份的排课数据(%1)覆盖当前的排课数据吗?\n成绩/监考数据不变。")
                                           .arg(QFileInfo(copy).fileName()));
    EXPECT_EQ(dialogs.asked()[1].title, QStringLiteral("数据恢复"));
    EXPECT_EQ(dialogs.asked()[1].icon, MsgIcon::Question);
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("恢复排课数据完成!\n成绩/监考数据未改动。"));
    EXPECT_EQ(bytes(live()), bytes(copy));
    // The connection is a fresh one on the restored file, and the main window shows its school.
    EXPECT_EQ(Module1::State(), Module1::ConnectionState::Open);
    EXPECT_EQ(mainLabel("Label12"), QStringLiteral("第一中学"));
    // The file it replaced stays beside it.
    const QStringList kept = QDir(data.path()).entryList({QStringLiteral("Database_恢复前_*.db")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    // The file set aside holds the data from just before the restore, with the second school name,
    // so a restore made by mistake can be undone.
    EXPECT_EQ(testsupport::databaseRows(data.file(kept[0])), changedRows);
}

// A school backed up before it had a name comes back without one: the status line
// does not keep the name saved since.
TEST_F(BackupWindowTest, RestoredSchoolWithoutANameEmptiesTheStatusLine)
{
    // Removes the row from SetUp, so the copy made next has no school at all and the restore must
    // end with a count of 0.
    ASSERT_TRUE(Module1::ExecuteSql(QStringLiteral("delete from 学校设置")));
    auto w = open();
    dialogs.queueText(folder.path());
    click(w->Command2);
    const QString copy = folder.filePath(QStringLiteral("Database_%1.db").arg(QDate::currentDate().toString(Qt::ISODate)));
    ASSERT_TRUE(QFile::exists(copy));
    ASSERT_TRUE(Module1::ExecuteSql(QStringLiteral("insert into 学校设置 values (1, '上学期', '某校')")));
    // Puts a name on the main window that the restore has to clear; without it an empty label at
    // the end would prove nothing.
    mainWindow->findChild<QLabel *>(QStringLiteral("Label12"))->setText(QStringLiteral("某校"));

    dialogs.clear();
    dialogs.queueText(copy);
    dialogs.queueAnswer(MsgAnswer::Yes);
    click(w->cmdCommand3);
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("恢复排课数据完成!\n成绩/监考数据未改动。"));
    EXPECT_EQ(schoolRows(), 0);
    EXPECT_EQ(mainLabel("Label12"), QString());
}

// A copy of main.db restores main.db, checked and kept aside like Database.db: the
// invigilation and score tables come back, the timetable database stays as it is.
TEST_F(BackupWindowTest, RestoredMainDbBringsBackInvigilationAndScores)
{
    // The backup closes and releases the connection: fetched anew each time.
    auto mainDb = []() -> platform::SqlConnection & { return 连监考::MainDbConnection(); };
    // One row in each of two tables, so that the losses below can be of two kinds.
    ASSERT_TRUE(mainDb().execute(QStringLiteral("insert into 监考设置 values (1, '第1试室', 2, '一楼')")));
    ASSERT_TRUE(mainDb().execute(QStringLiteral("insert into 成绩表 (编号, 班别, 座号, 姓名, 语文, 考试名称) "
                                                "values (1, 1, 1, '张三', 96, '期中')")));
    auto w = open();
    dialogs.queueText(folder.path());
    click(w->Command2);
    const QString copy = folder.filePath(QStringLiteral("main_%1.db").arg(QDate::currentDate().toString(Qt::ISODate)));
    ASSERT_TRUE(QFile::exists(copy));

    // Lost since, while a window holds main.db open.
    ASSERT_TRUE(mainDb().execute(QStringLiteral("delete from 监考设置")));
    // One table is only emptied, the other is dropped. The restore must therefore bring back the
    // table itself as well as its rows.
    ASSERT_TRUE(mainDb().execute(QStringLiteral("drop table 成绩表")));
    const QByteArray timetable = bytes(live());

    dialogs.clear();
    dialogs.queueText(copy);
    dialogs.queueAnswer(MsgAnswer::Yes);
    click(w->cmdCommand3);
    // messages() leaves out the file picker, which asked() counts, so a full restore shows two
    // entries here.
    EXPECT_EQ(dialogs.messages(),
              QStringList({QStringLiteral("你确定要把备份的成绩/监考数据(%1)覆盖当前的成绩/监考数据吗?\n排课数据不变。")
                               .arg(QFileInfo(copy).fileName()),
                           QStringLiteral("恢复成绩/监考数据完成!\n排课数据未改动。")}));
    // Read through the ordinary access functions, which shows that main.db can be used again after
    // its file was replaced.
    auto room = 连监考::GetRecordset(QStringLiteral("select 试室 from 监考设置"));
    ASSERT_TRUE(room);
    ASSERT_EQ(room->RecordCount(), 1);
    EXPECT_EQ(room->TextAt(0, 0), QStringLiteral("第1试室"));
    auto score = 连监考::GetRecordset(QStringLiteral("select 姓名, 语文 from 成绩表"));
    ASSERT_TRUE(score);
    ASSERT_EQ(score->RecordCount(), 1);
    EXPECT_EQ(score->TextAt(0, 0), QStringLiteral("张三"));
    EXPECT_EQ(bytes(live()), timetable);
    EXPECT_EQ(QDir(data.path()).entryList({QStringLiteral("main_恢复前_*.db")}, QDir::Files).size(), 1);

    // A copy of the other database is refused for main.db, which stays as it was.
    const QByteArray restored = bytes(连监考::MainDbPath());
    // The name has the form of a main.db backup but the content is the timetable database. The
    // name alone would let it through; the refusal comes from the table it lacks, which the
    // message names.
    const QString wrong = folder.filePath(QStringLiteral("main_2026-01-01.db"));
    ASSERT_TRUE(QFile::copy(live(), wrong));
    dialogs.clear();
    dialogs.queueText(wrong);
    dialogs.queueAnswer(MsgAnswer::Yes);
    click(w->cmdCommand3);
    EXPECT_EQ(dialogs.asked().back().title, QStringLiteral("出错啦"));
    EXPECT_TRUE(dialogs.messages().last().contains(QStringLiteral("表 成绩表"))) << dialogs.messages().last().toStdString();
    // main.db is closed first, so the bytes are compared with no connection open on the file.
    session::school().closeMainDb();
    EXPECT_EQ(bytes(连监考::MainDbPath()), restored);
}

TEST_F(BackupWindowTest, RefusedRestoresAndFailedBackupsNameTheReasonAndChangeNothing)
{
    auto w = open();
    const QByteArray before = bytes(live());
    // The name follows the backup pattern, so the refusal has to come from the content.
    const QString notDatabase = folder.filePath(QStringLiteral("Database_2026-12-01.db"));
    {
        QFile f(notDatabase);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("schedule notes, not a database\n");
    }
    // With backup set the row clicks the backup button; otherwise it tries a restore with the
    // picked file.
    struct Case { QString folder; bool backup; QString picked; const char *reason; };
    // A backup into a folder that doesn't exist, a restore with no folder chosen, and a restore
    // from a text file with a backup's name.
    for (const Case &c : {Case{folder.filePath(QStringLiteral("missing")), true, {}, "备份目录不存在"},
                          Case{QString(), false, {}, "请先选择数据备份目录"},
                          Case{folder.path(), false, notDatabase, "不是数据库文件"}}) {
        dialogs.clear();
        w->Text1->setText(c.folder);
        if (c.backup) {
            click(w->Command2);
        } else {
            dialogs.queueText(c.picked);
            dialogs.queueAnswer(MsgAnswer::Yes);
            click(w->cmdCommand3);
        }
        ASSERT_FALSE(dialogs.asked().empty());
        const auto &said = dialogs.asked().back();
        EXPECT_EQ(said.title, QStringLiteral("出错啦")) << c.reason;
        EXPECT_EQ(said.icon, MsgIcon::Exclamation);
        EXPECT_TRUE(said.text.contains(QString::fromUtf8(c.reason))) << said.text.toStdString();
        // Tells something only for the text file row, where the message must name the file; a
        // string always contains the empty one.
        EXPECT_TRUE(said.text.contains(c.picked)) << said.text.toStdString();
    }
    // No date was set in this test, so an empty value means that none of the refused actions
    // recorded one.
    EXPECT_EQ(settings::appVer(QStringLiteral("BackUpDate")), QString());
    EXPECT_EQ(bytes(live()), before);
    EXPECT_EQ(schoolRows(), 1);
}

// A backup folder where no file can be made: "没有备份。" and why in Chinese, the
// file library's text only after it, and no backup date kept. Settings that
// Config.ini cannot keep are said with the finished backup, not lost without a word.
TEST_F(BackupWindowTest, ARefusedBackupOrSettingsWriteSaysWhatWasNotSavedAndWhy)
{
    const QString readOnly = testsupport::unwritableFolder();
    if (readOnly.isEmpty())
        GTEST_SKIP() << "no folder here refuses new files";
    auto w = open();
    w->Text1->setText(readOnly);
    click(w->Command2);
    ASSERT_FALSE(dialogs.asked().empty());
    QString said = dialogs.asked().back().text;
    EXPECT_TRUE(said.startsWith(QStringLiteral("没有备份。\n原因：文件夹或磁盘是只读的"))) << said.toStdString();
    // The failure is told in a single message, with the reason and the details together.
    EXPECT_EQ(dialogs.messages().size(), 1) << dialogs.messages().join("|").toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("详细信息："))) << said.toStdString();
    EXPECT_EQ(settings::appVer(QStringLiteral("BackUpDate")), QString());
    EXPECT_FALSE(dialogs.messages().contains(QStringLiteral("备份数据库完成!")));

    // Config.ini now leads into that folder: the backup is made, the settings are not.
    const QString config = settings::configPath();
    // The old file has to go first, because QFile::link does not overwrite an existing name. The
    // link then points to a file that doesn't exist in a folder that refuses new ones, so saving
    // the settings fails while the backup folder itself stays writable.
    ASSERT_TRUE(QFile::remove(config));
    ASSERT_TRUE(QFile::link(readOnly + QStringLiteral("/Config.ini"), config));
    dialogs.clear();
    w->Text1->setText(folder.path());
    click(w->Command2);
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("Database_")
                                                  + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))
                                                  + QStringLiteral(".db"))));
    // The finished backup and the unsaved settings share one message, so the user sees that the
    // copies exist even though the settings were not kept.
    ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.messages().join("|").toStdString();
    said = dialogs.messages()[0];
    EXPECT_TRUE(said.startsWith(QStringLiteral("备份数据库完成!\n\n设置没有保存到 ") + QDir::toNativeSeparators(config)))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("原因：文件夹或磁盘是只读的"))) << said.toStdString();

    // Said once: closing the window has nothing more to say.
    dialogs.clear();
    w->close();
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();
}

// Under a file-size limit Config.ini is never emptied: a folder chosen and the window closed
// keep the old file whole and say so once. A backup or a restore that runs out of room
// says what was not done and why, leaves no partial copy and keeps the live database.
TEST_F(BackupWindowTest, UnderAFileSizeLimitNothingIsEmptiedAndEveryRefusalSaysWhy)
{
    const QString config = settings::configPath();
    const QByteArray settingsBefore = bytes(config);
    // The file must be longer than the 64-byte limit used below, or rewriting it would succeed and
    // the test would show nothing.
    ASSERT_GT(settingsBefore.size(), 64);
    {
        auto w = open();
        dialogs.queueText(folder.path());
        // Set after the window is open and limited to this block, so it covers choosing the folder
        // and closing the window. Both can store settings, yet just one message is expected.
        testsupport::FileSizeLimit limit(64);
        click(w->Command1);
        w->close();
    }
    EXPECT_EQ(bytes(config), settingsBefore);
    ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.messages().join("|").toStdString();
    QString said = dialogs.messages()[0];
    EXPECT_TRUE(said.startsWith(QStringLiteral("设置没有保存到 ") + QDir::toNativeSeparators(config)))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("\n原因：文件超过了系统允许的大小"))) << said.toStdString();

    // The limit is lifted, so this write succeeds. The window opened next loads the path, and the
    // backup click goes ahead without a picker.
    settings::setAppVer(QStringLiteral("BackUpPath"), folder.path());
    auto w = open();
    dialogs.clear();
    {
        // Too small for the database copies, and in force only during the click, so the checks
        // after it run without a limit.
        testsupport::FileSizeLimit limit(1024);
        click(w->Command2);
    }
    ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.messages().join("|").toStdString();
    said = dialogs.messages()[0];
    EXPECT_TRUE(said.startsWith(QStringLiteral("没有备份。\n原因：文件超过了系统允许的大小"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("未知错误")) || said.contains(QStringLiteral("Unknown error")));
    // The listing takes in every file, so it rules out leftovers of the main.db copy as well as of
    // Database.db.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty()) << "no partial copy";
    EXPECT_EQ(settings::appVer(QStringLiteral("BackUpDate")), QString());

    click(w->Command2); // with room, a backup to restore from
    const QString copy = folder.filePath(QStringLiteral("Database_")
                                         + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".db"));
    ASSERT_TRUE(QFileInfo::exists(copy));
    // Taken after the good backup and just before the limited restore, so any difference later
    // comes from that restore.
    const QByteArray liveBefore = bytes(live());
    dialogs.clear();
    dialogs.queueText(copy);
    dialogs.queueAnswer(MsgAnswer::Yes);
    {
        // The restore has a valid copy and a Yes, so running out of room is the only reason left
        // for it to stop.
        testsupport::FileSizeLimit limit(1024);
        click(w->cmdCommand3);
    }
    ASSERT_FALSE(dialogs.asked().empty());
    said = dialogs.asked().back().text;
    EXPECT_TRUE(said.startsWith(QStringLiteral("没有恢复,当前数据库未改动。\n备份文件：") + QDir::toNativeSeparators(copy)))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("\n原因：文件超过了系统允许的大小"))) << said.toStdString();
    EXPECT_EQ(bytes(live()), liveBefore);
    // Beyond the unchanged bytes, the database must still answer queries after the failed restore:
    // the connection is usable again.
    EXPECT_EQ(schoolRows(), 1);
}

TEST_F(BackupWindowTest, CycleBoxTakesDigitsOnlyAndMustNotBeLeftEmpty)
{
    auto w = open();
    // Qt gives a widget keyboard focus only in the active window, and this test depends on focus
    // moving between the boxes.
    QApplication::setActiveWindow(w.get());
    w->Text2->setFocus();
    w->Text2->clear();
    // The digits go in and the letter is dropped with one message, leaving "14"; typing continues
    // after the refused key.
    QTest::keyClicks(w->Text2, QStringLiteral("1a4"));
    EXPECT_EQ(w->Text2->text(), QStringLiteral("14"));
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("只能输入数字")});
    // Backspace is not a digit but has to pass the filter, otherwise a wrong number could not be
    // corrected.
    QTest::keyClick(w->Text2, Qt::Key_Backspace);
    EXPECT_EQ(w->Text2->text(), QStringLiteral("1"));

    // Leaving the cycle box is what stores its value; no button is pressed.
    w->Text1->setFocus();
    EXPECT_EQ(settings::appVer(QStringLiteral("BackUpCycle")), QStringLiteral("1"));

    dialogs.clear();
    w->Text2->setFocus();
    QTest::keyClick(w->Text2, Qt::Key_Backspace);
    // Leaving the box empty is refused: the focus goes back to it and the setting keeps the
    // earlier "1" instead of becoming blank.
    w->Text1->setFocus();
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("请填写备份周期!")});
    EXPECT_TRUE(w->Text2->hasFocus());
    EXPECT_EQ(settings::appVer(QStringLiteral("BackUpCycle")), QStringLiteral("1"));
}

TEST_F(BackupWindowTest, TypedCycleAndFolderAreKeptWhenClosedByTheMark)
{
    settings::setAppVer(QStringLiteral("BackUpCycle"), QStringLiteral("0"));
    auto w = open();
    QApplication::setActiveWindow(w.get());
    w->Text2->setFocus();
    // Selecting the old "0" lets the typed 7 replace it; otherwise the box would hold both digits.
    w->Text2->selectAll();
    QTest::keyClicks(w->Text2, QStringLiteral("7"));
    w->Text1->setFocus();
    // The folder is typed, not picked, so it has to be stored without the picker's help.
    QTest::keyClicks(w->Text1, folder.path());
    w->Text2->setFocus(); // the focus is back in the cycle box when × is pressed
    QTest::mouseClick(w->L5, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(settings::appVer(QStringLiteral("BackUpCycle")), QStringLiteral("7"));
    EXPECT_EQ(settings::appVer(QStringLiteral("BackUpPath")), folder.path());
    // The cycle is filled in, so closing asks nothing and reports nothing.
    EXPECT_TRUE(dialogs.asked().empty());
}

// A copy taken while a save is under way could hold half of it: the backup waits,
// says why, and neither copies nor records a backup date.
TEST_F(BackupWindowTest, ABackupStopsWhileADatabaseCannotBeClosed)
{
    struct Case {
        const char *what;
        bool mainDb; // main.db inside a window's save, else a scheduling run holding Database.db
        const char *reason;
    } cases[] = {
        {"a scheduling run holds Database.db", false, "排课正在进行"},
        {"a window's save holds main.db", true, "监考或成绩的数据正在保存"},
    };
    auto w = open();
    w->Text1->setText(folder.path());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        // Optional, because only the scheduling case takes a hold. It lives through the click and
        // is released at the end of each pass, so it doesn't block the next case.
        std::optional<datastore::Database::Hold> run;
        if (c.mainDb) {
            // An open transaction stands for a save that is half done; it stays open during the
            // click and is committed only after the checks.
            ASSERT_TRUE(连监考::MainDbConnection().beginTransaction());
        } else {
            run.emplace(Module1::SharedDatabase());
        }
        click(w->Command2);
        ASSERT_EQ(dialogs.asked().size(), 1u) << dialogs.messages().join("|").toStdString();
        EXPECT_EQ(dialogs.asked()[0].title, QStringLiteral("出错啦"));
        EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("没有备份")));
        EXPECT_TRUE(dialogs.messages()[0].contains(QString::fromUtf8(c.reason))) << dialogs.messages()[0].toStdString();
        // In the second case Database.db is free, yet no copy of it may remain either: one busy
        // database stops the whole backup, so the two copies never come from different moments.
        EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
        EXPECT_EQ(settings::appVer(QStringLiteral("BackUpDate")), QString());
        if (c.mainDb) {
            // Ends the transaction before closing, so main.db is no longer busy when the test
            // finishes.
            ASSERT_TRUE(连监考::MainDbConnection().commit());
            session::school().closeMainDb();
        }
    }
}
