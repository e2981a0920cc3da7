// Editing cells through the real editors: free text, drop-down lists, the before- and
// after-edit events.

#include "grid_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>

using platform::FlexGrid;

namespace {

// The editor commits and closes through queued calls and is deleted later.
void settle()
{
    // Runs the queued commit and close first, so the cell holds its new text before the editor
    // goes.
    QCoreApplication::processEvents();
    // Deferred deletions are asked for by name because processEvents() may leave them waiting.
    // Without this, a later findChild() could still find the closed editor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Types into the open editor of the grid and presses Enter.
void typeIntoEditor(FlexGrid &grid, const QString &text)
{
    QWidget *target = nullptr;
    // The combo box is looked for first: an editable one contains a line edit of its own, which
    // the other search would find too. A list without free text has no line edit and takes the
    // keys itself.
    if (auto *combo = grid.findChild<QComboBox *>())
        target = combo->isEditable() ? static_cast<QWidget *>(combo->lineEdit()) : combo;
    else
        target = grid.findChild<QLineEdit *>();
    // A failed assertion leaves only this helper; the calling test runs on.
    ASSERT_NE(target, nullptr) << "no editor open";
    // With the old text selected, typing replaces it. An empty text sends no keys, so Enter then
    // commits whatever the editor already holds.
    if (auto *line = qobject_cast<QLineEdit *>(target))
        line->selectAll();
    QTest::keyClicks(target, text);
    QTest::keyClick(target, Qt::Key_Return);
    settle();
}

} // namespace

// Follows one edit from double click to commit: the text must be in the cell, and the event must
// come once, with row 3 and column 2 as its arguments.
TEST_F(GridTest, DoubleClickEditsACellAndRaisesAfterEditWithIt)
{
    grid->setEditable(2);
    QSignalSpy after(grid.get(), &FlexGrid::AfterEdit);
    doubleClick(3, 2);
    typeIntoEditor(*grid, "42");
    EXPECT_EQ(grid->TextMatrix(3, 2), "42");
    ASSERT_EQ(after.count(), 1);
    EXPECT_EQ(after.at(0).at(0).toInt(), 3);
    EXPECT_EQ(after.at(0).at(1).toInt(), 2);
    EXPECT_EQ(grid->Row(), 3) << "the window moves the cursor, not the grid";
    EXPECT_EQ(grid->Col(), 2);
}

TEST_F(GridTest, AfterEditCanMoveTheCursorAndTypingGoesOnThere)
{
    grid->setEditable(2);
    // Plays the window's part by moving the cursor one column on after each edit. With four
    // columns, one of them fixed, an edit in column 2 leads to 3, and one in column 3 leads back
    // to 1.
    QObject::connect(grid.get(), &FlexGrid::AfterEdit, [this](int, int col) {
        grid->setCol(col == grid->Cols() - 1 ? grid->FixedCols() : col + 1);
    });
    doubleClick(2, 2);
    typeIntoEditor(*grid, "a");
    // No double click here: the key goes to whichever cell the handler has just made current and
    // opens the editor there. The empty text that follows only presses Enter.
    QTest::keyClicks(grid->focusProxy(), "b");
    typeIntoEditor(*grid, "");
    QTest::keyClicks(grid->focusProxy(), "c");
    typeIntoEditor(*grid, "");
    EXPECT_EQ(grid->TextMatrix(2, 2), "a");
    EXPECT_EQ(grid->TextMatrix(2, 3), "b");
    EXPECT_EQ(grid->TextMatrix(2, 1), "c") << "the last column wraps to the first movable one";
    EXPECT_EQ(grid->Row(), 2);
    // The edit in column 1 moved the cursor once more, to column 2, where the round began.
    EXPECT_EQ(grid->Col(), 2);
}

TEST_F(GridTest, BeforeEditCanGiveTheColumnItsListForThisRow)
{
    grid->setEditable(2);
    // The handler runs before the editor is chosen, so the list it sets decides between a combo
    // box and a line edit. The list belongs to the whole column, hence the empty one for rows
    // other than 1; otherwise row 2 would inherit the names.
    QObject::connect(grid.get(), &FlexGrid::BeforeEdit, [this](int row, int col, bool &) {
        grid->setColComboList(col, row == 1 ? "张三-高一1班" : "");
    });
    doubleClick(1, 3);
    auto *combo = grid->findChild<QComboBox *>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->itemText(0), "张三-高一1班");
    QTest::keyClick(combo, Qt::Key_Down); // picks the first item
    typeIntoEditor(*grid, "");
    EXPECT_EQ(grid->TextMatrix(1, 3), "张三-高一1班");
    doubleClick(2, 3);
    // Relies on the settle() in typeIntoEditor() having deleted the combo box of row 1.
    EXPECT_EQ(grid->findChild<QComboBox *>(), nullptr);
    EXPECT_NE(grid->findChild<QLineEdit *>(), nullptr);
}

