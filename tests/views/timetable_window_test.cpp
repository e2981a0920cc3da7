/*
 * The tests open the timetable window over the fixture's small school, drive it by mouse clicks
 * and combo box choices, and read back grid texts, colours, captions, geometry and recorded
 * dialogs. Data goes from the 课表 rows through the session's timetable model into the main grid, so
 * rows changed by SQL count once they are in place before open() or a reload follows. Drawing the
 * whole school also leaves a conflict report, which the class and teacher views use for their
 * colours. In the whole-school grid a lesson stands in column 2 + (day - 1) * 3 + (period - 1),
 * below two header rows.
 */
#include "views_fixture.h"

#include "controls/image/png_control.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <cmath>

using namespace views;

TEST_F(ViewsTest, OpeningLoadsTheModelFillsTheListsAndDrawsTheWholeSchool)
{
    open();
    // Two classes with 2 days of 3 periods make 2 * 2 * 3 = 12 cells, and the free one of 2班 is
    // counted among them.
    EXPECT_EQ(session::school().timetable().Count(), 12);
    EXPECT_EQ(model("2班", 2, 3), "") << "a free cell of 课表 is held as an empty cell, as a run makes it";
    EXPECT_EQ(window->Combo1->count(), 2);
    // The placeholder is text of the edit field and no list entry: the count above is 2, one for
    // each class.
    EXPECT_EQ(window->Combo1->currentText(), "选班");
    EXPECT_EQ(window->Combo2->findText(""), -1) << "a free cell is no teacher";
    EXPECT_EQ(window->Combo2->count(), 6);
    EXPECT_EQ(window->Combo2->currentText(), "选人");

    auto &g = grid();
    // Two header rows and one row per class give 4; two leading columns and 2 * 3 periods give 8.
    ASSERT_EQ(g.Rows(), 4);
    ASSERT_EQ(g.Cols(), 8);
    EXPECT_EQ(g.FixedRows(), 2);
    EXPECT_EQ(g.TextMatrix(0, 0), "总  课\r\n\r\n程  表");
    EXPECT_EQ(g.TextMatrix(1, 0), g.TextMatrix(0, 0));
    EXPECT_EQ(g.TextMatrix(0, 1), "星 期");
    EXPECT_EQ(g.TextMatrix(1, 1), "节 次");
    EXPECT_EQ(g.TextMatrix(0, 4), "星期一");
    EXPECT_EQ(g.TextMatrix(0, 5), "星期二");
    // Column 7 is day 2, period 3: 2 + (2 - 1) * 3 + (3 - 1) = 7.
    EXPECT_EQ(g.TextMatrix(1, 7), "3");
    EXPECT_EQ(g.TextMatrix(2, 0), "高一");
    EXPECT_EQ(g.TextMatrix(3, 1), "2班");
    EXPECT_EQ(g.TextMatrix(2, 3), "数学");
    EXPECT_EQ(g.TextMatrix(3, 7), "");
    EXPECT_EQ(g.RowHeight(2), 480);
    EXPECT_EQ(g.RowHeight(1), 300);
    EXPECT_EQ(g.ColWidth(4), 420);
    EXPECT_TRUE(g.WordWrap());
    EXPECT_TRUE(window->Op1->isChecked());
    EXPECT_FALSE(window->personal().shown());
    EXPECT_EQ(window->Command6->Caption(), "调  整");
}

