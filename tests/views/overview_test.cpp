#include "datastore/database.h"
#include "platform/dialogs.h"
#include "platform/grid/flex_grid.h"
#include "platform/grid/flex_grid_delegate.h"
#include "platform/widgets/window_registry.h"
#include "support/temp_data_dir.h"
#include "views/overview.h"
#include "views/overview_window.h"
#include "views/timetable_window.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace views;

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

TEST(OverviewPages, LastEntryAndNextPage)
{
    struct Case {
        int start, count, last;
        bool next;
    } cases[] = {
        {1, 13, 6, true}, {7, 13, 12, true}, {13, 13, 13, false},
        {1, 12, 6, true}, {7, 12, 12, false}, // 7 + 5 is not less than 12
        {1, 6, 6, false}, {1, 0, 0, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(pageLast(c.start, c.count), c.last) << c.start << "/" << c.count;
        EXPECT_EQ(hasNextPage(c.start, c.count), c.next) << c.start << "/" << c.count;
    }
}

// Thirteen classes 01班 … 13班, each with 语文 in period 1 of day 1, taught by 语1 …
// 语7 two classes each; 数师 teaches 01班 and 02班 together in period 2; 王 teaches
// 班会 in 03班 and 体育 in 09班, 李 体育 in 05班; 13班 has a lesson on day 6.
class OverviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        int id = 0;
        auto add = [&](const QString &cls, int day, int period, const char *subject, const QString &teacher) {
            ASSERT_TRUE(Module1::ExecuteSql(
                "insert into 课表 (ID,年级,班级,星期,节数,科目,教师,状态) values (?,?,?,?,?,?,?,'')",
                {++id, "高一", cls, day, period, subject, teacher}));
        };
        for (int k = 1; k <= 13; ++k)
            add(className(k), 1, 1, "语文", QStringLiteral("语%1").arg((k + 1) / 2));
        add(className(1), 1, 2, "数学", "数师");
        add(className(2), 1, 2, "数学", "数师");
        add(className(9), 2, 2, "体育", "王");
        add(className(3), 2, 1, "班会", "王");
        add(className(5), 2, 2, "体育", "李");
        add(className(13), 6, 3, "自习", "值班");
        add(className(4), 1, 2, "", ""); // a free cell: no subject, no teacher
        Windows::clearRegistry();
        views::registerWindows();
    }
    void TearDown() override
    {
        delete Windows::find("C4所有课表");
        Windows::clearRegistry();
    }
    static QString className(int k) { return QStringLiteral("%1班").arg(k, 2, 10, QLatin1Char('0')); }

    C4所有课表 *openOverview()
    {
        auto *w = dynamic_cast<C4所有课表 *>(Windows::show("C4所有课表"));
        QCoreApplication::processEvents();
        return w;
    }
    static QStringList titles(const C4所有课表 *w)
    {
        QStringList t;
        for (QLabel *l : w->lblTitle)
            t << l->text();
        return t;
    }
    static QList<bool> shown(const C4所有课表 *w)
    {
        QList<bool> v;
        for (platform::FlexGrid *g : w->MSFlexGrid1)
            v << !g->isHidden();
        return v;
    }
    static void chooseSubject(C4所有课表 *w, const QString &subject)
    {
        QComboBox *box = w->cmbTeacher;
        box->showPopup();
        QAbstractItemView *view = box->view();
        const QModelIndex index = view->model()->index(box->findText(subject), 0);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        QCoreApplication::processEvents();
    }

    // Every day column inside the grid's view, so that no day needs a sideways scroll,
    // and every text whole inside its cell in 10 px or more.
    static void expectWeekInSightAndReadable(const platform::FlexGrid &g, const std::string &what)
    {
        for (int c = 0; c < g.Cols(); ++c)
            EXPECT_LE(g.cellRect(0, c).right(), g.viewport()->width() - 1) << what << ", column " << c;
        for (int r = 0; r < g.Rows(); ++r)
            for (int c = 0; c < g.Cols(); ++c) {
                if (g.TextMatrix(r, c).isEmpty())
                    continue;
                const QRect cell = g.cellRect(r, c);
                const platform::CellTextLayout text = platform::layoutCellText(g, r, c, cell);
                EXPECT_GE(QFontInfo(text.font).pixelSize(), 10) << what << ", " << r << "," << c;
                const QFontMetrics metrics(text.font);
                for (const QString &line : text.lines)
                    EXPECT_LE(metrics.horizontalAdvance(line), cell.width() - 3) << what << ": " << line.toStdString();
                EXPECT_TRUE(cell.contains(text.bounds)) << what << ", " << r << "," << c;
            }
    }

    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
};

