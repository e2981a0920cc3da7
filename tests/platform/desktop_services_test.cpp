#include "platform/desktop_shell.h"
#include "platform/dialogs.h"
#include "platform/qt_dialogs.h"
#include "platform/widgets/window_placement.h"
#include "platform/workbook/export_folder.h"
#include "platform/workbook/workbook_writer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// A stand-in for the desktop's opener that exits with the given status, as xdg-open
// does when it finds no program for the file ("no method available for opening") or
// no browser; it leaves what it was given in <dir>/opened.
QString fakeOpener(const QTemporaryDir &dir, int exitStatus)
{
    const QString path = dir.filePath(QStringLiteral("opener-%1").arg(exitStatus));
    QFile script(path);
    script.open(QIODevice::WriteOnly);
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" >'%1'\nexit %2\n")
                     .arg(dir.filePath(QStringLiteral("opened")))
                     .arg(exitStatus)
                     .toUtf8());
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

} // namespace

TEST(DesktopShell, AnOpenerThatGivesUpIsNoticedWhateverItsStatus)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("课表.xlsx");
    QFile(file).open(QIODevice::WriteOnly);
    struct Case {
        int exitStatus;
        bool notShown;
    };
    for (const Case &c : {Case{0, false}, Case{3, true}, Case{4, true}, Case{1, true}}) {
        DesktopShell shell(fakeOpener(dir, c.exitStatus));
        int calls = 0;
        ASSERT_TRUE(shell.showFile(file, [&] { ++calls; })) << c.exitStatus;
        QTest::qWait(50);
        ASSERT_TRUE(QTest::qWaitFor([&] { return calls > 0 || !c.notShown; }, 5000));
        QTest::qWait(100);
        EXPECT_EQ(calls, c.notShown ? 1 : 0) << c.exitStatus;
    }
    DesktopShell shell(fakeOpener(dir, 0));
    EXPECT_FALSE(shell.showFile(dir.filePath("missing.xlsx"), [] {}));
    EXPECT_FALSE(shell.openFile(dir.path()));
}

// Web pages go through the same watched opener as files: a browser that does not come
// up is noticed, and only web addresses are handed over.
TEST(DesktopShell, AWebPageOpensThroughTheWatchedOpener)
{
    QTemporaryDir dir;
    const QUrl form(QStringLiteral("https://www.school.cn/意见?a=1&b=2"));
    const auto opened = [&] {
        QFile f(dir.filePath(QStringLiteral("opened")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    for (int exitStatus : {0, 3}) {
        QFile::remove(dir.filePath(QStringLiteral("opened")));
        DesktopShell shell(fakeOpener(dir, exitStatus));
        int calls = 0;
        ASSERT_TRUE(shell.showUrl(form, [&] { ++calls; })) << exitStatus;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !opened().isEmpty(); }, 5000)) << exitStatus;
        QTest::qWait(100);
        EXPECT_EQ(calls, exitStatus == 0 ? 0 : 1) << exitStatus;
        EXPECT_EQ(QUrl(opened()), form) << opened().toStdString();
    }
    DesktopShell shell(fakeOpener(dir, 0));
    QFile::remove(dir.filePath(QStringLiteral("opened")));
    for (const char *refused : {"file:///etc/passwd", "javascript:alert(1)", "https://"})
        EXPECT_FALSE(shell.showUrl(QUrl(QString::fromUtf8(refused)), [] {})) << refused;
    QTest::qWait(100);
    EXPECT_TRUE(opened().isEmpty());
}

// Through the export path: the workbook is saved, the opener starts and fails, and one
// message names where the file is.
TEST(DesktopShell, AnExportNamesItsFileWhenTheOpenerFails)
{
    QTemporaryDir dir;
    qputenv("LANXU_EXPORT_DIR", dir.filePath("导出").toUtf8());
    for (int exitStatus : {0, 3}) {
        DesktopShell desktop(fakeOpener(dir, exitStatus));
        setShell(&desktop);
        ScriptedDialogs dialogs;
        WorkbookWriter wb;
        wb.addSheet("课表").setText(1, 1, "语文");
        const QString path = exportWorkbook(wb, "总课表");
        ASSERT_FALSE(path.isEmpty());
        QTest::qWait(300);
        if (exitStatus == 0) {
            EXPECT_TRUE(dialogs.messages().isEmpty());
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.messages().isEmpty(); }, 5000));
            ASSERT_EQ(dialogs.messages().size(), 1);
            EXPECT_TRUE(dialogs.messages().front().startsWith("文件已导出到："));
            EXPECT_TRUE(dialogs.messages().front().contains(QDir::toNativeSeparators(path)));
        }
        setShell(nullptr);
    }
    qunsetenv("LANXU_EXPORT_DIR");
}

