/*
 * Lets the user set the backup folder and cycle, back up both databases at once, or restore one of
 * them from a chosen file. The boxes are filled from the settings when the window is built, and
 * edits are written back as they are typed, with the buttons and the close as further chances.
 * Backup and restore both have the session close the files first and stop with a message if it
 * cannot. After a restore the session is reopened before the status line and the other windows
 * read again.
 */
#include "backup_window.h"

#include "controls/image_button.h"
#include "datastore/backup/backup_files.h"
#include "datastore/backup/restore.h"
#include "datastore/database.h"
#include "datastore/ini.h"
#include "datastore/main_db.h"
#include "platform/data_dir.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/twips.h"
#include "platform/write_refusal.h"
#include "platform/widgets/window_registry.h"
#include "shell/common/main_window_link.h"
#include "shell/common/twips_place.h"
#include "session/school.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpression>

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;
using shell::twips::setPlace;

namespace {

chrome::FrameOptions frameOptions()
{
    chrome::FrameOptions o;
    o.title = QStringLiteral("备份恢复");
    o.widthTwips = 6600;
    o.heightTwips = 4200;
    o.panelWidthTwips = 6300;
    return o;
}

void showError(const QString &reason)
{
    platform::dialogs().msgBox(reason, MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("出错啦"));
}

// A database is copied only when nobody has it open: a scheduling run keeps
// Database.db until it has saved, a window's unfinished save keeps main.db. Why it
// cannot be copied now (the action named: 备份, 恢复), or an empty text once closed.
QString closeForCopy(bool mainDb, const QString &action)
{
    if (mainDb)
        return session::school().closeMainDb()
            ? QString()
            : QStringLiteral("监考或成绩的数据正在保存,请等保存结束后再%1。").arg(action);
    return session::school().closeDatabase() ? QString()
                                             : QStringLiteral("排课正在进行,请等排课结束后再%1。").arg(action);
}

// The database a restore puts back, named as the user knows it.
struct RestoredData {
    // The one flag behind the names, the windows asked to save and the windows reopened, so that a
    // restore speaks of and acts on the same database throughout.
    bool mainDb;
    QString name() const { return mainDb ? QStringLiteral("成绩/监考数据") : QStringLiteral("排课数据"); }
    // A temporary with the flag turned round gives the other name: for main.db this is 排课数据.
    QString otherName() const { return RestoredData{!mainDb}.name(); }
    Windows::Database windows() const { return mainDb ? Windows::Database::Main : Windows::Database::Timetable; }
};

} // namespace

