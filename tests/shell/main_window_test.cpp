/*
 * Drives the main window as a user would and checks the results: what it shows after loading,
 * which controls each tab reveals, which window each entry opens, and where markers and pop-up
 * windows are placed. A typical test writes rows or settings, opens the window, clicks, and then
 * reads the fixture's records of opened windows, questions, files and addresses. Those records add
 * up over a test, so they are cleared wherever a count must belong to a single click.
 */
#include "main_window_fixture.h"

#include "datastore/ini.h"
#include "support/small_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

// A failed ASSERT leaves only this helper, and the calling test runs on. The file is not opened in
// text mode, so the \r\n endings reach the disk as given.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

void addTimetableRow()
{
    ASSERT_TRUE(Module1::ExecuteSql("insert into 课表 values (1, '高一', '1班', 1, 1, '语文', '王语', '')"));
}

} // namespace

TEST_F(MainWindowTest, LoadShowsSchoolVersionSkinAndFirstTab)
{
    // Both rows must be in place before the window opens, since the name is read on load. With two
    // rows present the second one's name, 第二中学, is the one shown.
    ASSERT_TRUE(Module1::ExecuteSql("insert into 学校设置 values (1, '上学期', '第一中学')"));
    ASSERT_TRUE(Module1::ExecuteSql("insert into 学校设置 values (2, '下学期', '第二中学')"));
    // Two skins are listed and the picture must come from the first line, 3.UI.
    writeFile(data.file("skin/pf.ini"), "data\\skin\\3.UI\r\ndata\\skin\\4.UI\r\n");
    主界面 &w = open();

    EXPECT_EQ(w.Label12->text(), "第二中学");
    EXPECT_TRUE(QRegularExpression("^V\\d+\\.\\d+\\.\\d+$").match(w.Label15->text()).hasMatch()) << w.Label15->text().toStdString();
    // QImage treats images of different formats as unequal, so the file is converted to the
    // picture's format before the comparison.
    EXPECT_EQ(w.Picture().toImage(), QImage(data.file("skin/3.UI")).convertToFormat(w.Picture().toImage().format()));
    EXPECT_EQ(w.Picture().size(), w.size());
    EXPECT_EQ(w.currentTab(), 主界面::Tab::BasicData);
    EXPECT_TRUE(w.jbsj[0]->isVisible());
    EXPECT_FALSE(w.pktj[0]->isVisible());
    EXPECT_FALSE(w.ProgressBar1->isVisible());
    EXPECT_TRUE(dialogs.asked().empty());
}

// With no skin list and no row in 学校设置, loading must still succeed: the picture stays null and the
// name is an empty text.
TEST_F(MainWindowTest, MissingSkinOrEmptySchoolLeavesThemEmpty)
{
    QFile::remove(data.file("skin/pf.ini"));
    主界面 &w = open();
    EXPECT_TRUE(w.Picture().isNull());
    EXPECT_EQ(w.Label12->text(), "");
}

