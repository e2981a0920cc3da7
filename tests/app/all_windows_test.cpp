#include "all_windows.h"
#include "datastore/main_db.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "platform/widgets/window_registry.h"
#include "session/school.h"
#include "support/school_builder.h"
#include "support/temp_data_dir.h"

#include "controls/datepicker/calendar_rules.h"
#include "controls/datepicker/date_picker.h"
#include "controls/progress_bar.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Openbox's frame: a title bar and thin borders.
const QMargins kWindowManagerFrame(1, 20, 1, 5);

// Captions a control has from its class until a window sets its own.
QStringList defaultCaptions(QWidget *window)
{
    static const QRegularExpression placeholder(
        "^(ProgressBar|TextLabel|PushButton|CheckBox|RadioButton|GroupBox|Label|Command|Check|Option|Frame|Text)"
        "[0-9]*$");
    QStringList found;
    auto check = [&](const QString &text, const QWidget *widget) {
        if (placeholder.match(text.trimmed()).hasMatch())
            found << widget->objectName() + ": " + text;
    };
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (auto *bar = qobject_cast<ProgressBar *>(widget); bar && bar->TextStyle() == 3)
            check(bar->Text(), bar);
        if (auto *label = qobject_cast<QLabel *>(widget))
            check(label->text(), label);
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            check(button->text(), button);
        if (auto *box = qobject_cast<QGroupBox *>(widget))
            check(box->title(), box);
    }
    return found;
}

// One-line texts wider than the control that shows them, in the fonts in use.
QStringList clippedTexts(QWidget *window)
{
    QStringList found;
    auto check = [&](QWidget *widget, QString text, int room) {
        while (text.endsWith(' ')) // trailing spaces show nothing
            text.chop(1);
        const int needed = widget->fontMetrics().horizontalAdvance(text);
        if (!text.contains('\n') && needed > room)
            found << QString("%1 \"%2\" needs %3 px, has %4").arg(widget->objectName(), text).arg(needed).arg(room);
    };
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (auto *label = qobject_cast<QLabel *>(widget); label && !label->wordWrap() && label->textFormat() != Qt::RichText
            && !Qt::mightBeRichText(label->text()) && label->pixmap().isNull())
            check(label, label->text(), label->contentsRect().width() - 2 * label->margin());
        // A radio button or check box gives its indicator what its size hint adds to the text.
        if (auto *button = qobject_cast<QAbstractButton *>(widget);
            button && (qobject_cast<QRadioButton *>(button) || qobject_cast<QCheckBox *>(button)))
            check(button, button->text(),
                  button->width() - (button->sizeHint().width() - button->fontMetrics().horizontalAdvance(button->text())));
        // A date box holds its date with the weekday, the longest form it shows.
        if (auto *picker = qobject_cast<userDTPicker *>(widget)) {
            const QLineEdit *box = picker->txtText1;
            check(picker->txtText1, datepicker::BoxText(QDate(2026, 12, 30), true),
                  box->width() - box->textMargins().right() - 8);
        }
        if (auto *button = qobject_cast<QPushButton *>(widget); button && button->icon().isNull())
            check(button, button->text(), button->width() - 4);
    }
    return found;
}

} // namespace

// On a scheduled school, every window of the program opens by name from the main
// window without an error box, owned by it and on the screen, with no control showing
// its class's default caption or cutting its one-line text, and closes again.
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
    ASSERT_TRUE(连监考::MainDbConnection().isOpen());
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
    // The update notice at its longest, as the update check writes it.
    if (auto *notice = mainWindow->findChild<QLabel *>("xxtz"))
        notice->setText("您使用的是最新版本:V100");
    else
        ADD_FAILURE() << "no update notice on the main window";
    for (const QString &clipped : clippedTexts(mainWindow))
        ADD_FAILURE() << "the main window cuts a text: " << clipped.toStdString();

    const QStringList names = {
        "A1教学课时", "A2科目课时", "A3教师信息", "A4科目组合", "B1固定科目", "B2合班课", "B3教师特定",
        "B4某时间不安排", "B5教师互斥", "B6主课设置", "C1自动排课", "C2课表查询", "D1导入所有", "D2打开文件",
        "E代课", "数据导入", "监考安排", "监考费用", "班主任报表", "D3设置", "D9备份恢复", "Msg说明", "D其他",
        "D4基本情况", "D换肤", "C4所有课表", "D10某天某节", "D6手工录入", "D5在线交流", "升级",
    };

    const QRect available = mainWindow->screen()->availableGeometry();
    for (const QString &name : names) {
        dialogs.clear();
        QPointer<QWidget> w = Windows::show(name, mainWindow);
        ASSERT_TRUE(w) << name.toStdString() << " is not registered";
        QTest::qWait(20);
        for (const auto &q : dialogs.asked())
            ADD_FAILURE() << name.toStdString() << " asked: " << q.text.toStdString();

        // Owned by the main window: above it, minimised with it. The window manager is
        // told the owner of dialog and tool windows only.
        ASSERT_TRUE(w->windowHandle()) << name.toStdString();
        EXPECT_EQ(w->windowHandle()->transientParent(), mainWindow->windowHandle()) << name.toStdString();
        EXPECT_TRUE(w->windowType() == Qt::Dialog || w->windowType() == Qt::Tool) << name.toStdString();
        // Wholly on a 1280 × 720 screen with a window manager's frame, and here on the
        // test screen wherever it fits.
        const QRect framed = w->geometry().marginsAdded(kWindowManagerFrame);
        EXPECT_LE(framed.width(), 1280) << name.toStdString();
        EXPECT_LE(framed.height(), 720) << name.toStdString();
        if (w->width() <= available.width() && w->height() <= available.height())
            EXPECT_TRUE(available.contains(w->frameGeometry())) << name.toStdString();
        else
            EXPECT_TRUE(available.contains(w->frameGeometry().topLeft())) << name.toStdString();

        for (const QString &clipped : clippedTexts(w))
            ADD_FAILURE() << name.toStdString() << " cuts a text: " << clipped.toStdString();
        for (const QString &caption : defaultCaptions(w))
            ADD_FAILURE() << name.toStdString() << " shows a default caption: " << caption.toStdString();
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    mainWindow->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::setShell(nullptr);
    Windows::clearRegistry();
}