D9备份恢复::D9备份恢复(QWidget *owner) : chrome::FramedWindow(frameOptions(), owner)
{
    const QFont font = platform::uiFont(QStringLiteral("宋体"), 10.5);
    // The three helpers parent their controls to P1, so the frame options must keep the panel
    // switched on.
    auto label = [&](const QString &name, const QString &text, int left, int top, int width, int height) {
        auto *l = new QLabel(text, P1);
        l->setObjectName(name);
        l->setFont(font);
        setPlace(l, left, top, width, height);
        return l;
    };
    auto box = [&](const QString &name, int left, int top, int width) {
        auto *t = new QLineEdit(P1);
        t->setObjectName(name);
        t->setFont(font);
        setPlace(t, left, top, width, 360);
        return t;
    };
    auto button = [&](const QString &name, const QString &caption, int left, int top) {
        auto *c = new Command(P1);
        c->setObjectName(name);
        c->SetCaption(caption);
        setPlace(c, left, top, 1200, 420);
        return c;
    };

    Label1 = label(QStringLiteral("Label1"), QStringLiteral("数据备份目录:"), 240, 300, 1440, 300);
    Text1 = box(QStringLiteral("Text1"), 1680, 240, 3000);
    Command1 = button(QStringLiteral("Command1"), QStringLiteral("浏 览"), 4800, 210);
    lblLabel2 = label(QStringLiteral("lblLabel2"), QStringLiteral("数据备份同期:"), 240, 900, 1440, 300);
    lblLabel3 = label(QStringLiteral("lblLabel3"), QStringLiteral("每隔"), 1680, 900, 480, 300);
    Text2 = box(QStringLiteral("Text2"), 2160, 840, 720);
    lblLabel4 = label(QStringLiteral("lblLabel4"), QStringLiteral("天"), 2940, 900, 300, 300);
    Label2 = label(QStringLiteral("Label2"), QStringLiteral("设定备份周期后可自动备份数据库.当周期为0时不自动备份数据库"),
                   240, 1380, 5820, 540);
    Label2->setWordWrap(true);
    Label2->setFont(platform::uiFont(QStringLiteral("宋体"), 9));
    lblLabel5 = label(QStringLiteral("lblLabel5"), QStringLiteral("上次备份时间:"), 240, 2040, 1440, 300);
    lblLabel6 = label(QStringLiteral("lblLabel6"), QString(), 1680, 2040, 2400, 300);
    Command2 = button(QStringLiteral("Command2"), QStringLiteral("备  份"), 1560, 2700);
    cmdCommand3 = button(QStringLiteral("cmdCommand3"), QStringLiteral("恢  复"), 3540, 2700);

    QObject::connect(Command1, &Command::Click, this, [this] { Command1_Click(); });
    QObject::connect(Command2, &Command::Click, this, [this] { Command2_Click(); });
    QObject::connect(cmdCommand3, &Command::Click, this, [this] { cmdCommand3_Click(); });
    // The filter judges the keys typed into the cycle box and notices when the focus leaves it.
    Text2->installEventFilter(this);

    // Fills the boxes before the edits are connected. QLineEdit sends textEdited for the user's
    // typing only, not for setText, so code that sets a box must store the value itself, as
    // Command1_Click does.
    Form_Load();
    QObject::connect(Text1, &QLineEdit::textEdited, this, [this] { storeTypedSettings(); });
    QObject::connect(Text2, &QLineEdit::textEdited, this, [this] { storeTypedSettings(); });
}

// A refusal is only noted here, and a non-empty settingsRefusal_ is what the other methods test. A
// second refusal replaces the first; once one has been said, later ones are dropped.
void D9备份恢复::storeSetting(const QString &key, const QString &value)
{
    QString error;
    if (!settings::setAppVer(key, value, &error) && !settingsRefusalSaid_)
        settingsRefusal_ = error;
}

void D9备份恢复::sayRefusedSettings()
{
    if (settingsRefusal_.isEmpty())
        return;
    showError(settings::settingsNotSavedMessage(settingsRefusal_));
    // Clearing the text and setting the flag together keep a later close from saying it again;
    // Command2_Click does the same after its own message.
    settingsRefusal_.clear();
    settingsRefusalSaid_ = true;
}

// Runs on each edit, so a value equal to the stored one is passed over to spare a write. The
// folder is stored as it stands, even when empty.
void D9备份恢复::storeTypedSettings()
{
    if (Text1->text() != settings::appVer(QStringLiteral("BackUpPath")))
        storeSetting(QStringLiteral("BackUpPath"), Text1->text());
    // At least one digit and nothing else: "7" is stored, while "" and "3a" leave the stored cycle
    // as it was.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (digits.match(Text2->text()).hasMatch() && Text2->text() != settings::appVer(QStringLiteral("BackUpCycle")))
        storeSetting(QStringLiteral("BackUpCycle"), Text2->text());
}

void D9备份恢复::closeEvent(QCloseEvent *event)
{
    // Stored before the refusal is said, so that a failure of this last write is still reported.
    // The base class comes last and decides whether the window may close.
    storeTypedSettings();
    sayRefusedSettings();
    chrome::FramedWindow::closeEvent(event);
}