TEST_F(MainWindowTest, TabsShowTheirGroupsHintsAndMarker)
{
    主界面 &w = open();
    struct Case {
        QLabel *caption;
        std::vector<bool> basic, conditions, schedule; // visibility per index
        bool hint21, hint17;
    };
    // The window opens on the tab of Label16, so that tab comes last: it is checked after its
    // controls have been hidden by the others and must come back. The entries zbpk are split
    // between two tabs, the first under Label19 and the other two under Label1.
    const std::vector<Case> cases = {
        {w.Label18, {0, 0, 0, 0}, {1, 1, 1, 1, 1, 1}, {0, 0, 0}, false, false},
        {w.Label19, {0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {1, 0, 0}, true, false},
        {w.Label1, {0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 1, 1}, false, true},
        {w.Label16, {1, 1, 1, 1}, {0, 0, 0, 0, 0, 0}, {0, 0, 0}, false, false},
    };
    for (const Case &c : cases) {
        click(c.caption);
        const std::string tab = c.caption->text().toStdString();
        for (size_t i = 0; i < c.basic.size(); ++i) {
            EXPECT_EQ(w.jbsj[i]->isVisible(), c.basic[i]) << tab << " jbsj " << i;
            EXPECT_EQ(w.Lab1[i]->isVisible(), c.basic[i]) << tab;
            EXPECT_EQ(w.png1[i]->isVisible(), c.basic[i]) << tab;
        }
        for (size_t i = 0; i < c.conditions.size(); ++i)
            EXPECT_EQ(w.pktj[i]->isVisible() && w.Lab2[i]->isVisible() && w.png2[i]->isVisible(), c.conditions[i]) << tab;
        for (size_t i = 0; i < c.schedule.size(); ++i) {
            EXPECT_EQ(w.zbpk[i]->isVisible(), c.schedule[i]) << tab << " zbpk " << i;
            EXPECT_EQ(w.png3[i]->isVisible(), c.schedule[i]) << tab;
        }
        EXPECT_EQ(w.Label21->isVisible(), c.hint21) << tab;
        EXPECT_EQ(w.Label17->isVisible(), c.hint17) << tab;
        // The shift is taken in twips and rounded afterwards. A caption at 55 pixels gives 825
        // twips, less 310 is 515, and 515 / 15 rounds to 34 pixels.
        EXPECT_EQ(w.png14->x(), platform::twipsToPixels(platform::pixelsToTwips(c.caption->x()) - 310)) << tab;
        // Both sides are truth values: the chosen caption must not be white, and the other three
        // must be.
        for (QLabel *other : {w.Label16, w.Label18, w.Label19, w.Label1})
            EXPECT_EQ(other->palette().color(QPalette::WindowText) == QColor(Qt::white), other != c.caption) << tab;
    }
    EXPECT_TRUE(w.Label21->text().startsWith("温馨提示：\r\n\r\n1．\t自动排课时"));
    EXPECT_TRUE(w.Label21->text().endsWith("导入；\r\n"));
    EXPECT_TRUE(w.Label17->text().endsWith("全教师的课。\r\n\r\n"));
}

TEST_F(MainWindowTest, EntriesOpenTheirWindowsOwnedByTheMainWindow)
{
    主界面 &w = open();
    struct Case {
        QLabel *tab;
        QWidget *entry;
        const char *window;
    };
    // A null tab marks an entry that can be clicked whichever tab is showing, so the loop leaves
    // the tab as the case before left it.
    const std::vector<Case> cases = {
        {w.Label16, w.jbsj[0], "A1教学课时"}, {w.Label16, w.jbsj[1], "A2科目课时"},
        {w.Label16, w.jbsj[2], "A3教师信息"}, {w.Label16, w.jbsj[3], "A4科目组合"},
        {w.Label18, w.pktj[0], "B1固定科目"}, {w.Label18, w.pktj[1], "B2合班课"},
        {w.Label18, w.pktj[2], "B3教师特定"}, {w.Label18, w.pktj[3], "B4某时间不安排"},
        {w.Label18, w.pktj[4], "B5教师互斥"}, {w.Label18, w.pktj[5], "B6主课设置"},
        {w.Label19, w.zbpk[0], "C1自动排课"}, {nullptr, w.jbqk[0], "D4基本情况"},
        {nullptr, w.jwgj[3], "D1导入所有"},   {nullptr, w.jwgj[4], "D2打开文件"},
        {nullptr, w.jwgj[5], "D9备份恢复"},   {nullptr, w.jwgj[6], "E代课"},
        {nullptr, w.png12, "数据导入"},       {nullptr, w.png19, "班主任报表"},
        {nullptr, w.P1[4], "D3设置"},         {nullptr, w.gf02, "D换肤"},
        {nullptr, w.hf02, "D其他"},
    };
    for (const Case &c : cases) {
        if (c.tab)
            click(c.tab);
        w.gf02->show(); // a hover picture is lit only while the pointer is over it
        w.hf02->show();
        // Cleared for each case so that the size of one below proves this click opened exactly one
        // window.
        opened.clear();
        click(c.entry);
        ASSERT_EQ(opened.size(), 1u) << c.window;
        EXPECT_EQ(opened[0].name, QString::fromUtf8(c.window));
        EXPECT_EQ(opened[0].owner, &w) << c.window;
        ASSERT_TRUE(Windows::find(QString::fromUtf8(c.window)));
        EXPECT_TRUE(Windows::find(QString::fromUtf8(c.window))->isVisible()) << c.window;
    }
    // An open window is only raised again.
    opened.clear();
    // E代课 is still open from the loop above. Its factory must not run again, so nothing new is
    // recorded.
    click(w.jwgj[6]);
    EXPECT_TRUE(opened.empty());
    // Icons and descriptions are not entries.
    click(w.Label16);
    // These lie beside the entry jbsj[0] and share its tab, which the click above has brought
    // back, so it is not hiding that makes them do nothing.
    click(w.png1[0]);
    click(w.Lab1[0]);
    EXPECT_TRUE(opened.empty());
}

// The entries under Label1 ask for at least one row in 课表; the one that makes a timetable,
// zbpk[0], must work without any.
TEST_F(MainWindowTest, TimetableEntriesNeedATimetable)
{
    主界面 &w = open();
    click(w.Label1);
    click(w.zbpk[1]);
    click(w.zbpk[2]);
    // One message for each of the two clicks, with the same text.
    EXPECT_EQ(dialogs.messages(), QStringList({"您还没排课，没数据可预览!", "您还没排课，没数据可预览!"}));
    EXPECT_EQ(dialogs.asked()[0].title, "岚序排课");
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(w.ProgressBar1->isVisible());
    click(w.Label19);
    click(w.zbpk[0]);
    EXPECT_EQ(openedNames(), QStringList({"C1自动排课"}));

    // The row is added while the window is already open, so the entries must look at the table on
    // each click and not remember what they found at loading.
    addTimetableRow();
    opened.clear();
    click(w.Label1);
    click(w.zbpk[2]);
    EXPECT_EQ(openedNames(), QStringList({"C4所有课表"}));
    // Only C2课表查询 brings up the progress bar; opening C4所有课表 leaves it hidden.
    EXPECT_FALSE(w.ProgressBar1->isVisible());
    click(w.zbpk[1]);
    EXPECT_EQ(openedNames(), QStringList({"C4所有课表", "C2课表查询"}));
    EXPECT_TRUE(w.ProgressBar1->isVisible());
    EXPECT_TRUE(w.Timer2->isActive());
    EXPECT_EQ(w.Timer2->interval(), 1);
    EXPECT_EQ(dialogs.messages().size(), 2);
}

TEST_F(MainWindowTest, StatisticsSetTheModeOfTheQueryWindow)
{
    registerStandIn("D10某天某节", [](QWidget *w) {
        auto *layout = new QVBoxLayout(w);
        for (const char *name : {"Option1", "Option2"}) {
            auto *option = new QRadioButton(w);
            option->setObjectName(name);
            layout->addWidget(option);
        }
        auto *caption = new QLabel(w);
        caption->setObjectName("L2");
        layout->addWidget(caption);
    });
    主界面 &w = open();
    struct Case { int index; bool busy; const char *caption; };
    // The first mode is repeated last because the same window serves all three clicks. The first
    // click hides Option2 and the second hides Option1 as well, so by the third both are hidden
    // and only the checked state and the caption tell the mode.
    for (const Case &c : {Case{1, true, "教师某天某节有课"}, Case{2, false, "教师某天某节空闲"}, Case{1, true, "教师某天某节有课"}}) {
        click(w.jbqk[c.index]);
        QWidget *query = Windows::find("D10某天某节");
        ASSERT_TRUE(query);
        auto *option1 = query->findChild<QRadioButton *>("Option1");
        auto *option2 = query->findChild<QRadioButton *>("Option2");
        EXPECT_EQ(option1->isChecked(), c.busy);
        EXPECT_EQ(option2->isChecked(), !c.busy);
        // The option of the other mode is hidden (and one hidden before is not shown again).
        EXPECT_TRUE(c.busy ? option2->isHidden() : option1->isHidden());
        EXPECT_EQ(query->findChild<QLabel *>("L2")->text(), c.caption);
    }
    // Three clicks built one window; the later ones reused it.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].owner, &w);
}

TEST_F(MainWindowTest, LinksAboutUpdateAndHelp)
{
    registerStandIn("Msg说明", [](QWidget *w) {
        auto *text = new QLabel(w);
        text->setObjectName("Label3");
        auto *logo = new QLabel(w);
        logo->setObjectName("Image2");
        // Hidden at first, so finding it not hidden after the click proves that the main window
        // showed it.
        logo->hide();
    });
    settings::setAppVer("Ver", "3.1.2");
    settings::setAppVer("SiteURL", "https://lanxu.school.cn");
    主界面 &w = open();

    click(w.P1[3]);
    QWidget *about = Windows::find("Msg说明");
    ASSERT_TRUE(about);
    const QString text = about->findChild<QLabel *>("Label3")->text();
    EXPECT_TRUE(text.startsWith("   澄杉科技   岚序排课 V3.1.2\r\n")) << text.toStdString();
    EXPECT_EQ(text.count("\r\n"), 3);
    EXPECT_FALSE(about->findChild<QLabel *>("Image2")->isHidden());

    int checks = 0;
    // The check answers true on the first click and false on the second. True means that a newer
    // version was found and no window is opened here; false leads to the window 升级.
    shell::setUpdateCheck([&](主界面 &) { return ++checks == 1; }); // newer, then nothing newer
    opened.clear();
    click(w.P1[2]);
    EXPECT_TRUE(opened.empty());
    click(w.P1[2]);
    EXPECT_EQ(openedNames(), QStringList({"升级"}));

    click(w.P1[5]);
    EXPECT_EQ(shell.openedUrls(), QList<QUrl>({QUrl("https://lanxu.school.cn/lvmo/help.htm")}));
}

TEST_F(MainWindowTest, TemplateLinksOpenCopiesOfTheShippedWorkbooks)
{
    QTemporaryDir exports;
    // Sends the copies to a temporary folder, which keeps the test out of the user's own export
    // folder.
    qputenv("LANXU_EXPORT_DIR", exports.path().toUtf8());
    主界面 &w = open();
    const char *levels[] = {"小学", "初中", "高中"};
    QLabel *links[] = {w.Label2, w.Label3, w.Label4};
    for (int i = 0; i < 3; ++i) {
        click(links[i]);
        ASSERT_EQ(shell.openedFiles().size(), i + 1) << levels[i];
        const QString name = QString::fromUtf8(levels[i]) + "排课模板";
        const QString copy = shell.openedFiles().back();
        EXPECT_EQ(QFileInfo(copy).absolutePath(), QDir(exports.path()).absolutePath());
        // The name goes on after a space, so a copy never has the bare name of the shipped
        // workbook.
        EXPECT_TRUE(QFileInfo(copy).fileName().startsWith(name + " ")) << copy.toStdString();
        QFile shipped(data.file("模板/" + name + ".xlsx")), opened(copy);
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << name.toStdString();
        ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
        // Compared byte for byte: the user is given an unchanged copy and the shipped file is left
        // where it is.
        EXPECT_EQ(opened.readAll(), shipped.readAll());
    }
    EXPECT_TRUE(shell.openedUrls().isEmpty());
    EXPECT_TRUE(dialogs.asked().empty());

    // A template missing from the data folder is said once; nothing is opened.
    ASSERT_TRUE(QFile::remove(data.file("模板/高中排课模板.xlsx")));
    // Forgets the three files opened above. The dialogs need no clearing, as none had been asked
    // so far.
    shell.clear();
    click(w.Label4);
    EXPECT_TRUE(shell.openedFiles().isEmpty());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().front().startsWith("无法打开高中排课模板")) << dialogs.messages().front().toStdString();

    // A template whose copy the export folder refuses is not said to be missing: the
    // folder is named, with why.
    testsupport::SmallDisk readOnly(64);
    // Not every system can provide such a disk; there this part is passed over without failing the
    // test.
    if (readOnly.valid() && readOnly.makeReadOnly()) {
        qputenv("LANXU_EXPORT_DIR", readOnly.file("导出").toUtf8());
        dialogs.clear();
        click(w.Label3);
        EXPECT_TRUE(shell.openedFiles().isEmpty());
        ASSERT_EQ(dialogs.messages().size(), 1);
        const QString said = dialogs.messages().front();
        EXPECT_TRUE(said.startsWith("初中排课模板没有复制到导出文件夹。\n原因：文件夹或磁盘是只读的")) << said.toStdString();
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(readOnly.file("导出")))) << said.toStdString();
    }
    // The variable belongs to the process and would otherwise still point later tests at this
    // folder.
    qunsetenv("LANXU_EXPORT_DIR");
}

