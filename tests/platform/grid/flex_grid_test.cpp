// Cells, sizes, colours, merging and the mouse events of the grid.

#include "grid_fixture.h"
#include "platform/fonts.h"
#include "platform/grid/flex_grid_delegate.h"
#include "platform/grid/flex_grid_model.h"
#include "platform/recordset.h"
#include "platform/twips.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>

using platform::FlexGrid;

TEST_F(GridTest, GrowingAddsEmptyCellsAndShrinkingDropsTheLast)
{
    // The grid starts with 6 rows and 4 columns, so this is its last cell, the first to go when it
    // shrinks.
    grid->setTextMatrix(5, 3, "last");
    grid->setTextMatrix(1, 1, "kept");
    grid->setRows(8);
    grid->setCols(6);
    EXPECT_EQ(grid->TextMatrix(5, 3), "last");
    EXPECT_EQ(grid->TextMatrix(7, 5), "");
    // Shrinking to 5 by 3 cuts off row 5 and column 3. Growing back to 6 by 4 must bring an empty
    // cell, not the old text.
    grid->setRows(5);
    grid->setCols(3);
    grid->setRows(6);
    grid->setCols(4);
    EXPECT_EQ(grid->TextMatrix(5, 3), "");
    EXPECT_EQ(grid->TextMatrix(1, 1), "kept");
    EXPECT_EQ(grid->TextMatrix(9, 9), "") << "a cell outside the table reads empty";
}

TEST_F(GridTest, TextIsStoredExactlyAndLineBreaksShowAsLines)
{
    const QString text = "语文\r\n\r\n张三";
    grid->setTextMatrix(2, 2, text);
    EXPECT_EQ(grid->TextMatrix(2, 2), text);
    // Each CR LF pair becomes one line feed for display, so the blank line between subject and
    // teacher stays.
    EXPECT_EQ(platform::FlexGridModel::displayText(text), "语文\n\n张三");
    grid->setRow(2);
    grid->setCol(2);
    EXPECT_EQ(grid->Text(), text);
}

TEST_F(GridTest, ClearEmptiesTextsAndColoursButKeepsCountsAndSizes)
{
    // Row -1 stands for all rows; row 4 is read back below to show it.
    grid->setRowHeight(-1, 480);
    grid->setColWidth(2, 720);
    grid->setColWidth(3, 0);
    grid->setTextMatrix(0, 1, "header");
    grid->setRow(2);
    grid->setCol(2);
    grid->setText("x");
    // The colour setters, like setText(), act on the current cell, so row and column are set
    // first.
    grid->setCellForeColor(0x00C000);
    grid->setCellBackColor(0x878A80);

    grid->Clear();

    EXPECT_EQ(grid->Rows(), 6);
    EXPECT_EQ(grid->Cols(), 4);
    EXPECT_EQ(grid->RowHeight(4), 480);
    EXPECT_EQ(grid->ColWidth(2), 720);
    EXPECT_EQ(grid->ColWidth(3), 0);
    EXPECT_EQ(grid->TextMatrix(0, 1), "");
    EXPECT_EQ(grid->Text(), "");
    // Zero is what a cell without a colour of its own reads back as.
    EXPECT_EQ(grid->CellForeColor(), 0u);
    EXPECT_EQ(grid->CellBackColor(), 0u);
}

TEST_F(GridTest, CellColoursReadBackExactlyAndPaintAsTheirColour)
{
    // Values with the top bit set are looked up in the palette, so the expected colours come from
    // the grid's own palette. The others hold blue, green and red from high to low: 0xE6B080 is
    // blue 230, green 176, red 128.
    const QPalette pal = grid->palette();
    struct Case {
        platform::ColorRef value;
        QColor painted;
    } cases[] = {
        {0x8000000D, pal.color(QPalette::Active, QPalette::Highlight)},
        {0x80000008, pal.color(QPalette::Active, QPalette::WindowText)},
        {0x0000FF, QColor(255, 0, 0)},   // COLORREF is 0x00BBGGRR
        {0xE6B080, QColor(128, 176, 230)},
    };
    int col = 1;
    for (const Case &c : cases) {
        // Gives each case a cell of its own: the first three take columns 1 to 3 of row 1, and the
        // fourth, with col at 4, goes to row 2, column 1.
        grid->setRow(1 + (col > 3));
        grid->setCol(col > 3 ? 1 : col);
        grid->setCellBackColor(c.value);
        grid->setCellForeColor(c.value);
        EXPECT_EQ(grid->CellBackColor(), c.value);
        EXPECT_EQ(grid->CellForeColor(), c.value);
        // Must be read before the cursor moves away, since it asks for the current cell.
        const QRect cell = grid->cellRect(grid->Row(), grid->Col());
        grid->setRow(5); // the focus mark of the current cell is not the cell's colour
        const QImage image = grid->viewport()->grab().toImage();
        // Five pixels in from the corner keeps the sample off the grid lines.
        EXPECT_EQ(image.pixelColor(cell.topLeft() + QPoint(5, 5)).rgb(), c.painted.rgb())
            << std::hex << c.value;
        ++col;
    }
}