TEST_F(GridTest, TypingOnTheCurrentCellStartsAnEdit)
{
    grid->setEditable(2);
    grid->setRow(2);
    grid->setCol(1);
    QSignalSpy after(grid.get(), &FlexGrid::AfterEdit);
    grid->focusProxy()->setFocus();
    // The key that opens the editor must not be lost: "7" is the whole text committed below.
    QTest::keyClicks(grid->focusProxy(), "7");
    typeIntoEditor(*grid, "");
    EXPECT_EQ(grid->TextMatrix(2, 1), "7");
    EXPECT_EQ(after.count(), 1);
}

TEST_F(GridTest, NothingOpensOnFixedCellsReadOnlyGridsOrCancelledEdits)
{
    QSignalSpy after(grid.get(), &FlexGrid::AfterEdit);
    doubleClick(2, 2);
    EXPECT_EQ(grid->findChild<QLineEdit *>(), nullptr) << "Editable 0 is read-only";

    grid->setEditable(2);
    doubleClick(0, 2);
    doubleClick(2, 0);
    EXPECT_EQ(grid->findChild<QLineEdit *>(), nullptr) << "fixed cells are not edited";

    // Only row 4 is refused, through the reference argument that the grid reads after the event.
    QObject::connect(grid.get(), &FlexGrid::BeforeEdit, [](int row, int, bool &cancel) { cancel = row == 4; });
    doubleClick(4, 1);
    EXPECT_EQ(grid->findChild<QLineEdit *>(), nullptr) << "BeforeEdit cancelled";
    // The spy has listened since the start, so none of the four double clicks may have raised the
    // event.
    EXPECT_EQ(after.count(), 0);
}

TEST_F(GridTest, EscapeLeavesTheCellWithoutAfterEdit)
{
    grid->setEditable(2);
    grid->setTextMatrix(2, 2, "old");
    QSignalSpy after(grid.get(), &FlexGrid::AfterEdit);
    doubleClick(2, 2);
    auto *line = grid->findChild<QLineEdit *>();
    ASSERT_NE(line, nullptr);
    // The typed text is in the editor but not yet in the cell, so Escape has something to discard.
    QTest::keyClicks(line, "new");
    QTest::keyClick(line, Qt::Key_Escape);
    settle();
    EXPECT_EQ(grid->TextMatrix(2, 2), "old");
    EXPECT_EQ(after.count(), 0);
}

TEST_F(GridTest, ComboListTakesTypedTextOnlyWithALeadingBar)
{
    // A leading bar lets any text through: "|a|b" keeps "zzz". Without it, "a|b" accepts "b" but
    // leaves the cell as it was after "zzz", whether that was empty or "a".
    struct Case {
        const char *list;
        const char *before;
        const char *typed;
        const char *after;
    } cases[] = {
        {"|a|b", "", "zzz", "zzz"},
        {"|a|b", "a", "b", "b"},
        {"a|b", "", "zzz", ""},
        {"a|b", "a", "zzz", "a"},
        {"a|b", "", "b", "b"},
    };
    grid->setEditable(2);
    for (const Case &c : cases) {
        grid->setColComboList(2, c.list);
        grid->setTextMatrix(3, 2, c.before);
        // A new spy for each case starts its count at zero.
        QSignalSpy after(grid.get(), &FlexGrid::AfterEdit);
        doubleClick(3, 2);
        auto *combo = grid->findChild<QComboBox *>();
        ASSERT_NE(combo, nullptr) << c.list;
        // The leading bar is a mark, not an empty first item: "|a|b" and "a|b" both give two
        // items.
        EXPECT_EQ(combo->count(), 2);
        typeIntoEditor(*grid, c.typed);
        EXPECT_EQ(grid->TextMatrix(3, 2), c.after) << c.list << " typed " << c.typed;
        // The event comes after Enter even where the typed text was turned down and the cell did
        // not change.
        EXPECT_EQ(after.count(), 1);
    }
    grid->setColComboList(2, "");
    doubleClick(3, 2);
    EXPECT_EQ(grid->findChild<QComboBox *>(), nullptr) << "an empty list edits as free text";
}