TEST_F(MainWindowTest, WorkAreaMarkerAndTabMarker)
{
    主界面 &w = open();
    // The marker moves only sideways, so its top is kept here and compared after the moves.
    const int markerTop = w.pj03->y();
    click(w.png12);
    EXPECT_EQ(w.pj03->pos(), QPoint(twips(12120 - 320, 0).x(), markerTop));
    // The windows of the work areas put the marker back by name when they close.
    QWidget *marker = w.findChild<QWidget *>("pj03");
    // Two ways of reaching the place must agree. From png11 at 640 pixels (9600 twips) less 21 it
    // is 619; from 9600 - 320 = 9280 twips it is 618.67, which rounds to 619 too.
    marker->move(w.findChild<QWidget *>("png11")->x() - 21, marker->y());
    EXPECT_EQ(marker->x(), twips(9600 - 320, 0).x());
    click(w.png19);
    EXPECT_EQ(w.pj03->x(), twips(10920 - 320, 0).x());
    EXPECT_EQ(w.pj03->y(), markerTop);

    click(w.Label18);
    click(w.png11);
    EXPECT_EQ(w.pj03->x(), twips(9600 - 320, 0).x());
    EXPECT_EQ(w.currentTab(), 主界面::Tab::BasicData);
    // Going back through png11 puts the tab marker at 475 twips, 32 pixels; clicking Label16
    // itself puts it at 515 twips, 34 pixels. The two places differ on purpose in these checks.
    EXPECT_EQ(w.png14->x(), twips(825 - 350, 0).x());
    click(w.Label16);
    EXPECT_EQ(w.png14->x(), twips(825 - 310, 0).x());
}