TEST_F(GridTest, MergedCellsKeepTheirOwnTexts)
{
    for (int c = 1; c < 4; ++c)
        grid->setTextMatrix(0, c, "星期一");
    grid->setTextMatrix(1, 0, "高一");
    grid->setTextMatrix(2, 0, "高一");
    grid->setTextMatrix(3, 0, "高二");
    grid->setTextMatrix(4, 0, "高一");
    // Merging needs both the mode of the whole grid and the mark on the row or column that takes
    // part; here the header row and the grade column.
    grid->setMergeCells(1);
    grid->setMergeRow(0, true);
    grid->setMergeCol(0, true);
    // The spans are read from the view only after a refresh, which works them out from the texts.
    grid->Refresh();

    auto *view = grid->findChild<QTableView *>();
    EXPECT_EQ(view->columnSpan(0, 1), 3) << "a weekday spans its periods";
    EXPECT_EQ(view->rowSpan(1, 0), 2) << "adjacent classes of one grade share the grade cell";
    EXPECT_EQ(view->rowSpan(3, 0), 1);
    EXPECT_EQ(view->rowSpan(4, 0), 1) << "a grade separated by another does not merge";
    for (int c = 1; c < 4; ++c)
        EXPECT_EQ(grid->TextMatrix(0, c), "星期一");
    // A span changes only what is shown: the covered cell still returns its own text.
    EXPECT_EQ(grid->TextMatrix(2, 0), "高一");

    grid->setTextMatrix(2, 0, "高三");
    grid->Refresh();
    EXPECT_EQ(view->rowSpan(1, 0), 1) << "merging follows the texts";
}

TEST_F(GridTest, ClickOnAMovableCellMakesItCurrentThenRaisesClick)
{
    QStringList events;
    QObject::connect(grid.get(), &FlexGrid::MouseDown, [&](int b, int, float, float) { events << QString("down %1").arg(b); });
    QObject::connect(grid.get(), &FlexGrid::MouseUp, [&](int b, int, float, float) { events << QString("up %1").arg(b); });
    // Reads the current cell inside the handler, so "click 3,2" proves that the cursor had moved
    // before Click was raised.
    QObject::connect(grid.get(), &FlexGrid::Click, [&] { events << QString("click %1,%2").arg(grid->Row()).arg(grid->Col()); });

    click(3, 2);
    EXPECT_EQ(events, QStringList({"down 1", "up 1", "click 3,2"}));
    EXPECT_EQ(grid->MouseRow(), 3);
    EXPECT_EQ(grid->MouseCol(), 2);
}

// The cases run in order on one grid. The first two must leave the cursor at 2,3, or the third
// could not show that only the row changes, to 3,3.
TEST_F(GridTest, ClickOnAFixedCellRaisesClickAndSelectsOnlyARowClickedByItsHeader)
{
    grid->setRow(2);
    grid->setCol(3);
    QSignalSpy clicks(grid.get(), &FlexGrid::Click);
    struct Case {
        int row, col;
        int currentRow, currentCol;
    } cases[] = {
        {0, 2, 2, 3}, // a column header leaves the current cell
        {0, 0, 2, 3}, // so does the corner
        {3, 0, 3, 3}, // a row header makes its row current, the column stays
    };
    for (const Case &c : cases) {
        click(c.row, c.col);
        EXPECT_EQ(grid->Row(), c.currentRow) << c.row << "," << c.col;
        EXPECT_EQ(grid->Col(), c.currentCol) << c.row << "," << c.col;
        EXPECT_FALSE(grid->MouseOnMovableCell());
    }
    // One Click for each of the three fixed cells, although two of them moved nothing.
    EXPECT_EQ(clicks.count(), 3);
    click(1, 1);
    EXPECT_TRUE(grid->MouseOnMovableCell());
}