TEST_F(ViewsTest, WholeSchoolColoursEachConflictCodeAndFixedLessons)
{
    open();
    // Row and column are grid positions, so {2, 5} is 1班 on day 2, period 1, where the fixture
    // blocks 体育. The last two cases have colour 0 and guard against colouring cells without a
    // conflict or a fixed status.
    struct Case {
        int row, col;
        platform::ColorRef colour;
        const char *what;
    } cases[] = {
        {2, 2, ClashOrange, "teacher clash, 1班"},
        {3, 2, ClashOrange, "teacher clash, 2班"},
        {2, 5, BlockedCyan, "blocked time"},
        {2, 7, UnavailableBlue, "teacher unavailable"},
        {2, 3, ExclusionCrimson, "exclusion"},
        {3, 4, FixedLessonGreen, "fixed lesson"},
        {2, 6, 0, "ordinary lesson"},
        {3, 7, 0, "free cell"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fore(c.row, c.col), c.colour) << c.what;
    // The report is keyed by grade, class, day and period, and its text begins with the conflict
    // code and an underscore. Taking two characters compares the code together with its separator.
    EXPECT_EQ(window->wholeSchool().conflicts().Item(datastore::Timetable::makeKey("高一", "1班", 2, 1)).left(2), "2_");
}

TEST_F(ViewsTest, AConflictColourWinsOverTheFixedLessonGreen)
{
    // The lesson already breaks the blocked time; the fixed status gives it a second claim on the
    // text colour. The update has to come before open(), which draws from the stored rows.
    ASSERT_TRUE(Module1::ExecuteSql("update 课表 set 状态='固定科目' where 班级='1班' and 星期=2 and 节数=1"));
    open();
    // A fixed lesson is still reported as a conflict, which is why the two colours compete for
    // this cell at all.
    ASSERT_TRUE(window->wholeSchool().conflicts().Exists(datastore::Timetable::makeKey("高一", "1班", 2, 1)));
    EXPECT_EQ(fore(2, 5), BlockedCyan);
}

TEST_F(ViewsTest, TeacherNamesLayout)
{
    open();
    // The click alone redraws the grid; no build button is pressed. The taller rows, 720 against
    // 480, hold the subject, a blank line and the teacher.
    window->Check1->click();
    auto &g = grid();
    EXPECT_EQ(g.TextMatrix(2, 2), "语文\r\n\r\n王语");
    EXPECT_EQ(g.TextMatrix(3, 7), "") << "a free cell shows nothing";
    EXPECT_EQ(g.RowHeight(2), 720);
    EXPECT_EQ(g.ColWidth(1), 720);
    EXPECT_FALSE(g.WordWrap());
}

TEST_F(ViewsTest, AFreeCellOfARunBuiltModelStaysEmpty)
{
    open();
    // The empty text is put in through the model's own setter, under the key the free cell already
    // has, so the redraw meets a present but empty item rather than an absent one.
    session::school().timetable().SetItem(datastore::Timetable::makeKey("高一", "2班", 2, 3), "");
    window->Check1->click();
    EXPECT_EQ(grid().TextMatrix(3, 7), "");
}

TEST_F(ViewsTest, AnEmptyTimetableEndsTheBuildWithTheErrorBox)
{
    // The fixture has written its 12 rows by now, so they are removed before the window opens and
    // builds its first view.
    ASSERT_TRUE(Module1::ExecuteSql("delete from 课表"));
    open();
    // This must stop the test when no dialog was asked, because back() on an empty list is
    // undefined.
    ASSERT_FALSE(dialogs.asked().empty());
    EXPECT_TRUE(dialogs.messages().back().startsWith("Error:"));
    EXPECT_EQ(dialogs.asked().back().title, "出错啦!");
    EXPECT_EQ(dialogs.asked().back().icon, platform::MsgIcon::Exclamation);
}

TEST_F(ViewsTest, ClassViewShowsTheWeekWithColoursFromTheLastReport)
{
    open();
    chooseClass("1班");
    auto &g = grid();
    // Here rows are periods and columns are days: one header row and 3 periods, one heading column
    // and 2 days. Cell (2, 1) is therefore period 2 of day 1.
    ASSERT_EQ(g.Rows(), 4);
    ASSERT_EQ(g.Cols(), 3);
    EXPECT_EQ(g.TextMatrix(0, 0), "星  期");
    EXPECT_EQ(g.TextMatrix(0, 2), "星期二");
    EXPECT_EQ(g.TextMatrix(3, 0), "3");
    EXPECT_EQ(g.TextMatrix(2, 1), "数学\r\n\r\n李数");
    EXPECT_EQ(g.RowHeight(1), 680);
    // The same four conflicts as in the whole-school grid, at turned positions: day 2, period 1
    // moves from column 5 to cell (1, 2). They rest on the report of the build done by open(), so
    // that build must come first.
    EXPECT_EQ(fore(1, 1), ClashOrange);
    EXPECT_EQ(fore(1, 2), BlockedCyan);
    EXPECT_EQ(fore(3, 2), UnavailableBlue);
    EXPECT_EQ(fore(2, 1), ExclusionCrimson);
    EXPECT_TRUE(window->personal().shown());
    EXPECT_TRUE(window->personal().showsClass());
    EXPECT_EQ(window->personal().grade(), "高一");
    EXPECT_EQ(window->personal().cls(), "1班");
    // The caption changes with the view itself; Command6 has not been clicked in this test.
    EXPECT_EQ(window->Command6->Caption(), "停  调");
    EXPECT_FALSE(window->Check1->isVisible());
    EXPECT_TRUE(window->Check2->isVisible());
}

TEST_F(ViewsTest, ClassViewRefusals)
{
    open();
    QTest::mouseClick(window->Command2, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages().back(), "请选择您要查询的班级!");
    EXPECT_FALSE(window->personal().shown()) << "nothing chosen changes nothing";

    // Text typed by hand can name a class outside the list. Unlike the empty choice above, it does
    // switch to the class view, which then reports an error and leaves the lesson cells empty.
    window->Combo1->setEditText("3班");
    QTest::mouseClick(window->Command2, Qt::LeftButton);
    EXPECT_TRUE(dialogs.messages().back().startsWith("Error:"));
    EXPECT_TRUE(window->personal().showsClass());
    EXPECT_EQ(grid().TextMatrix(1, 1), "");
}

TEST_F(ViewsTest, StepButtonsWalkTheClassListWithoutWrapping)
{
    open();
    QTest::mouseClick(window->cmdClassUp, Qt::LeftButton);
    EXPECT_FALSE(window->personal().shown()) << "\"<\" with nothing chosen does nothing";
    QTest::mouseClick(window->cmdClassDown, Qt::LeftButton);
    EXPECT_EQ(window->personal().cls(), "1班");
    QTest::mouseClick(window->cmdClassDown, Qt::LeftButton);
    EXPECT_EQ(window->personal().cls(), "2班");
    // The class on show is blanked so that a needless redraw would be seen: with \"2班\" left in
    // place, doing nothing and showing 2班 again would look the same.
    window->personal().setClass(window->personal().grade(), "");
    QTest::mouseClick(window->cmdClassDown, Qt::LeftButton);
    EXPECT_EQ(window->personal().cls(), "") << "\">\" on the last class does nothing";
    // The step back still reaches 1班 although the shown class was blanked, so the buttons do not
    // take their starting point from personal().
    QTest::mouseClick(window->cmdClassUp, Qt::LeftButton);
    EXPECT_EQ(window->personal().cls(), "1班");
}

TEST_F(ViewsTest, TeacherViewListsEveryClassOfASlot)
{
    open();
    chooseTeacher("王语");
    auto &g = grid();
    // 王语 is in both classes on day 1, period 1, so the cell holds two lines, one per class,
    // instead of one lesson hiding the other.
    EXPECT_EQ(g.TextMatrix(1, 1), "1班 语文\r\n2班 语文");
    EXPECT_EQ(g.TextMatrix(3, 1), "2班 班会");
    EXPECT_EQ(fore(3, 1), FixedLessonGreen);
    EXPECT_EQ(fore(1, 1), ClashOrange);
    // 王语 has no lesson on day 2, yet the grid keeps one heading column and both days.
    EXPECT_EQ(g.Cols(), 3) << "a free day still gets its column";
    EXPECT_EQ(g.RowHeight(2), 880);
    EXPECT_FALSE(window->personal().showsClass());
    EXPECT_TRUE(window->personal().shown());

    // With Check3 off the subject is dropped from the text. 孙体 has 1班 on day 1, period 3, cell (3,
    // 1), and 2班 on day 2, period 2, cell (2, 2).
    window->Check3->setChecked(false);
    chooseTeacher("孙体");
    EXPECT_EQ(g.TextMatrix(3, 1), "1班");
    EXPECT_EQ(g.TextMatrix(2, 2), "2班");

    window->Combo2->setEditText("无名");
    QTest::mouseClick(window->Command3, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages().back(), "找不到此教师的信息，或者数据有误！");
}

TEST_F(ViewsTest, AdjustToggleWorksOnlyInTheWholeSchoolView)
{
    open();
    QTest::mouseClick(window->Command6, Qt::LeftButton);
    EXPECT_TRUE(window->adjustment().adjusting());
    EXPECT_EQ(window->Command6->Caption(), "停  调");
    EXPECT_EQ(window->windowTitle(), "课表调整完成后，点击全校课表保存.");

    // Ending the adjustment by a new build resets the caption but leaves the window title as it
    // was; the toggle further down does restore the title.
    QTest::mouseClick(window->Command1, Qt::LeftButton);
    EXPECT_FALSE(window->adjustment().adjusting()) << "a new whole-school build ends adjusting";
    EXPECT_EQ(window->Command6->Caption(), "调  整");
    EXPECT_EQ(window->windowTitle(), "课表调整完成后，点击全校课表保存.");

    // The first click starts adjusting again and the second stops it, so the pair checks the
    // toggle's own way out.
    QTest::mouseClick(window->Command6, Qt::LeftButton);
    QTest::mouseClick(window->Command6, Qt::LeftButton);
    EXPECT_FALSE(window->adjustment().adjusting());
    EXPECT_EQ(window->windowTitle(), "课表查询");

    chooseClass("1班");
    // The list is emptied so that the comparison below covers the refusal alone, and a second box
    // would fail it.
    dialogs.clear();
    QTest::mouseClick(window->Command6, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages(), QStringList{"请在全校课表下调整，谢谢！"});
    EXPECT_FALSE(window->adjustment().adjusting());
}

TEST_F(ViewsTest, WholeSchoolClickFillsTheSidePanelAndTheBalance)
{
    // The balance reads the weekly counts as 科目课时 holds them now, not as the last
    // run copied them into 临时课时.
    ASSERT_TRUE(Module1::ExecuteSql("insert into 科目课时 (ID,年级,科目,课时,连堂课,主副课) values "
                                    "(1,'高一','语文',2,0,'主'),(2,'高一','英语',2,0,'主'),(3,'高一','体育',1,0,'副')"));
    // 语文 is given 1 lesson here against 2 in 科目课时. 1班 has one 语文 lesson placed, so reading this
    // table by mistake would make the subject look balanced and would miss 体育 altogether.
    ASSERT_TRUE(Module1::ExecuteSql("insert into 临时课时 (年级,班级,科目,课时,连堂课,主副课) values "
                                    "('高一','1班','语文',1,0,'主'),('高一','1班','英语',2,0,'主')"));
    open();
    click(2, 6); // 1班, 星期二 2: 英语 张英
    EXPECT_TRUE(window->Picture2->isVisible());
    EXPECT_EQ(window->Text1->text(), "1班");
    EXPECT_EQ(window->Text2->text(), "张英");
    EXPECT_EQ(window->Text3->text(), "英语");

    auto &week = *window->MSFlexGrid2;
    EXPECT_EQ(week.TextMatrix(0, 2), "二");
    // The small week grid has periods down and days across, and shortens 数学 to its first
    // character.
    EXPECT_EQ(week.TextMatrix(2, 1), "数");

    auto &balance = *window->MSFlexGrid4;
    // One header row and the three subjects of 科目课时.
    ASSERT_EQ(balance.Rows(), 4);
    EXPECT_EQ(balance.TextMatrix(0, 3), "已排");
    EXPECT_EQ(balance.TextMatrix(3, 1), "语文");
    EXPECT_EQ(balance.TextMatrix(3, 2), "2");
    EXPECT_EQ(balance.TextMatrix(3, 3), "1");
    // For 1班, 语文 has 1 lesson placed of 2 and 体育 has 2 placed of 1, so both too few and too many
    // count as unbalanced. The number after the underscore is the weekly count, not the
    // difference. 英语 has 2 of 2 and is left out.
    EXPECT_EQ(window->sidePanel().manualEntryItems(), (QStringList{"体育_1", "语文_2"}));
    EXPECT_EQ(backAt(balance, 3, 2), UnbalancedRed);
    EXPECT_EQ(backAt(balance, 2, 2), 0u) << "a balanced subject stays uncoloured";

    auto &side = *window->MSFlexGrid3;
    EXPECT_EQ(side.TextMatrix(0, 0), "星期");
    // The side grid shows the week of the clicked teacher: 张英 has 1班 on day 2 in periods 2 and 3,
    // and the second of these keeps its conflict colour.
    EXPECT_EQ(side.TextMatrix(2, 2), "1班");
    EXPECT_EQ(side.TextMatrix(3, 2), "1班");
    EXPECT_EQ(foreAt(side, 3, 2), UnavailableBlue);
    EXPECT_EQ(side.ColWidth(0), 430);

    // The clicked teacher's lessons of that subject turn grey; another teacher's
    // click moves the grey.
    EXPECT_EQ(back(2, 6), SameTeacherGrey);
    EXPECT_EQ(back(2, 7), SameTeacherGrey);
    click(3, 5); // 2班 英语 周英
    EXPECT_EQ(back(2, 6), White);
    EXPECT_EQ(back(3, 5), SameTeacherGrey);
    // 2班 has one 英语 and one 语文 lesson against 2 each, while its single 体育 lesson matches the count
    // of 1.
    EXPECT_EQ(window->sidePanel().manualEntryItems(), (QStringList{"英语_2", "语文_2"}))
        << "the grade's weekly counts reach each of its classes";
}

TEST_F(ViewsTest, RightClickMenuOffersAdjustmentAndManualEntry)
{
    bool manualEntryOpened = false;
    Windows::registerWindow("D6手工录入", [&](QWidget *owner) {
        manualEntryOpened = true;
        return new QWidget(owner, Qt::Window);
    });
    open();
    // The fixture's chooser answers at once with this value, so it has to be set before the click.
    // Choices count from 1: 2 takes the second item, 手工录入.
    menuChoice = 2;
    click(2, 6, Qt::RightButton);
    EXPECT_EQ(menuItems, (QStringList{"调整课表", "手工录入", "导出数据"}));
    EXPECT_EQ(dialogs.messages().back(),
              "此班所有课程都已经正确安排,不需要手动录入!如需调整请使用调整功能,谢谢!");
    EXPECT_FALSE(manualEntryOpened);

    // The list of open subjects decides between the message and the window, so filling it by hand
    // is enough to take the other branch.
    window->sidePanel().setManualEntryItems({"语文_2"});
    click(2, 6, Qt::RightButton);
    EXPECT_TRUE(manualEntryOpened);

    menuChoice = 1;
    click(2, 6, Qt::RightButton);
    EXPECT_TRUE(window->adjustment().adjusting());
}

TEST_F(ViewsTest, TheMenuImageIsDrawnInBothStates)
{
    open();
    for (png *image : {window->png1, window->png2}) {
        ASSERT_NE(image->GetImagePointer(), nullptr) << image->objectName().toStdString();
        image->setVisible(true);
        // grab() paints the control into an image, so what is counted is the drawn result and not
        // merely a loaded picture.
        const QImage shot = image->grab().toImage();
        QSet<QRgb> colours;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                colours.insert(shot.pixel(x, y));
        EXPECT_GT(colours.size(), 2) << "a picture, not a blank area";
    }
}

TEST_F(ViewsTest, LegendLabelsReadOnTheWhitePanel)
{
    open();
    // Relative luminance as WCAG defines it: sRGB channels are made linear, then weighted. White
    // has luminance 1, so the contrast with it is 1.05 / (L + 0.05): black gives 21, and the limit
    // of 4.5 allows a luminance of about 0.183 at most.
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    for (const char *name : {"lblLabel1_0", "lbl_1", "lblLabel1_1", "lblLabel1_2", "La1_2", "La1_1", "Label3", "Label4",
                             "Label2", "Label1"}) {
        auto *label = window->findChild<QLabel *>(name);
        ASSERT_NE(label, nullptr) << name;
        // Qt polishes a widget when it is first shown, so a label still hidden could report a
        // palette without its style applied.
        label->ensurePolished();
        const QColor text = label->palette().color(QPalette::WindowText);
        EXPECT_GE(1.05 / (luminance(text) + 0.05), 4.5) << name << " " << text.name().toStdString();
    }
}

TEST_F(ViewsTest, ListsFollowTheStoredTimetableAndKeepTheChoice)
{
    open();
    chooseClass("2班");
    // ID 99 keeps clear of the fixture's rows 1 to 12. The row brings both a new class and a new
    // teacher, so both lists have to grow.
    ASSERT_TRUE(Module1::ExecuteSql("insert into 课表 (ID,年级,班级,星期,节数,科目,教师,状态) "
                                    "values (99,'高一','3班',1,1,'语文','吴语','')"));
    session::school().reloadTimetable(); // as after a run or a restore
    EXPECT_EQ(window->Combo1->findText("3班"), 2);
    EXPECT_EQ(window->Combo1->currentText(), "2班") << "the chosen class stays chosen";
    EXPECT_GE(window->Combo2->findText("吴语"), 0);
    EXPECT_EQ(window->Combo2->currentText(), "选人") << "the placeholder stays";
    // The six teachers of the fixture and the new one.
    EXPECT_EQ(window->Combo2->count(), 7);
}

TEST_F(ViewsTest, TheWholeSchoolDrawnAfterTheWorkloadStartsAtItsFirstLesson)
{
    open();
    window->resize(260, 170); // small enough for the grid to scroll both ways
    QTest::mouseClick(window->Command1, Qt::LeftButton);
    QCoreApplication::processEvents();
    const QRect firstLesson = grid().cellRect(2, 2);
    // Two empty rectangles would compare equal at the end, so the reference position must be a
    // visible cell.
    ASSERT_FALSE(firstLesson.isEmpty());

    // The workload leaves its current cell on its last row and column; the smaller
    // whole-school table that follows is not scrolled to where that cell ends up.
    QTest::mouseClick(window->Command5, Qt::LeftButton);
    QCoreApplication::processEvents();
    QTest::mouseClick(window->Command1, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid().cellRect(2, 2), firstLesson);
}

TEST_F(ViewsTest, TheSidePanelAndItsGridsEndInsideTheWindow)
{
    open(); // at the designed size, which is shorter than the panel's design
    click(2, 6);
    ASSERT_TRUE(window->Picture2->isVisible());
    // geometry() is relative to the parent widget, hence the panel is measured against the window
    // and its grids against the panel.
    EXPECT_TRUE(window->rect().contains(window->Picture2->geometry()));
    for (platform::FlexGrid *side : {window->MSFlexGrid2, window->MSFlexGrid3, window->MSFlexGrid4})
        EXPECT_TRUE(window->Picture2->rect().contains(side->geometry())) << side->objectName().toStdString();

    // 120 pixels less height makes the panel adapt once more; the events are processed so that the
    // resize has taken effect before measuring.
    window->resize(window->width(), window->height() - 120);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->rect().contains(window->Picture2->geometry())) << "after a resize";
    EXPECT_TRUE(window->Picture2->rect().contains(window->MSFlexGrid4->geometry())) << "after a resize";
}

