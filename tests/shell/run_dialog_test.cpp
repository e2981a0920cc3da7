#include "controls/image_button.h"
#include "controls/progress_bar.h"
#include "datastore/database.h"
#include "platform/dialogs.h"
#include "platform/widgets/window_registry.h"
#include "shell/run_dialog/run_dialog.h"
#include "support/school_builder.h"
#include "support/temp_data_dir.h"

#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using platform::MsgAnswer;
using Question = platform::ScriptedDialogs::Question;

namespace {

// A school small enough to run in a moment but busy enough that placement rejects
// candidates (and so yields): two classes share every teacher.
testsupport::SchoolBuilder smallSchool()
{
    testsupport::SchoolBuilder s;
    s.week("高一", {6, 6, 6, 6, 6}, 4, 2);
    s.subject("高一", "语文", 6, 1, "主").subject("高一", "数学", 6, 1, "主").subject("高一", "英语", 5, 0, "主");
    s.subject("高一", "体育", 2, 0, "副");
    for (const char *cls : {"1班", "2班"}) {
        s.teach("高一", cls, "语文", "王语");
        s.teach("高一", cls, "数学", "李数");
        s.teach("高一", cls, "英语", "张英");
        s.teach("高一", cls, "体育", "赵体");
    }
    s.blocked("高一", "全年级", "体育", 1, 5, 1, 2);
    return s;
}

int timetableRows()
{
    auto rs = Module1::OpenRecordset("SELECT count(*) FROM 课表");
    return rs ? rs->Text(0).toInt() : -1;
}

class RunDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(smallSchool().write());
        Windows::clearRegistry();
        Windows::registerWindow("C2课表查询", [this](QWidget *owner) {
            ++timetableOpened;
            return new QWidget(owner, Qt::Window);
        });
        dialog = new C1自动排课;
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Windows::clearRegistry();
    }
    // Answers each question by its text; records the texts in order.
    void answer(std::map<QString, MsgAnswer> answers)
    {
        dialogs.onMsgBox = [answers](const Question &q) -> std::optional<MsgAnswer> {
            auto it = answers.find(q.text);
            return it == answers.end() ? std::nullopt : std::optional(it->second);
        };
    }

    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
    QPointer<C1自动排课> dialog;
    int timetableOpened = 0;
};

} // namespace

TEST_F(RunDialogTest, NoToTheStartQuestionStartsNothing)
{
    answer({{"您确定要排课？", MsgAnswer::No}});
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages(), QStringList({"您确定要排课？"}));
    EXPECT_EQ(dialogs.asked()[0].title, "是否排课");
    EXPECT_EQ(dialogs.asked()[0].icon, platform::MsgIcon::Question);
    EXPECT_FALSE(dialog->ProgressBar1->isVisible());
    EXPECT_EQ(timetableRows(), 0);
}

TEST_F(RunDialogTest, ConfirmedRunEndsAtHundredAndNoKeepsTheDialogOpen)
{
    answer({{"您确定要排课？", MsgAnswer::Yes}, {"是否打开课表?", MsgAnswer::No}});
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->ProgressBar1->isVisible());
    EXPECT_EQ(dialog->ProgressBar1->Max(), 100);
    EXPECT_EQ(dialog->ProgressBar1->Value(), 100);
    EXPECT_TRUE(dialog->Label1->text().startsWith("\r\n\r\n   自动排课完成!")) << dialog->Label1->text().toStdString();
    EXPECT_TRUE(dialog->Label1->text().contains("   共用时："));
    EXPECT_TRUE(dialog->Label1->text().endsWith("秒"));
    EXPECT_EQ(dialogs.messages(), QStringList({"您确定要排课？", "是否打开课表?"}));
    EXPECT_EQ(dialogs.asked()[1].title, "岚序排课");
    EXPECT_EQ(timetableRows(), 2 * 5 * 6);
    EXPECT_EQ(timetableOpened, 0);
    EXPECT_TRUE(dialog->Command1->isEnabled());
}

TEST_F(RunDialogTest, YesToTheClosingQuestionOpensTheTimetableAndCloses)
{
    answer({{"您确定要排课？", MsgAnswer::Yes}, {"是否打开课表?", MsgAnswer::Yes}});
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    EXPECT_EQ(timetableOpened, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dialog);
}