TEST(QtTranslations, QtsOwnDialogsSpeakChinese)
{
    ASSERT_TRUE(platform::installQtTranslations()) << "qt6-translations-l10n is not installed";
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "查找范围：");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "取消");
    // The kind column of the file dialog's list, which Qt's own texts leave in English.
    QTemporaryDir folder;
    EXPECT_EQ(QFileIconProvider().type(QFileInfo(folder.path())), "文件夹");
    EXPECT_TRUE(platform::installQtTranslations()) << "a second call changes nothing";
}

TEST(WindowPlacement, WindowsOpenOverTheirOwnerAndWhollyOnTheScreen)
{
    struct Case {
        const char *what;
        QRect frame, owner, available;
        bool keepDesigned;
        QRect expected;
    };
    const QRect wide(0, 0, 1366, 768), small(0, 0, 1280, 720), withPanel(0, 30, 1280, 690);
    const std::vector<Case> cases = {
        {"centred on the owner", {0, 0, 400, 300}, {246, 84, 873, 599}, wide, false, {483, 234, 400, 300}},
        {"no owner: the screen's centre", {0, 0, 400, 300}, {}, wide, false, {483, 234, 400, 300}},
        {"owner near the edge: pushed inside", {0, 0, 900, 600}, {800, 500, 400, 300}, wide, false, {466, 168, 900, 600}},
        {"a place of its own is kept", {141, 37, 1089, 718}, {246, 84, 873, 599}, wide, true, {141, 37, 1089, 718}},
        {"its own place pushed inside", {141, 37, 1089, 718}, {}, small, true, {141, 2, 1089, 718}},
        {"below a panel", {0, 0, 900, 700}, {}, withPanel, false, {190, 30, 900, 690}},
        {"larger than the screen: shrunk", {0, 0, 1500, 800}, {}, small, false, {0, 0, 1280, 720}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Windows::placedFrame(c.frame, c.owner, c.available, c.keepDesigned), c.expected) << c.what;
}

// A short message with the program's title: the box leaves room for the whole title
// beside the window manager's buttons.
// A window that stays on top (the fee list) never covers a question: every kind of
// question asked while one is shown stays on top as well; without one, none does.
TEST(QtDialogs, AQuestionStaysAboveAWindowThatStaysOnTop)
{
    QTemporaryDir dir;
    QWidget topmost;
    topmost.setWindowFlag(Qt::WindowStaysOnTopHint);
    topmost.show();
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    platform::QtDialogs qtDialogs;
    platform::Dialogs &dialogs = qtDialogs;
    QStringList onTop;
    auto ask = [&](const char *kind, const std::function<void()> &question) {
        QTimer::singleShot(0, [&, kind] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                if (box->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
                    onTop << kind;
                box->close();
            }
        });
        question();
    };
    auto askAll = [&] {
        onTop.clear();
        ask("msgBox", [&] { dialogs.msgBox(QStringLiteral("是否强制调换?"), MsgButtons::YesNo); });
        ask("inputBox", [&] { dialogs.inputBox(QStringLiteral("名称")); });
        ask("openFile", [&] { dialogs.openFile(QStringLiteral("打开"), {}, dir.path()); });
        ask("pickFolder", [&] { dialogs.pickFolder(QStringLiteral("选择文件夹"), dir.path()); });
    };
    askAll();
    EXPECT_EQ(onTop, QStringList({"msgBox", "inputBox", "openFile", "pickFolder"}));
    topmost.hide();
    askAll();
    EXPECT_EQ(onTop, QStringList());
}