TEST_F(ViewsTest, TheTeacherListOpensWideEnoughForItsLongestName)
{
    ASSERT_TRUE(Module1::ExecuteSql("insert into 课表 (ID,年级,班级,星期,节数,科目,教师,状态) "
                                    "values (99,'高一','3班',1,1,'语文','高一语文教师12','')"));
    open();
    QComboBox &teachers = *window->Combo2;
    ASSERT_GE(teachers.findText("高一语文教师12"), 0);
    teachers.showPopup();
    QCoreApplication::processEvents();
    const QAbstractItemView &list = *teachers.view();
    // The viewport is measured because the frame and a scroll bar take their room from the list's
    // full width.
    EXPECT_GE(list.viewport()->width(), list.fontMetrics().horizontalAdvance("高一语文教师12"))
        << "the name is shown whole, not cut to 高…2";
    teachers.hidePopup();
}

TEST_F(ViewsTest, TheWindowOpensInTheMiddleOfTheScreen)
{
    open();
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // The frame includes the title bar, and the available area leaves out system panels.
    // Whole-pixel centres round, so a difference of up to 2 is accepted.
    const QPoint offset = window->frameGeometry().center() - screen->availableGeometry().center();
    EXPECT_LE(std::abs(offset.x()), 2) << "off by " << offset.x() << "," << offset.y();
    EXPECT_LE(std::abs(offset.y()), 2) << "off by " << offset.x() << "," << offset.y();
}