// The cancel button is pressed from inside the run's first yield, as a user would.
TEST_F(RunDialogTest, CancelDuringRunThenYesKeepsTheOldTimetable)
{
    ASSERT_TRUE(Module1::ExecuteSql("INSERT INTO 课表 VALUES (1,'高一','1班',1,1,'旧','旧老师','')"));
    answer({{"您确定要排课？", MsgAnswer::Yes}, {"您确定要取消排课吗？", MsgAnswer::Yes},
            {"你确定要取消排课吗?", MsgAnswer::Yes}});
    bool sawRunning = false;
    QTimer::singleShot(0, [&] {
        sawRunning = dialog->running();
        EXPECT_FALSE(dialog->Command1->isEnabled());
        EXPECT_FALSE(dialog->closable());
        QTest::mouseClick(dialog->Command2, Qt::LeftButton);
    });
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    EXPECT_TRUE(sawRunning);
    EXPECT_EQ(dialogs.messages(), QStringList({"您确定要排课？", "您确定要取消排课吗？", "你确定要取消排课吗?"}));
    EXPECT_EQ(timetableRows(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dialog); // closed once the run had returned
}

TEST_F(RunDialogTest, CancelDuringRunThenNoFinishesAndStillAsksToOpen)
{
    answer({{"您确定要排课？", MsgAnswer::Yes}, {"您确定要取消排课吗？", MsgAnswer::Yes},
            {"你确定要取消排课吗?", MsgAnswer::No}, {"是否打开课表?", MsgAnswer::No}});
    Windows::registerWindow("C1自动排课", [this](QWidget *) { return dialog.data(); });
    bool shownAgain = true;
    QTimer::singleShot(0, [&] {
        QTest::mouseClick(dialog->Command2, Qt::LeftButton);
        // The menu entry "自动排课" during the same run: the hidden dialog stays hidden.
        Windows::show("C1自动排课");
        dialog->show();
        shownAgain = dialog->isVisible();
    });
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    EXPECT_FALSE(shownAgain);
    EXPECT_EQ(dialogs.messages(),
              QStringList({"您确定要排课？", "您确定要取消排课吗？", "你确定要取消排课吗?", "是否打开课表?"}));
    EXPECT_FALSE(dialog->cancelRequested());
    EXPECT_EQ(timetableRows(), 2 * 5 * 6);
}

// The completion text is in sight whole before anything is asked: the status area grows
// to it, with no scroll bar, the dialog wholly on the screen; a short text after a long
// one gives it its size again; and the question after it is to leave the area uncovered.
TEST_F(RunDialogTest, TheCompletionTextIsShownWholeBeforeTheQuestion)
{
    std::vector<QSize> sizes;
    const QRect screen = dialog->screen()->availableGeometry();
    for (int typos : {0, 10, 0}) {
        SCOPED_TRACE(typos);
        ASSERT_TRUE(Module1::ExecuteSql("DELETE FROM 教师特定安排"));
        testsupport::SchoolBuilder rules;
        for (int i = 1; i <= typos; ++i)
            rules.unavailable(QStringLiteral("王语%1").arg(i), 1, 5, 1, 2);
        ASSERT_TRUE(rules.write());
        dialogs.clear();
        bool asked = false;
        dialogs.onMsgBox = [&](const Question &q) -> std::optional<MsgAnswer> {
            if (q.text == "您确定要排课？")
                return MsgAnswer::Yes;
            if (q.text != "是否打开课表?")
                return std::nullopt;
            asked = true;
            QCoreApplication::processEvents();
            const QScrollArea *area = dialog->statusArea;
            const QLabel *text = dialog->Label1;
            for (int i = 1; i <= typos; ++i)
                EXPECT_TRUE(text->text().contains(QStringLiteral("“王语%1”").arg(i))) << text->text().toStdString();
            EXPECT_EQ(area->verticalScrollBar()->maximum(), 0);
            EXPECT_LE(text->heightForWidth(area->viewport()->width()), area->viewport()->height());
            EXPECT_TRUE(screen.contains(dialog->frameGeometry()));
            EXPECT_EQ(q.inSight, QRect(area->mapToGlobal(QPoint(0, 0)), area->size()));
            sizes.push_back(dialog->size());
            // What lies below the text moved down with it.
            EXPECT_GE(dialog->ProgressBar1->y(), area->geometry().bottom());
            EXPECT_LE(dialog->Command1->geometry().bottom(), dialog->P1->height());
            return MsgAnswer::No;
        };
        QTest::mouseClick(dialog->Command1, Qt::LeftButton);
        EXPECT_TRUE(asked);
    }
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_EQ(sizes[2], sizes[0]);
    EXPECT_GT(sizes[1].height(), sizes[0].height());
}

// The leftmost column the label paints any text in.
int leftmostInk(QLabel *label)
{
    QImage image(label->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    label->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != QColor(Qt::white).rgb())
                return x;
    return image.width();
}

// A plain 完成 keeps the dialog at its design with no scroll bar. A text of long rows
// widens it only to two thirds of the screen: each row wraps under its own indentation
// (no line starts left of the text's margin), the text is kept as it stands, and what
// is taller than the screen scrolls down to its last line.
TEST_F(RunDialogTest, ALongCompletionTextWrapsUnderItsIndentWithinTwoThirdsOfTheScreen)
{
    const QRect screen = dialog->screen()->availableGeometry();
    const QSize design = dialog->size();
    const QString longName = QStringLiteral("王语") + QString(60, QChar(u'长'));
    for (int rows : {0, 10}) {
        SCOPED_TRACE(rows);
        testsupport::SchoolBuilder rules;
        for (int i = 1; i <= rows; ++i)
            rules.unavailable(longName + QString::number(i), 1, 5, 1, 2);
        ASSERT_TRUE(rules.write());
        answer({{"您确定要排课？", MsgAnswer::Yes}, {"是否打开课表?", MsgAnswer::No}});
        QTest::mouseClick(dialog->Command1, Qt::LeftButton);
        QCoreApplication::processEvents();
        const QString text = dialog->Label1->text();
        const QScrollBar *scroll = dialog->statusArea->verticalScrollBar();
        if (rows == 0) {
            EXPECT_TRUE(text.startsWith("\r\n\r\n   自动排课完成!\r\n")) << text.toStdString();
            EXPECT_EQ(scroll->maximum(), 0);
            EXPECT_EQ(dialog->size(), design);
            continue;
        }
        EXPECT_TRUE(text.contains(QStringLiteral("“%1%2”").arg(longName).arg(rows))) << text.toStdString();
        EXPECT_GT(dialog->width(), design.width());
        EXPECT_LE(dialog->frameGeometry().width(), screen.width() * 2 / 3);
        EXPECT_TRUE(screen.contains(dialog->frameGeometry()));
        EXPECT_GE(leftmostInk(dialog->Label1), QFontMetrics(dialog->Label1->font()).horizontalAdvance("   ") - 1);
        EXPECT_GT(scroll->maximum(), 0);
        EXPECT_GE(dialog->Label1->height(), dialog->Label1->heightForWidth(dialog->Label1->width()));
        EXPECT_EQ(scroll->maximum(), dialog->Label1->height() - dialog->statusArea->viewport()->height());
    }
}

// The text names the first rules left out; the button beneath it lists every one.
TEST_F(RunDialogTest, EveryRuleLeftOutIsListedBehindItsButton)
{
    testsupport::SchoolBuilder rules;
    for (int i = 1; i <= 50; ++i)
        rules.unavailable(QStringLiteral("王语%1").arg(i), 1, 5, 1, 2);
    ASSERT_TRUE(rules.write());
    answer({{"您确定要排课？", MsgAnswer::Yes}, {"是否打开课表?", MsgAnswer::No}});
    EXPECT_FALSE(dialog->Command3->isVisible());
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    ASSERT_TRUE(dialog->Command3->isVisible());
    dialogs.clear();
    QTest::mouseClick(dialog->Command3, Qt::LeftButton);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    const QStringList details = dialogs.asked()[0].details;
    ASSERT_EQ(details.size(), 50);
    for (int i = 1; i <= 50; ++i)
        EXPECT_EQ(details.filter(QStringLiteral("“王语%1”").arg(i)).size(), 1) << i;
}

// A subject of the week that nobody teaches leaves both classes short: the text does
// not end on a plain 完成, and the button lists each class's shortfall.
TEST_F(RunDialogTest, EveryClassShortOfItsWeeklyCountIsListedBehindTheButton)
{
    testsupport::SchoolBuilder rules;
    rules.subject("高一", "音乐", 2, 0, "副");
    ASSERT_TRUE(rules.write());
    answer({{"您确定要排课？", MsgAnswer::Yes}, {"是否打开课表?", MsgAnswer::No}});
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    const QString text = dialog->Label1->text();
    EXPECT_TRUE(text.contains("自动排课完成!但")) << text.toStdString();
    EXPECT_TRUE(text.contains("未排上 4 节")) << text.toStdString();
    ASSERT_TRUE(dialog->Command3->isVisible());
    dialogs.clear();
    QTest::mouseClick(dialog->Command3, Qt::LeftButton);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    const QStringList details = dialogs.asked()[0].details;
    EXPECT_TRUE(details.contains("高一1班 音乐 少 2 节")) << details.join('\n').toStdString();
    EXPECT_TRUE(details.contains("高一2班 音乐 少 2 节")) << details.join('\n').toStdString();
}

TEST_F(RunDialogTest, RunStoppedByBadDataDoesNotOfferTheTimetable)
{
    ASSERT_TRUE(Module1::ExecuteSql("INSERT INTO 教师课程 (教师,科目,年级,班级) VALUES ('甲','语文','高一',NULL),"
                                    "('乙','数学','高一','')"));
    answer({{"您确定要排课？", MsgAnswer::Yes}});
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    ASSERT_GE(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.asked().back().title, "出错啦");
    EXPECT_FALSE(dialog->Label1->text().contains("自动排课完成")) << dialog->Label1->text().toStdString();
    EXPECT_EQ(timetableRows(), 0);
    EXPECT_EQ(timetableOpened, 0);
    EXPECT_TRUE(dialog->Command1->isEnabled());
}

// A database that refuses writes (a read-only folder, a full disk): the run says in its
// own text what was not saved and why, with no box of the database's raw text before
// it and no offer to open a timetable that was not saved.
TEST_F(RunDialogTest, ARunWhoseSaveIsRefusedEndsWithItsReasonAndOffersNothing)
{
    ASSERT_TRUE(testsupport::refuseDatabaseWrites(data.file("Database.db")));
    answer({{"您确定要排课？", MsgAnswer::Yes}, {"是否打开课表?", MsgAnswer::Yes}});
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages(), QStringList({"您确定要排课？"})) << dialogs.messages().join("|").toStdString();
    const QString text = dialog->Label1->text();
    EXPECT_TRUE(text.contains("   课表保存失败,课表仍是上次排课的结果!\r\n   原因：文件夹或磁盘是只读的"))
        << text.toStdString();
    EXPECT_LT(text.indexOf("原因："), text.indexOf("readonly database")) << "the raw text comes last";
    EXPECT_EQ(timetableOpened, 0);
    EXPECT_EQ(timetableRows(), 0);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->Command1->isEnabled());
}

