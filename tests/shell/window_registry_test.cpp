#include "platform/widgets/window_registry.h"

#include <QApplication>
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
    EXPECT_EQ(Windows::find("C2课表查询"), nullptr);
    EXPECT_NE(Windows::show("C2课表查询", &owner), nullptr);
    EXPECT_EQ(created, 2);
    Windows::clearRegistry();
}