TEST_F(GridTest, RightClickGivesButtonTwoWithoutClickOrMove)
{
    grid->setRow(1);
    grid->setCol(1);
    QSignalSpy clicks(grid.get(), &FlexGrid::Click);
    QSignalSpy ups(grid.get(), &FlexGrid::MouseUp);
    click(4, 3, Qt::RightButton);
    ASSERT_EQ(ups.count(), 1);
    EXPECT_EQ(ups.at(0).at(0).toInt(), 2);
    // The event gives its position relative to the grid, while cellRect() is relative to the
    // viewport, so the centre is mapped before it is compared.
    const QPoint at = grid->viewport()->mapTo(grid.get(), grid->cellRect(4, 3).center());
    EXPECT_NEAR(ups.at(0).at(2).toFloat(), platform::pixelsToTwips(at.x()), 0.5) << "X in twips";
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 1);
}

TEST_F(GridTest, FixedRowsAndColumnsStayInPlaceWhileScrolling)
{
    // Large enough to give both scroll bars a range; otherwise their maximum would be zero and
    // nothing would scroll.
    grid->setRows(60);
    grid->setCols(40);
    grid->setFixedRows(2);
    grid->setTextMatrix(0, 5, "星期一");
    auto *view = grid->findChild<QTableView *>();
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    QCoreApplication::processEvents();

    EXPECT_EQ(grid->cellRect(0, 0).topLeft(), QPoint(0, 0));
    // QRect::bottom() is the last pixel row inside the rectangle, so the next fixed row starts one
    // below it.
    EXPECT_EQ(grid->cellRect(1, 0).top(), grid->cellRect(0, 0).bottom() + 1);
    // Puts the cursor far from the headers, so the click on a fixed row shows that it stays at 30
    // and the later one that it moves.
    grid->setRow(30);
    grid->setCol(30);
    click(1, 0);
    EXPECT_EQ(grid->MouseRow(), 1);
    EXPECT_EQ(grid->MouseCol(), 0);
    EXPECT_EQ(grid->Row(), 30);
    click(59, 39);
    EXPECT_EQ(grid->Row(), 59);
    EXPECT_EQ(grid->Col(), 39);
}

TEST_F(GridTest, SizesAreTwipsAndWidthZeroHides)
{
    // A pixel is 15 twips here: 720 gives a column of 48 pixels, and the row height of 300 gives
    // 20.
    grid->setColWidth(1, 720);
    grid->setRowHeight(2, 300);
    auto *view = grid->findChild<QTableView *>();
    EXPECT_EQ(grid->ColWidth(1), 720);
    EXPECT_EQ(view->columnWidth(1), 48);
    EXPECT_EQ(view->rowHeight(2), 20);
    grid->setColWidth(2, 0);
    EXPECT_TRUE(view->isColumnHidden(2));
    // A width above zero must also show the column again, not just store the number.
    grid->setColWidth(2, 600);
    EXPECT_FALSE(view->isColumnHidden(2));

    // Column -1 stands for all columns, the fixed one included, as the loop from 0 checks.
    grid->setColAlignment(-1, FlexGrid::AlignCenterCenter);
    for (int c = 0; c < grid->Cols(); ++c)
        EXPECT_EQ(grid->ColAlignment(c), 4);

    grid->setWidth(3000);
    grid->setHeight(1500);
    EXPECT_EQ(grid->Width(), 3000);
    // Lower-case height() is the widget's own, in pixels: 1500 twips are 100. Width() with a
    // capital answers in twips.
    EXPECT_EQ(grid->height(), 100);
}

TEST_F(GridTest, AutoSizeFitsTextAndLeavesHiddenColumnsHidden)
{
    grid->setTextMatrix(1, 1, "短");
    grid->setTextMatrix(1, 2, "一个很长很长的名字");
    grid->setTextMatrix(2, 2, "二行\r\n短");
    grid->setTextMatrix(1, 3, "一个很长很长的名字");
    grid->setColWidth(3, 0);
    // The range takes in hidden column 3, whose text is as long as that of column 2; sizing it
    // like the others would bring it back into view.
    grid->AutoSize(1, 3);
    EXPECT_LT(grid->ColWidth(1), grid->ColWidth(2));
    const QFontMetrics metrics(grid->font());
    EXPECT_GE(platform::twipsToPixels(grid->ColWidth(2)), metrics.horizontalAdvance("一个很长很长的名字"));
    EXPECT_EQ(grid->ColWidth(3), 0);
    EXPECT_TRUE(grid->findChild<QTableView *>()->isColumnHidden(3));
}

