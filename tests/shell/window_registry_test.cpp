/*
 * Exercises a process-wide registry that maps a name to a factory and tracks the window open under
 * it, through opening, closing, reopening and asking about unsaved edits. Because that state
 * outlives a test, each one clears it at both ends. Closed windows are deleted through a deferred
 * event, so the tests flush deferred deletes by hand before they look a window up again.
 */
#include "platform/widgets/window_registry.h"

#include <QApplication>
#include <QCloseEvent>
#include <gtest/gtest.h>

TEST(WindowRegistry, ShowsOnceAndRaisesTheOpenWindow)
{
    Windows::clearRegistry();
    int created = 0;
    QWidget owner;
    Windows::registerWindow("C2课表查询", [&](QWidget *o) {
        ++created;
        auto *w = new QWidget(o, Qt::Window);
        w->setWindowTitle("课表查询");
        return w;
    });
    EXPECT_EQ(Windows::show("没有的窗口"), nullptr);
    QWidget *first = Windows::show("C2课表查询", &owner);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parentWidget(), &owner);
    EXPECT_EQ(Windows::show("C2课表查询", &owner), first);
    EXPECT_EQ(created, 1);

    first->close(); // deleted on close
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // After the deletion the name is free, so the next show calls the factory again and created
    // goes from 1 to 2.
    EXPECT_EQ(Windows::find("C2课表查询"), nullptr);
    EXPECT_NE(Windows::show("C2课表查询", &owner), nullptr);
    EXPECT_EQ(created, 2);
    Windows::clearRegistry();
}

namespace {

// A window that may refuse to close, as a window in the middle of its work does.
class Busy : public QWidget {
public:
    using QWidget::QWidget;
    bool refuse = false;

protected:
    // An ignored close event makes close() return false and leaves the widget open and undeleted.
    void closeEvent(QCloseEvent *event) override { refuse ? event->ignore() : event->accept(); }
};

} // namespace

TEST(WindowRegistry, ReopenMakesFreshWindowsWithTheirOwnersExceptKeptAndRefusing)
{
    Windows::clearRegistry();
    QWidget owner;
    QStringList made;
    for (const char *name : {"主界面", "A1教学课时", "C1自动排课", "H1不留存"})
        Windows::registerWindow(
            name,
            [&made, name](QWidget *o) {
                // name is captured by value because the loop variable changes; made is shared, so
                // it records creations in order.
                made << QString::fromUtf8(name);
                return new Busy(o, Qt::Window);
            },
            QString::fromUtf8(name).startsWith('H') ? Windows::Reopen::No : Windows::Reopen::Yes);
    QWidget *main = Windows::show("主界面");
    QWidget *form = Windows::show("A1教学课时", &owner);
    auto *running = static_cast<Busy *>(Windows::show("C1自动排课", &owner));
    running->refuse = true;
    Windows::show("H1不留存", &owner);
    // Drops the four creations caused by show, so made then holds only what the reopen builds.
    made.clear();

    Windows::reopenAllExcept({"主界面"});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Four fates: the main window is excepted, A1 is closed and rebuilt, C1 refuses to close and
    // stays as it was, and H1 closes but is registered with Reopen::No.
    EXPECT_EQ(made, QStringList{"A1教学课时"});
    EXPECT_EQ(Windows::find("H1不留存"), nullptr) << "closed and left closed";
    EXPECT_EQ(Windows::find("主界面"), main);
    EXPECT_EQ(Windows::find("C1自动排课"), running);
    QWidget *fresh = Windows::find("A1教学课时");
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, form);
    EXPECT_TRUE(fresh->isVisible());
    EXPECT_EQ(fresh->parentWidget(), &owner);

    // The refusal has to be lifted first, or close() would leave this window open.
    running->refuse = false;
    for (QWidget *w : {main, fresh, static_cast<QWidget *>(running)})
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Windows::clearRegistry();
}

namespace {

// A window holding edits that answers the question as told and records it.
class Editing : public QWidget, public Windows::HoldsEdits {
public:
    Editing(QWidget *owner, QStringList &asked) : QWidget(owner, Qt::Window), asked_(asked) {}
    bool edited = true;
    bool keep = false; // the answer: 取消
    bool hasUnsavedEdits() const override { return edited; }
    bool askToSaveEdits() override
    {
        asked_ << objectName();
        // True lets the caller go on, false means the edits are kept and the close is off. edited
        // stays set either way.
        return !keep;
    }
    void forgetEdits() override { edited = false; }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (edited && !askToSaveEdits())
            event->ignore();
    }

private:
    QStringList &asked_;
};

} // namespace

// Windows with edits are asked in the order they were opened, up to the first that
// keeps its edits; a reopen after the questions asks nothing again.
TEST(WindowRegistry, AsksEditedWindowsInOpeningOrderAndReopenAsksNoMore)
{
    Windows::clearRegistry();
    QWidget owner;
    QStringList asked;
    for (const char *name : {"A1教学课时", "B1固定科目", "C2课表查询", "D9备份恢复"})
        Windows::registerWindow(name, [&asked, name](QWidget *o) -> QWidget * {
            if (QString::fromUtf8(name).startsWith('C'))
                return new QWidget(o, Qt::Window); // holds nothing
            auto *w = new Editing(o, asked);
            w->setObjectName(QString::fromUtf8(name));
            return w;
        });
    // Windows are opened in the reverse of their registration order, so the two orders can be told
    // apart in asked.
    auto *last = static_cast<Editing *>(Windows::show("D9备份恢复", &owner));
    Windows::show("C2课表查询", &owner);
    Windows::show("B1固定科目", &owner);
    auto *untouched = static_cast<Editing *>(Windows::show("A1教学课时", &owner));
    untouched->edited = false;

    last->keep = true;
    EXPECT_FALSE(Windows::askToSaveOpenWindows());
    EXPECT_EQ(asked, QStringList{"D9备份恢复"}) << "stops at the first that keeps its edits";

    last->keep = false;
    asked.clear();
    EXPECT_TRUE(Windows::askToSaveOpenWindows());
    // C2 holds no edits and A1 has edited false, so two of the four windows are asked.
    EXPECT_EQ(asked, QStringList({"D9备份恢复", "B1固定科目"}));

    asked.clear();
    Windows::reopenAllExcept({});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // askToSaveEdits leaves edited true and closeEvent would ask again, so an empty list shows
    // that the edits were forgotten before the windows closed.
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_NE(Windows::find("B1固定科目"), nullptr);
    Windows::clearRegistry();
}