TEST_F(ViewsTest, ConflictColoursReadAsTextOnWhiteAndKeepTheirHue)
{
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    // One key is reused: each turn overwrites its text with the next code, of which the part
    // before the underscore picks the colour.
    platform::OrderedDict<> report;
    struct Case {
        const char *code;
        int hue; // of the colour the legend names: orange, cyan, light blue, crimson
    } cases[] = {{"1", 30}, {"2", 180}, {"3", 240}, {"4", 344}};
    for (const Case &c : cases) {
        report.SetItem("k", QString(c.code) + "_x");
        const QColor colour = platform::fromColorRef(conflictColour(report, "k"));
        EXPECT_GE(1.05 / (luminance(colour) + 0.05), 4.5) << c.code << " " << colour.name().toStdString();
        // Darkening a colour keeps its hue, so a readable shade still matches the legend. Pure
        // cyan has luminance 0.787 and a contrast of only 1.25, so it needs a darker shade of hue
        // 180.
        EXPECT_NEAR(colour.hslHue(), c.hue, 3) << c.code;
    }
}

TEST_F(ViewsTest, TheNameBoxesShowTheirLongestName)
{
    ASSERT_TRUE(Module1::ExecuteSql("insert into 课表 (ID,年级,班级,星期,节数,科目,教师,状态) values "
                                    "(100,'高一','高一10班',1,1,'语文','欧阳明辉',''),"
                                    "(101,'高一','高一10班',1,2,'数学','高一数学老师十二号','')"));
    open(); // the longest teacher's name cannot fit its frame: the box stops at the frame
    // The widgets of one frame: its box, the name the box must show whole, and the two step
    // buttons to the right of it.
    struct Box {
        QComboBox *combo;
        const char *longest, *frame;
        QWidget *up, *down;
    };
    for (const Box &b : {Box{window->Combo1, "高一10班", "Shape2", window->cmdClassUp, window->cmdClassDown},
                         Box{window->Combo2, "欧阳明辉", "Shape3", window->cmdTeacherUp, window->cmdTeacherDown}}) {
        SCOPED_TRACE(b.longest);
        QLineEdit *edit = b.combo->lineEdit();
        b.combo->setCurrentIndex(b.combo->findText(QString::fromUtf8(b.longest)));
        const int needed = edit->fontMetrics().horizontalAdvance(QString::fromUtf8(b.longest));
        // Four pixels are taken off the field's width, so a name that only just fits does not
        // pass.
        EXPECT_GE(edit->contentsRect().width() - 4, needed) << "the box shows the whole name";
        EXPECT_LE(b.combo->geometry().right(), b.up->geometry().left()) << "the step buttons stay beside the box";
        // Together with the line above, this bounds the box from both sides: it may grow for the
        // name, but not over the buttons, nor may they be pushed out of the frame.
        EXPECT_LE(b.down->geometry().right(), window->findChild<QFrame *>(b.frame)->geometry().right());
    }
}