void D9备份恢复::Form_Load()
{
    Text1->setText(settings::appVer(QStringLiteral("BackUpPath")));
    Text2->setText(settings::appVer(QStringLiteral("BackUpCycle")));
    lblLabel6->setText(settings::appVer(QStringLiteral("BackUpDate")));
}

void D9备份恢复::Command1_Click()
{
    // The picker starts from the folder in the box; an empty answer means it was cancelled, and
    // both the box and the setting stay.
    const QString path = platform::dialogs().pickFolder(QStringLiteral("选择备份保存目录..."), Text1->text());
    if (path.isEmpty())
        return;
    Text1->setText(path);
    storeSetting(QStringLiteral("BackUpPath"), path);
}

// Stores the settings, makes sure there is a folder, closes both databases, copies, then records
// the date. Each step returns on failure, so the date changes only after a backup that was made.
void D9备份恢复::Command2_Click()
{
    storeTypedSettings();
    // With no folder yet, the picker opens at once; the second test catches the user cancelling
    // it.
    if (Text1->text().isEmpty())
        Command1_Click();
    if (Text1->text().isEmpty())
        return;
    // A copy taken while a save is under way could hold half of it.
    for (const bool mainDb : {false, true}) {
        // Database.db is tried first, then main.db, since the backup covers both; one that is busy
        // stops the whole backup.
        const QString busy = closeForCopy(mainDb, QStringLiteral("备份"));
        if (!busy.isEmpty()) {
            showError(QStringLiteral("没有备份。\n") + busy);
            return;
        }
    }
    const QString error = backup::backUp(platform::dataDir(), Text1->text(), QDate::currentDate(), backup::keepCount());
    if (!error.isEmpty()) {
        showError(platform::notSavedMessage(QStringLiteral("没有备份。"), error));
        return;
    }
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
    // This write can be refused too, so the check for a refusal has to come after it. The label
    // shows today's date either way, because the backup exists.
    storeSetting(QStringLiteral("BackUpDate"), today);
    lblLabel6->setText(today);
    // The backup itself is made; settings that could not be kept are said with it.
    if (settingsRefusal_.isEmpty()) {
        platform::dialogs().msgBox(QStringLiteral("备份数据库完成!"));
        return;
    }
    platform::dialogs().msgBox(QStringLiteral("备份数据库完成!\n\n")
                                   + settings::settingsNotSavedMessage(settingsRefusal_),
                               MsgButtons::OK, MsgIcon::Exclamation);
    settingsRefusal_.clear();
    settingsRefusalSaid_ = true;
}

// The order matters: the file is chosen and confirmed, unsaved edits are settled, and only then is
// the database closed and replaced. Until backup::restore is called, each early return leaves the
// current files in place.
void D9备份恢复::cmdCommand3_Click()
{
    storeTypedSettings();
    if (Text1->text().isEmpty()) {
        showError(QStringLiteral("请先选择数据备份目录,再从其中的备份恢复。"));
        return;
    }
    const QString chosen = platform::dialogs().openFile(
        QStringLiteral("选择要恢复的备份文件"),
        QStringLiteral("数据库备份 (Database*.db main*.db);;所有数据库文件 (*.db)"), Text1->text());
    if (chosen.isEmpty())
        return;
    // A copy of main.db (invigilation and scores) restores main.db; any other, Database.db.
    const bool mainDb = backup::restoredFileName(chosen) == QStringLiteral("main.db");
    // The database is told from the chosen file's name, and the question names both the one to be
    // overwritten and the one that stays.
    const RestoredData data{mainDb};
    if (platform::dialogs().msgBox(QStringLiteral("你确定要把备份的%1(%2)覆盖当前的%1吗?\n%3不变。")
                                       .arg(data.name(), QFileInfo(chosen).fileName(), data.otherName()),
                                   MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("数据恢复"))
        != MsgAnswer::Yes)
        return;
    // The windows that read the replaced file read it afresh: their edits not yet saved
    // are settled first, and 取消 leaves the current files as they are. The other
    // database's windows keep what they hold.
    if (!Windows::askToSaveWindowsReading(data.windows()))
        return;
    if (const QString busy = closeForCopy(mainDb, QStringLiteral("恢复")); !busy.isEmpty()) {
        showError(QStringLiteral("没有恢复,当前数据库未改动。\n") + busy);
        return;
    }
    // Chosen by the same flag as the file that was just closed, so the copy lands on the database
    // the user confirmed.
    const QString live = mainDb ? 连监考::MainDbPath() : Module1::DatabasePath();
    const QString error = backup::restore(chosen, live, QDateTime::currentDateTime(), backup::keepCount());
    if (!error.isEmpty()) {
        showError(platform::notSavedMessage(
            QStringLiteral("没有恢复,当前数据库未改动。\n备份文件：%1").arg(QDir::toNativeSeparators(chosen)), error));
        return;
    }
    // Done before the message, so the windows behind it already show the restored data.
    showRestoredData(data.windows());
    platform::dialogs().msgBox(QStringLiteral("恢复%1完成!\n%2未改动。").arg(data.name(), data.otherName()));
}