TEST_F(OverviewTest, ListsAndSubjectTeachersOrder)
{
    C4所有课表 *w = openOverview();
    ASSERT_NE(w, nullptr);
    QStringList subjects;
    for (int i = 0; i < w->cmbTeacher->count(); ++i)
        subjects << w->cmbTeacher->itemText(i);
    EXPECT_EQ(subjects, (QStringList{"班会", "数学", "体育", "语文", "自习"})) << "a free cell is no subject";
    EXPECT_EQ(w->ClassList.size(), 13);
    // By the smallest class over all lessons: 王's 03班 班会 puts him before 李.
    EXPECT_EQ(subjectTeachers("体育"), (QStringList{"王", "李"}));
    EXPECT_EQ(subjectTeachers("语文").size(), 7);
}

TEST_F(OverviewTest, OpensOnTheFirstClassPage)
{
    C4所有课表 *w = openOverview();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "  多人 多班 课表");
    EXPECT_EQ(w->L2->text(), "多班 多人 课表");
    EXPECT_EQ(w->cmbTeacher->currentText(), "请选择科目");
    EXPECT_EQ(w->cmbTeacher->count(), 5);
    EXPECT_FALSE(w->chkClass->isHidden());
    EXPECT_TRUE(w->cmbTeacher->isHidden());
    EXPECT_EQ(titles(w), (QStringList{"01班课表", "02班课表", "03班课表", "04班课表", "05班课表", "06班课表"}));

    const platform::FlexGrid &g = *w->MSFlexGrid1[0];
    ASSERT_EQ(g.Cols(), 7) << "six weekdays in 课表: every grid has six";
    ASSERT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(0, 0), "星期");
    EXPECT_EQ(g.TextMatrix(0, 1), "周一");
    EXPECT_EQ(g.TextMatrix(0, 6), "周六");
    EXPECT_EQ(g.TextMatrix(3, 0), "3");
    EXPECT_EQ(g.TextMatrix(1, 1), "语文");
    EXPECT_EQ(g.TextMatrix(2, 1), "数学");
    EXPECT_EQ(g.RowHeight(1), 300);
    EXPECT_EQ(g.ColWidth(3), g.ColWidth(6)) << "the days share the grid's width";
    EXPECT_EQ(g.ColAlignment(2), platform::FlexGrid::AlignCenterCenter);

    w->chkClass->click();
    EXPECT_EQ(g.TextMatrix(1, 1), "语文\r\n语1");
    EXPECT_EQ(g.RowHeight(1), 440);
    w->chkClass->click();
    EXPECT_EQ(g.TextMatrix(1, 1), "语文");
    EXPECT_EQ(g.RowHeight(1), 300);
}

TEST_F(OverviewTest, PagingThroughThirteenClassesAndBackAcrossAModeSwitch)
{
    C4所有课表 *w = openOverview();
    QTest::mouseClick(w->cmdUp, Qt::LeftButton);
    EXPECT_EQ(w->ClassPageStart, 1) << "no page before the first";
    QTest::mouseClick(w->cmdDown, Qt::LeftButton);
    EXPECT_EQ(titles(w).front(), "07班课表");
    QTest::mouseClick(w->cmdDown, Qt::LeftButton);
    EXPECT_EQ(titles(w), (QStringList{"13班课表", "", "", "", "", ""}));
    EXPECT_EQ(shown(w), (QList<bool>{true, false, false, false, false, false}));
    QTest::mouseClick(w->cmdDown, Qt::LeftButton);
    EXPECT_EQ(w->ClassPageStart, 13);
    QTest::mouseClick(w->cmdUp, Qt::LeftButton);
    EXPECT_EQ(titles(w).front(), "07班课表");
    EXPECT_EQ(shown(w), QList<bool>(6, true));

    // Teacher mode without a subject: blank titles, empty grids, no paging.
    QTest::mouseClick(w->optType[1], Qt::LeftButton);
    EXPECT_TRUE(w->chkClass->isHidden());
    EXPECT_FALSE(w->cmbTeacher->isHidden());
    EXPECT_EQ(titles(w), QStringList(6, ""));
    EXPECT_EQ(w->MSFlexGrid1[0]->TextMatrix(1, 1), "");
    QTest::mouseClick(w->cmdDown, Qt::LeftButton);
    QTest::mouseClick(w->cmdUp, Qt::LeftButton);
    EXPECT_EQ(titles(w), QStringList(6, ""));
    EXPECT_EQ(w->TeacherPageStart, 1);

    QTest::mouseClick(w->optType[0], Qt::LeftButton);
    EXPECT_EQ(titles(w).front(), "07班课表");
}