// A run or a restore may take away the class or teacher on show: the whole school
// takes its place, without an error box.
TEST_F(ViewsTest, AViewWhoseClassOrTeacherVanishedGivesWayToTheWholeSchool)
{
    // The change renames the class or teacher on show, so its lessons stay in the table under
    // another name.
    struct Case {
        bool classView;
        const char *shown, *change;
    } cases[] = {
        {true, "2班", "update 课表 set 班级='3班' where 班级='2班'"},
        {false, "周英", "update 课表 set 教师='吴英' where 教师='周英'"},
    };
    // The turns share one database: the second runs with 2班 already renamed to 3班, which leaves 周英
    // in place as a teacher.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        open();
        c.classView ? chooseClass(c.shown) : chooseTeacher(c.shown);
        ASSERT_TRUE(window->personal().shown());
        // Boxes from opening and choosing are dropped, so the check below covers the reload alone.
        dialogs.clear();
        ASSERT_TRUE(Module1::ExecuteSql(c.change));
        session::school().reload(); // as a finished run tells the windows
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(" | ").toStdString();
        EXPECT_FALSE(window->personal().shown());
        // In the class view this cell holds a period number, so the heading proves that the whole
        // school was drawn.
        EXPECT_EQ(grid().TextMatrix(1, 0), "总  课\r\n\r\n程  表");
        // open() constructs the new window before it releases the old one, so without this two
        // windows would follow the same session for a while.
        window.reset();
    }
}