TEST_F(RunDialogTest, CancelOutsideARunClosesTheDialog)
{
    answer({{"您确定要取消排课吗？", MsgAnswer::Yes}});
    QTest::mouseClick(dialog->Command2, Qt::LeftButton);
    EXPECT_TRUE(dialog->cancelRequested());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dialog);
}

// After a teacher is replaced in 教师课程, a run moves the lessons of the saved records
// about the old teacher: the run names them once, after its completion text.
TEST_F(RunDialogTest, ARunThatMovesTheLessonsOfSavedRecordsNamesThem)
{
    answer({{"您确定要排课？", MsgAnswer::Yes}, {"是否打开课表?", MsgAnswer::No}});
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), 2);
    // A cover of 王语's first Monday lesson in 1班 (2014-03-10 is a Monday).
    const platform::RecordsetPtr first = Module1::OpenRecordset(
        "select 节数 from 课表 where 班级='1班' and 星期=1 and 教师='王语' order by 节数 limit 1");
    ASSERT_TRUE(first && first->RecordCount() == 1);
    const QString period = first->Text(0);
    ASSERT_TRUE(Module1::ExecuteSql(
        "insert into 调代课表 (调代类型,年级,班级,星期,节数,教师,科目,原上课日期,调课教师,调课科目,调课班级,调课星期,"
        "调课节数,新上课日期,请假原因,请假起始日期,请假结束日期) values ('代课','高一','1班',1," + period
        + ",'王语','语文','2014-03-10','赵体','语文','1班',1," + period + ",'2014-03-10','因病','2014-03-10','2014-03-10')"));
    ASSERT_TRUE(Module1::ExecuteSql("update 教师课程 set 教师='新语' where 教师='王语' and 班级='1班'"));
    dialogs.clear();
    answer({{"您确定要排课？", MsgAnswer::Yes}, {"是否打开课表?", MsgAnswer::No}});
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    const QStringList said = dialogs.messages();
    ASSERT_EQ(said.size(), 3) << said.join(" | ").toStdString();
    EXPECT_TRUE(said[1].contains("编号1 代课 王语 1班 语文 2014-03-10 第" + period + "节")) << said[1].toStdString();
    EXPECT_EQ(said[2], "是否打开课表?");
}