void D9备份恢复::showRestoredData(Windows::Database replaced)
{
    // Must come first: the query below and the windows reopened at the end need the connection
    // that was closed for the copy.
    session::school().reopenAfterRestore();
    // The status line shows the restored school's name, empty when it has none.
    if (QLabel *unit = shell::mainWindowLabel(QStringLiteral("Label12"))) {
        auto rs = Module1::OpenRecordset(QStringLiteral("select 单位 from 学校设置 order by rowid"));
        // Takes the last row by rowid, so with three rows the one at index 2 counts. A failed
        // query or an empty table clears the label.
        unit->setText(rs && rs->RecordCount() > 0 ? rs->TextAt(rs->RecordCount() - 1, 0) : QString());
    }
    // Every other open window reading the replaced file shows and may save what it read
    // from the old one.
    Windows::reopenWindowsReading(replaced, {QStringLiteral("主界面"), QStringLiteral("D9备份恢复")});
}

// Accepts the ASCII digits and backspace (character 8); anything else brings up the message. The
// event filter turns the answer round, since there true means the key is swallowed.
bool D9备份恢复::Text2_KeyPress(QChar key)
{
    if ((key >= QLatin1Char('0') && key <= QLatin1Char('9')) || key == QChar(8))
        return true;
    platform::dialogs().msgBox(QStringLiteral("只能输入数字"));
    return false;
}

void D9备份恢复::Text2_LostFocus()
{
    // An empty box leaves the stored cycle alone and takes the focus back after the message.
    if (!Text2->text().isEmpty()) {
        storeSetting(QStringLiteral("BackUpCycle"), Text2->text());
        return;
    }
    platform::dialogs().msgBox(QStringLiteral("请填写备份周期!"));
    Text2->setFocus();
}

bool D9备份恢复::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text2 && event->type() == QEvent::KeyPress) {
        // Only keys that type a character are judged; arrows, Delete, Tab pass.
        auto *key = static_cast<QKeyEvent *>(event);
        // Handed on as character 8 whatever text the event carries, which is the form
        // Text2_KeyPress accepts.
        if (key->key() == Qt::Key_Backspace)
            return !Text2_KeyPress(QChar(8));
        // Tab carries a text of its own and so has to be let through by name; the arrows carry
        // none and pass by the last test.
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab && !key->text().isEmpty())
            return !Text2_KeyPress(key->text().front());
    }
    // The visibility test keeps the question about an empty cycle from appearing when the box
    // loses focus because the window is being hidden.
    if (watched == Text2 && event->type() == QEvent::FocusOut && isVisible()) {
        // Another window taking the focus (the message box itself among them) is not
        // the user leaving the box.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Text2_LostFocus();
    }
    // The base class still needs the rest: its title strip and close mark work through this same
    // filter. The focus event also goes on from here, so the box handles it as usual.
    return chrome::FramedWindow::eventFilter(watched, event);
}
