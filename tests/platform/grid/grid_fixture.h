#pragma once
// A shown grid of 6 rows and 4 columns (one fixed row and column) and helpers that
// drive it with the mouse the way a user does.

#include "platform/grid/flex_grid.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

class GridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid = std::make_unique<platform::FlexGrid>();
        grid->resize(600, 400);
        grid->setRows(6);
        grid->setCols(4);
        grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    }

    void click(int row, int col, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(grid->viewport(), button, {}, grid->cellRect(row, col).center());
    }

    void doubleClick(int row, int col)
    {
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(row, col).center());
    }

    std::unique_ptr<platform::FlexGrid> grid;
};