// Right after one question closes no window is active yet: the next one (a save's
// result after "是否保存修改?") still opens over the modal window it is about, not over
// whichever other window happens to be listed last.
TEST(QtDialogs, AQuestionWhileNoWindowIsActiveOpensOverTheModalWindow)
{
    std::vector<std::unique_ptr<QWidget>> others;
    for (int i = 0; i < 20; ++i) {
        others.push_back(std::make_unique<QWidget>());
        others.back()->show();
    }
    QWidget entry;
    entry.setWindowModality(Qt::ApplicationModal);
    entry.show();
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    platform::QtDialogs dialogs;
    QWidget *over = nullptr;
    QTimer::singleShot(0, [&] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            over = box->parentWidget();
            box->close();
        }
    });
    dialogs.msgBox(QStringLiteral("数据保存成功！"), platform::MsgButtons::OK, platform::MsgIcon::None, {});
    EXPECT_EQ(over, &entry);
}

TEST(QtDialogs, AMessageBoxIsWideEnoughForItsTitle)
{
    platform::QtDialogs dialogs;
    const QString title = QStringLiteral("岚序排课 - 临时调课代课");
    int width = 0;
    QTimer::singleShot(0, [&] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            width = box->width();
            box->close();
        }
    });
    dialogs.msgBox(QStringLiteral("好"), platform::MsgButtons::OK, platform::MsgIcon::None, title);
    EXPECT_GE(width, QFontMetrics(QApplication::font()).horizontalAdvance(title) + 150);
}

// A long list: the summary in the box, every line in its details area, as shown.
TEST(QtDialogs, EveryLineOfALongListStandsInTheDetailsArea)
{
    platform::QtDialogs dialogs;
    QStringList lines;
    for (int i = 1; i <= 500; ++i)
        lines << QStringLiteral("第 %1 行有误").arg(i);
    QString summary, details;
    QTimer::singleShot(0, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            summary = box->text();
            details = box->detailedText();
            box->close();
        }
    });
    dialogs.msgBoxDetails(QStringLiteral("共 500 处问题"), lines, platform::MsgButtons::OK, platform::MsgIcon::None, {});
    EXPECT_EQ(summary, QStringLiteral("共 500 处问题"));
    EXPECT_EQ(details, lines.join(u'\n'));
}

// A question about a text on the screen opens clear of it: below where there is room,
// else above, beside, and as far off as the screen allows when it has room nowhere.
TEST(QtDialogs, AQuestionBesideATextLeavesTheTextInSight)
{
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    const QRect middle(screen.center() - QPoint(150, 60), QSize(300, 120));
    const QRect low(QPoint(middle.left(), screen.bottom() - 130), middle.size());
    const QRect tall(QPoint(screen.left() + 40, screen.top()), QSize(300, screen.height()));
    const QRect all(screen);
    struct Case {
        const char *where;
        QRect text;
        bool clear;
    };
    for (const Case &c : {Case{"middle", middle, true}, Case{"low", low, true}, Case{"tall", tall, true},
                          Case{"whole screen", all, false}}) {
        platform::QtDialogs dialogs;
        QRect box;
        QTimer::singleShot(0, [&] {
            if (QWidget *open = QApplication::activeModalWidget()) {
                box = open->frameGeometry();
                open->close();
            }
        });
        dialogs.msgBoxBeside(c.text, QStringLiteral("是否打开课表?"), platform::MsgButtons::YesNo);
        ASSERT_FALSE(box.isNull()) << c.where;
        EXPECT_TRUE(screen.contains(box)) << c.where;
        if (c.clear) {
            EXPECT_FALSE(box.intersects(c.text)) << c.where;
        }
    }

    // The placement itself, frames in screen pixels.
    const QRect available(0, 0, 1366, 768);
    const QSize frame(260, 140);
    struct Placement {
        const char *what;
        QRect text;
        QPoint expected;
    } placements[] = {
        {"below", {400, 100, 500, 200}, {519, 308}},
        {"above", {400, 500, 500, 200}, {519, 352}},
        {"right", {100, 0, 500, 768}, {608, 313}},
        {"left", {800, 0, 500, 768}, {532, 313}},
        {"nowhere: at the screen's edge", {50, 0, 1266, 768}, {552, 628}},
    };
    for (const Placement &p : placements)
        EXPECT_EQ(platform::placeClearOf(frame, p.text, available), p.expected) << p.what;
}