TEST_F(OverviewTest, TeacherPagesOfASubject)
{
    C4所有课表 *w = openOverview();
    QTest::mouseClick(w->optType[1], Qt::LeftButton);
    chooseSubject(w, "语文");
    EXPECT_EQ(titles(w), (QStringList{"语1课表", "语2课表", "语3课表", "语4课表", "语5课表", "语6课表"}));
    const platform::FlexGrid &g = *w->MSFlexGrid1[0];
    EXPECT_EQ(g.TextMatrix(1, 1), "01班\r\n02班") << "two classes at one time";
    EXPECT_EQ(g.RowHeight(2), 380);
    EXPECT_GT(g.ColWidth(1), 0);
    EXPECT_EQ(g.ColWidth(2), g.ColWidth(1));

    QTest::mouseClick(w->cmdDown, Qt::LeftButton);
    EXPECT_EQ(titles(w), (QStringList{"语7课表", "", "", "", "", ""}));
    EXPECT_EQ(w->MSFlexGrid1[0]->TextMatrix(1, 1), "13班");
    EXPECT_EQ(w->MSFlexGrid1[0]->RowHeight(2), 300) << "one class at a time";

    chooseSubject(w, "体育");
    EXPECT_EQ(w->TeacherPageStart, 1);
    EXPECT_EQ(titles(w).mid(0, 3), (QStringList{"王课表", "李课表", ""}));
    EXPECT_EQ(w->MSFlexGrid1[0]->TextMatrix(1, 2), "03班");
    EXPECT_EQ(w->MSFlexGrid1[0]->TextMatrix(2, 2), "09班");
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // Back in class mode and again in teacher mode: both pages as they were.
    QTest::mouseClick(w->optType[0], Qt::LeftButton);
    QTest::mouseClick(w->optType[1], Qt::LeftButton);
    EXPECT_EQ(titles(w).mid(0, 2), (QStringList{"王课表", "李课表"}));
}

// Long teacher names, as a school naming its teachers by grade and subject has them,
// stay whole and readable with the names on: the day columns grow, the font does not
// shrink below 10 px.
TEST_F(OverviewTest, TeacherNamesAreDrawnWholeAndReadable)
{
    ASSERT_TRUE(Module1::ExecuteSql("update 课表 set 教师='高一语文师12' where 科目='语文'"));
    ASSERT_TRUE(Module1::ExecuteSql("update 课表 set 科目='信息技术' where 科目='数学'"));
    C4所有课表 *w = openOverview();
    w->chkClass->click();
    const platform::FlexGrid &g = *w->MSFlexGrid1[0];
    ASSERT_EQ(g.TextMatrix(1, 1), "语文\r\n高一语文师12");
    expectWeekInSightAndReadable(g, "names on");
}

// The whole week of every timetable on the page is in sight, six days here, with the
// names on or off and in teacher mode: the days share the grid's width instead of
// scrolling sideways, and names too long for a day wrap.
TEST_F(OverviewTest, WholeWeekInSight)
{
    ASSERT_TRUE(Module1::ExecuteSql("update 课表 set 教师='高一语文师12' where 科目='语文'"));
    C4所有课表 *w = openOverview();
    const std::function<void()> pages[] = {
        [] {},
        [w] { w->chkClass->click(); },
        [this, w] {
            QTest::mouseClick(w->optType[1], Qt::LeftButton);
            chooseSubject(w, "数学");
        },
    };
    const char *names[] = {"names off", "names on", "teacher mode"};
    for (int k = 0; k < 3; ++k) {
        pages[k]();
        for (int i = 0; i < TimetablesPerPage; ++i)
            if (!w->MSFlexGrid1[i]->isHidden() && !w->lblTitle[i]->text().isEmpty())
                expectWeekInSightAndReadable(*w->MSFlexGrid1[i], names[k] + (", " + w->lblTitle[i]->text().toStdString()));
    }
}
