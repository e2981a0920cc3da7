#pragma once
// A small school with a hand-written 课表 in which every kind of conflict occurs
// once, and the timetable window opened over it.
//
//   高一, 2 days × 3 periods; columns of the whole-school grid: day 1 → 2..4,
//   day 2 → 5..7; rows: 1班 2, 2班 3.
//          d1p1        d1p2         d1p3            d2p1         d2p2        d2p3
//   1班    语文 王语   数学 李数    体育 孙体       体育 孙体    英语 张英   英语 张英
//   2班    语文 王语   数学 赵数    班会 王语 固定  英语 周英    体育 孙体   (free)
// Conflicts: d1p1 王语 in both classes (1), 1班 d2p1 体育 blocked in period 1 (2),
// 1班 d2p3 张英 unavailable (3), d1p2 李数 and 赵数 exclusive (4).

#include "controls/image_button.h"
#include "datastore/database.h"
#include "platform/dialogs.h"
#include "platform/widgets/window_registry.h"
#include "session/school.h"
#include "support/school_builder.h"
#include "support/temp_data_dir.h"
#include "views/popup_menu.h"
#include "views/timetable_window.h"
#include "views/view_support.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

struct Lesson {
    const char *cls;
    int day, period;
    const char *subject, *teacher, *status;
};

class ViewsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeSchool();
        session::school().forget();
        Windows::clearRegistry();
        views::setPopupMenuChooser([this](QWidget *, const QStringList &items, const QPoint &) {
            menuItems = items;
            return menuChoice;
        });
    }
    // The school of the fixture's picture; a fixture of another school writes its own.
    virtual void writeSchool()
    {
        testsupport::SchoolBuilder s;
        s.week("高一", {3, 3}, 3, 0);
        for (const char *cls : {"1班", "2班"}) {
            s.teach("高一", cls, "语文", "王语");
            s.teach("高一", cls, "体育", "孙体");
        }
        s.teach("高一", "1班", "数学", "李数").teach("高一", "2班", "数学", "赵数");
        s.teach("高一", "1班", "英语", "张英").teach("高一", "2班", "英语", "周英");
        s.teach("高一", "2班", "班会", "王语");
        s.blocked("高一", "全年级", "体育", 1, 2, 1, 1);
        s.unavailable("张英", 2, 2, 3, 3);
        s.exclusion("李数", "赵数", 1, 1, 2, 2);
        ASSERT_TRUE(s.write());
        writeTimetable({
            {"1班", 1, 1, "语文", "王语", ""}, {"1班", 1, 2, "数学", "李数", ""}, {"1班", 1, 3, "体育", "孙体", ""},
            {"1班", 2, 1, "体育", "孙体", ""}, {"1班", 2, 2, "英语", "张英", ""}, {"1班", 2, 3, "英语", "张英", ""},
            {"2班", 1, 1, "语文", "王语", ""}, {"2班", 1, 2, "数学", "赵数", ""}, {"2班", 1, 3, "班会", "王语", "固定科目"},
            {"2班", 2, 1, "英语", "周英", ""}, {"2班", 2, 2, "体育", "孙体", ""}, {"2班", 2, 3, "", "", ""},
        });
    }
    void TearDown() override
    {
        window.reset();
        views::setPopupMenuChooser({});
        Windows::clearRegistry();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static void writeTimetable(std::initializer_list<Lesson> lessons)
    {
        int id = 0;
        for (const Lesson &l : lessons)
            ASSERT_TRUE(Module1::ExecuteSql(
                "insert into 课表 (ID,年级,班级,星期,节数,科目,教师,状态) values (?,?,?,?,?,?,?,?)",
                {++id, "高一", l.cls, l.day, l.period, l.subject, l.teacher, l.status}));
    }

    void open()
    {
        window = std::make_unique<C2课表查询>();
        window->show();
        QCoreApplication::processEvents();
    }
    platform::FlexGrid &grid() { return *window->MSFlexGrid1; }
    void click(int row, int col, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(grid().viewport(), button, {}, grid().cellRect(row, col).center());
    }
    platform::ColorRef fore(int row, int col) { return views::foreAt(grid(), row, col); }
    platform::ColorRef back(int row, int col) { return views::backAt(grid(), row, col); }
    // A 课表 row as "科目_教师_状态".
    static QString stored(const QString &cls, int day, int period)
    {
        auto rs = Module1::OpenRecordset("select 科目,教师,状态 from 课表 where 班级=? and 星期=? and 节数=?",
                                         {cls, day, period});
        return rs && rs->RecordCount() ? rs->Text(0) + "_" + rs->Text(1) + "_" + rs->Text(2) : QString("missing");
    }
    static QString model(const QString &cls, int day, int period)
    {
        return session::school().timetable().Item(datastore::Timetable::makeKey("高一", cls, day, period));
    }
    void chooseClass(const QString &cls)
    {
        window->Combo1->setCurrentIndex(window->Combo1->findText(cls));
        QTest::mouseClick(window->Command2, Qt::LeftButton);
    }
    // The whole school drawn again, and adjusting it started.
    void startAdjusting()
    {
        QTest::mouseClick(window->Command1, Qt::LeftButton);
        QTest::mouseClick(window->Command6, Qt::LeftButton);
        ASSERT_TRUE(window->adjustment().adjusting());
    }
    void chooseTeacher(const QString &teacher)
    {
        window->Combo2->setCurrentIndex(window->Combo2->findText(teacher));
        QTest::mouseClick(window->Command3, Qt::LeftButton);
    }

    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<C2课表查询> window;
    QStringList menuItems;
    int menuChoice = 0;
};