// Just below the title buttons, flush with the main window's right edge, and wholly on
// the screen when the main window reaches past it.
TEST_F(MainWindowTest, SkinsAndMenuWindowsSitBelowTheTitleButtonsWithinTheWindow)
{
    主界面 &w = open();
    const QRect screen = w.screen()->availableGeometry();
    // At the first place the window starts at the screen's left edge; at the second about half of
    // it lies past the right edge. The pop-up windows stay open between the two rounds, so the
    // second click must place them anew.
    for (const QPoint at : {QPoint(screen.left(), screen.top() + 50), QPoint(screen.right() - w.width() / 2, 60)}) {
        w.move(at);
        for (png *button : {w.gf02, w.hf02}) {
            button->show();
            click(button);
        }
        const QRect main = w.frameGeometry();
        for (const char *name : {"D换肤", "D其他"}) {
            QWidget *popup = Windows::find(name);
            ASSERT_TRUE(popup);
            const QRect placed = popup->frameGeometry();
            // The 400 twips are added before rounding: with the main window's top at 50 pixels,
            // 750 + 400 = 1150 twips gives 77.
            EXPECT_EQ(placed.top(), twips(0, platform::pixelsToTwips(main.top()) + 400).y()) << name;
            EXPECT_LE(placed.right(), main.right()) << name;
            EXPECT_TRUE(screen.contains(placed)) << name << " at " << at.x();
            // Right edges can meet only if the main window ends on the screen; otherwise the
            // pop-up is held further left by the screen.
            if (main.right() <= screen.right()) {
                EXPECT_EQ(placed.right(), main.right()) << name;
            }
        }
    }
}
