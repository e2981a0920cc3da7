/*
 * Drives the D3设置 window against a fresh database and a scripted dialog recorder. Each test seeds
 * rows in 学校设置, fills Text1 (term) and Text2 (unit), clicks Command1, then compares the stored
 * rows, the dialogs and the main window's Label12. Together they cover refused input, a save that
 * collapses several rows into one, and a save the database rejects.
 */
#include "controls/image_button.h"
#include "datastore/database.h"
#include "shell/school_settings/school_settings_window.h"
#include "shell_window_fixture.h"
#include "session/school.h"

namespace {

class SchoolSettingsTest : public ShellWindowTest {
protected:
    // Joins each row as term|unit in rowid order, so one list comparison checks row count, order
    // and exact spacing.
    QStringList storedRows()
    {
        QStringList rows;
        auto rs = Module1::OpenRecordset(QStringLiteral("select 学期, 单位 from 学校设置 order by rowid"));
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            rows << rs->Text(0) + QLatin1Char('|') + rs->Text(1);
        return rows;
    }
};

} // namespace

TEST_F(SchoolSettingsTest, EmptyBoxesAreRefusedUnitFirst)
{
    ASSERT_TRUE(Module1::ExecuteSql(QStringLiteral("insert into 学校设置 values (1, '上学期', '第一中学')")));
    D3设置 w;
    w.show();
    struct Case { QString unit, term, message; };
    // The first case leaves both boxes empty and expects the unit message, which fixes the order
    // of the checks. The third has a unit but no term.
    for (const Case &c : {Case{"", "", "请录入贵单位名称!"}, Case{"", "下学期", "请录入贵单位名称!"},
                          Case{"二中", "", "请设置排课学期时间"}}) {
        dialogs.clear();
        w.Text2->setText(c.unit);
        w.Text1->setText(c.term);
        click(w.Command1);
        EXPECT_EQ(dialogs.messages(), QStringList{c.message});
        EXPECT_EQ(dialogs.asked().front().title, QStringLiteral("岚序排课"));
    }
    EXPECT_EQ(storedRows(), QStringList{"上学期|第一中学"});
}

TEST_F(SchoolSettingsTest, LastRowShownAndSaveLeavesOneRowAsTyped)
{
    ASSERT_TRUE(Module1::ExecuteSql(QStringLiteral("insert into 学校设置 values (1, '上学期', '第一中学')")));
    ASSERT_TRUE(Module1::ExecuteSql(QStringLiteral("insert into 学校设置 values (2, '下学期', '第二中学')")));
    // The fixture registers only 主界面, so this window needs its own entry before Windows::show can
    // build it with the main window as owner.
    Windows::registerWindow(QStringLiteral("D3设置"), [](QWidget *owner) { return new D3设置(owner); });
    auto *w = static_cast<D3设置 *>(Windows::show(QStringLiteral("D3设置"), mainWindow));
    EXPECT_EQ(w->Text1->text(), QStringLiteral("下学期"));
    EXPECT_EQ(w->Text2->text(), QStringLiteral("第二中学"));

    session::school().closeDatabase(); // released by its owner meanwhile (a backup)
    w->Text2->clear();
    w->Text2->insert(QStringLiteral("O'Brien 实验学校 "));
    // A single space counts as filled in, and neither box is trimmed: the row below keeps the
    // blank term and the unit's trailing space. The apostrophe must survive the SQL.
    w->Text1->setText(QStringLiteral(" "));
    click(w->Command1);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(storedRows(), QStringList{" |O'Brien 实验学校 "});
    EXPECT_EQ(mainLabel("Label12"), QStringLiteral("O'Brien 实验学校 "));
    EXPECT_EQ(w->Text2->text(), QStringLiteral("O'Brien 实验学校 "));
    EXPECT_TRUE(w->isVisible());

    QTest::mouseClick(w->L5, Qt::LeftButton);
    EXPECT_EQ(Module1::State(), Module1::ConnectionState::Open) << "the window's close leaves the database to others";
}

TEST_F(SchoolSettingsTest, FailedSaveKeepsTheStoredRowAndTheMainWindowLine)
{
    // The seed row goes in before the trigger exists, because the trigger would refuse this insert
    // too.
    ASSERT_TRUE(Module1::ExecuteSql(QStringLiteral("insert into 学校设置 values (1, '上学期', '第一中学')")));
    mainWindow->findChild<QLabel *>(QStringLiteral("Label12"))->setText(QStringLiteral("第一中学"));
    // A write the database refuses, as a locked or read-only file would.
    ASSERT_TRUE(Module1::ExecuteSql(QStringLiteral(
        "create trigger refuse before insert on 学校设置 begin select raise(abort, 'disk is locked'); end")));
    D3设置 w;
    w.show();
    w.Text2->setText(QStringLiteral("第二中学"));
    click(w.Command1);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].title, QStringLiteral("出错啦!"));
    EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("disk is locked"))) << dialogs.messages()[0].toStdString();
    // The old row must still be there after the refused insert, so a save may not leave the table
    // emptied. Text2 also returns to the stored name.
    EXPECT_EQ(storedRows(), QStringList{"上学期|第一中学"});
    EXPECT_EQ(mainLabel("Label12"), QStringLiteral("第一中学"));
    EXPECT_EQ(w.Text2->text(), QStringLiteral("第一中学"));
}
