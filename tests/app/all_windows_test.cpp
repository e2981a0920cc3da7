#include "all_windows.h"
#include "datastore/main_db.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "platform/widgets/window_registry.h"
#include "session/school.h"
#include "support/school_builder.h"
#include "support/temp_data_dir.h"

#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

// On a scheduled school, every window of the program opens by name from the main
// window without an error box, and closes again.
TEST(AllWindows, EveryWindowOpensOnAScheduledSchoolAndCloses)
{
    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
    platform::RecordingShell shell;
    platform::setShell(&shell);
    ASSERT_TRUE(testsupport::benchmarkSchool().write());
    engine::QuietReporter run;
    ASSERT_EQ(session::school().schedule(run).outcome, engine::RunResult::Outcome::Finished);
    // Two exams, two rooms and four invigilators, so that the arrangement has work.
    auto &mainDb = 连监考::MainDbConnection();
    ASSERT_TRUE(连监考::OpenMainDb());
    for (const QVariantList &exam : {QVariantList{1, "01", "语文", 50, "2026-12-20", "星期日", "08:00", "10:00"},
                                     QVariantList{2, "02", "数学", 50, "2026-12-20", "星期日", "14:00", "16:00"}})
        ASSERT_TRUE(mainDb.execute("insert into 考试科目 values (?,?,?,?,?,?,?,?)", exam));
    for (const QVariantList &room : {QVariantList{1, "01", 1, "A101"}, QVariantList{2, "02", 1, "A102"}})
        ASSERT_TRUE(mainDb.execute("insert into 监考设置 values (?,?,?,?)", room));
    for (int i = 1; i <= 4; ++i)
        ASSERT_TRUE(mainDb.execute("insert into 教师名单 values (?,?,?,?,?,?)",
                                   {i, QString("监考%1").arg(i), "语文", 1, "", ""}));

    Windows::clearRegistry();
    app::registerAllWindows();
    QPointer<QWidget> mainWindow = Windows::show("主界面");
    ASSERT_TRUE(mainWindow);

    const QStringList names = {
        "A1教学课时", "A2科目课时", "A3教师信息", "A4科目组合", "B1固定科目", "B2合班课", "B3教师特定",
        "B4某时间不安排", "B5教师互斥", "B6主课设置", "C1自动排课", "C2课表查询", "D1导入所有", "D2打开文件",
        "E代课", "数据导入", "监考安排", "监考费用", "班主任报表", "D3设置", "D9备份恢复", "Msg说明", "D其他",
        "D4基本情况", "D换肤", "C4所有课表", "D10某天某节",
    };
    for (const QString &name : names) {
        dialogs.clear();
        QPointer<QWidget> w = Windows::show(name, mainWindow);
        ASSERT_TRUE(w) << name.toStdString() << " is not registered";
        QTest::qWait(20);
        for (const auto &q : dialogs.asked())
            ADD_FAILURE() << name.toStdString() << " asked: " << q.text.toStdString();
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    mainWindow->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::setShell(nullptr);
    Windows::clearRegistry();
}