// A name too long for its column in one line is wrapped at the size that breaks it least,
// never below the readable size: a little smaller gives two lines where the grid's own
// size gave "高一化 / 学老师 / 1".
TEST_F(GridTest, AWrappedNameIsBrokenAsSeldomAsASlightlySmallerSizeAllows)
{
    grid->setFont(platform::uiFont(QStringLiteral("宋体"), 9));
    // The widths below are measured at 12 pixels, so the test means nothing if the font comes out
    // at another size.
    ASSERT_EQ(QFontInfo(grid->font()).pixelSize(), 12);
    grid->setWordWrap(true);
    grid->setSmallestFontPixels(10);
    const QString name = QStringLiteral("高一化学老师1");
    // Measures a text in the grid's font at a given pixel size, so the column is built from the
    // font really in use and not from fixed numbers.
    const auto width = [&](int pixels, const QString &text) {
        QFont font = grid->font();
        font.setPixelSize(pixels);
        return QFontMetrics(font).horizontalAdvance(text);
    };
    // Room for three characters and two pixels more. With characters 12 pixels wide that is 38,
    // too little for "学老师1", which needs 36 and the digit.
    const int room = width(12, "高一化") + 2;
    ASSERT_GT(width(12, "学老师1"), room); // at the grid's own size: "高一化 / 学老师 / 1"
    grid->setColWidth(1, platform::pixelsToTwips(room + 3)); // the cell's insets: 1 before, 2 after
    grid->setTextMatrix(1, 1, name);
    // Makes the row high enough first, so that the width, not the height, decides the size of the
    // text.
    grid->FitRowHeights(1, 1);
    const platform::CellTextLayout text = platform::layoutCellText(*grid, 1, 1, grid->cellRect(1, 1));
    EXPECT_EQ(text.lines, QStringList({"高一化", "学老师1"}));
    const int drawn = QFontInfo(text.font).pixelSize();
    EXPECT_GE(drawn, 10);
    // Together with the check above, the size must lie below the grid's 12 pixels but not below
    // the 10 set as the smallest.
    EXPECT_LT(drawn, 12);
}

TEST(GridComboList, BuildsFromOneFieldOfEveryRecord)
{
    const platform::Recordset rs("", "科目课时", {"ID", "科目"}, {{1, "语文"}, {2, "数学"}, {3, QVariant()}});
    // The null in the third record becomes an empty last item, hence the bar at the end; skipping
    // it would put the items out of step with the records.
    EXPECT_EQ(FlexGrid::BuildComboList(rs, "科目"), "语文|数学|");
    // A field the records do not have, or a recordset with no records, gives an empty list, which
    // a column edits as free text.
    EXPECT_EQ(FlexGrid::BuildComboList(rs, "教师"), "");
    EXPECT_EQ(FlexGrid::BuildComboList(platform::Recordset(), "科目"), "");
}

TEST_F(GridTest, CellTextStaysInsideItsCellAndKeepsItsSizeWhereItFits)
{
    grid->setFont(platform::uiFont(QStringLiteral("宋体"), 9));
    const int fullSize = QFontInfo(grid->font()).pixelSize();
    // Heights and widths are in twips. In the second case 720 leaves 48 pixels, while five
    // characters of about 12 pixels and a digit need more than 60, so the text must shrink. In the
    // last, 23 characters in about 133 pixels need three lines, but 300 twips of height are only
    // 20 pixels.
    struct Case {
        int rowHeight, colWidth;
        bool wrap;
        const char *text;
        bool fullSize; // drawn at the grid's own size
    } cases[] = {
        {680, 1200, false, "英语\r\n\r\n英一2", true}, // a class cell with its teacher
        {720, 720, false, "数学\r\n\r\n高一数学师1", false}, // a long name: smaller, but whole
        {430, 900, false, "高一1\r\n地理", true},
        {600, 370, true, "高二1\r\n数学", false},      // a narrow workload column
        {280, 900, false, "高一", true},
        {300, 2000, true, "很长的一段说明文字会在这一格里折成几行显示出来", false},
    };
    for (const Case &c : cases) {
        // All cases share cell 1,1, so wrap, height, width and text are set anew each time; a
        // value left from the case before would change the result.
        grid->setWordWrap(c.wrap);
        grid->setRowHeight(1, c.rowHeight);
        grid->setColWidth(1, c.colWidth);
        grid->setTextMatrix(1, 1, QString::fromUtf8(c.text));
        const QRect cell = grid->cellRect(1, 1), text = grid->cellTextRect(1, 1);
        EXPECT_TRUE(cell.contains(text)) << c.text;
        const QFont drawn = platform::layoutCellText(*grid, 1, 1, cell).font;
        // Compares two truth values, so a text that shrinks without need fails just as one that
        // should shrink and does not.
        EXPECT_EQ(QFontInfo(drawn).pixelSize() == fullSize, c.fullSize) << c.text;
    }
    grid->setTextMatrix(1, 1, "");
    EXPECT_TRUE(grid->cellTextRect(1, 1).isEmpty());
}
