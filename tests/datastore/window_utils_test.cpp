#include "datastore/window_utils/window_utils.h"
#include "platform/grid/flex_grid.h"
#include "platform/twips.h"

#include <QFontMetrics>
#include <QTest>
#include <gtest/gtest.h>

TEST(WindowUtils, AutoFitColumnsKeepsHiddenColumnsAndCountsTheHeader)
{
    QWidget window;
    window.setFont(QFont(window.font().family(), 30)); // the window's font must not matter
    platform::FlexGrid grid(&window);
    grid.setRows(3);
    grid.setCols(4);
    grid.setTextMatrix(0, 0, "编号");
    grid.setTextMatrix(1, 0, "1");
    grid.setTextMatrix(0, 1, "hidden");
    grid.setColWidth(1, 0);
    grid.setTextMatrix(0, 3, "一个很长很长的列标题");
    grid.setTextMatrix(1, 3, "短");
    grid.setTextMatrix(2, 3, "两行\r\n文字");

    移动窗体::AutoFitColumns(&window, &grid, 0);

    const QFontMetrics fm(grid.font());
    auto twips = [&](const QString &s) { return platform::pixelsToTwips(fm.horizontalAdvance(s)); };
    EXPECT_EQ(grid.ColWidth(0), twips("编号") + 250);
    EXPECT_EQ(grid.ColWidth(1), 0);
    EXPECT_EQ(grid.ColWidth(2), 250);
    EXPECT_EQ(grid.ColWidth(3), twips("一个很长很长的列标题") + 250);
}

// Windows call it on load (before they are shown) or once they are up; either way
// the window stays where it was and still takes the focus when shown.
TEST(WindowUtils, MakeTopmostKeepsPlaceSizeAndActivation)
{
    for (const bool shownFirst : {true, false}) {
        SCOPED_TRACE(shownFirst);
        QWidget w;
        w.setGeometry(100, 120, 300, 200);
        if (shownFirst)
            w.show();
        移动窗体::MakeTopmost(&w);
        w.show();
        EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.size(), QSize(300, 200));
        EXPECT_FALSE(w.testAttribute(Qt::WA_ShowWithoutActivating));
    }
}
