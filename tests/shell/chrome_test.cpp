#include "platform/twips.h"
#include "shell/chrome/framed_window.h"
#include "support/temp_data_dir.h"
#include "datastore/database.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace chrome;

namespace {

// A plain mouse move (no button) delivered to a widget, as mouse tracking gives it.
void hover(QWidget *w, QPoint pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

void writeSkin(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

} // namespace

TEST(Chrome, PanelCentringRoundsHalfToEvenThenTruncates)
{
    EXPECT_EQ(centredPanelLeft(6000, 4695), 652);
    EXPECT_EQ(centredPanelLeft(6000, 4698.5), 651); // 1301.5 → 1302 → 651
    EXPECT_EQ(centredPanelLeft(6000, 4697.5), 651); // 1302.5 → 1302 → 651
    EXPECT_EQ(centredPanelLeft(4000, 4695), -347);  // negative halves truncate toward zero
}

TEST(Chrome, SkinFileLastMatchWinsExceptFirstLineOnly)
{
    testsupport::TempDataDir data;
    const QString path = data.file("skin/pf1.ini");
    struct Case { QByteArray content; std::optional<std::uint32_t> all, first; };
    const std::vector<Case> cases = {
        {"data\\skin\\02.UI\r\ndata\\skin\\03.UI\r\n", 32768u, 49152u},
        {"data\\skin\\04.UI", 11543683u, 11543683u},
        {"data\\skin\\01.UI\n", 0u, 0u},
        {"data\\skin\\4.UI\n", std::nullopt, std::nullopt},
        {"DATA\\SKIN\\02.UI\n", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"junk\ndata\\skin\\02.UI\n", 49152u, std::nullopt},
    };
    for (const Case &c : cases) {
        writeSkin(path, c.content);
        EXPECT_EQ(skinFrameColour(path), c.all) << c.content.constData();
        EXPECT_EQ(skinFrameColour(path, SkinLines::FirstOnly), c.first) << c.content.constData();
    }
    QFile::remove(path);
    EXPECT_EQ(skinFrameColour(path), std::nullopt);
}

TEST(Chrome, WindowTakesSkinColourAndCentresItsPanel)
{
    testsupport::TempDataDir data;
    writeSkin(data.file("skin/pf1.ini"), "data\\skin\\02.UI\r\ndata\\skin\\03.UI\r\n");
    FrameOptions opt;
    opt.title = "自动排课";
    opt.widthTwips = 6000;
    opt.panelWidthTwips = 4695;
    FramedWindow w(opt);
    EXPECT_EQ(w.frameColour(), 32768u);
    EXPECT_EQ(w.L2->text(), "自动排课");
    w.show();
    EXPECT_EQ(w.P1->x(), platform::twipsToPixels(652));

    opt.skinLines = SkinLines::FirstOnly;
    opt.designBackground = 0x747474;
    FramedWindow settings(opt);
    EXPECT_EQ(settings.frameColour(), 49152u);
    EXPECT_EQ(settings.backgroundColour(), 49152u); // a skin colours both

    // With no matching line a window keeps its own design: strip and background apart.
    writeSkin(data.file("skin/pf1.ini"), "data\\skin\\4.UI\n");
    FramedWindow unskinned(opt);
    EXPECT_EQ(unskinned.frameColour(), 0xB02483u);
    EXPECT_EQ(unskinned.backgroundColour(), 0x747474u);
    EXPECT_EQ(unskinned.palette().color(QPalette::Window), QColor(0x74, 0x74, 0x74));
}

TEST(Chrome, DragByStripAndTitleAndCloseMarkLooks)
{
    testsupport::TempDataDir data;
    FrameOptions opt;
    opt.title = "标题";
    FramedWindow w(opt);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    // The title text is part of the strip: a press on it drags too.
    const QPoint onTitle = w.L2->geometry().center();
    QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, onTitle);
    EXPECT_TRUE(w.dragging());
    QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, onTitle);

    const QPoint besideTitle(w.L1->width() - w.L5->width() - 5, 5);
    QTest::mousePress(w.L1, Qt::LeftButton, {}, besideTitle);
    EXPECT_TRUE(w.dragging());
    QTest::mouseRelease(w.L1, Qt::LeftButton, {}, besideTitle);
    EXPECT_FALSE(w.dragging());

    // The content panel and a label on it are controls: a press there does not drag,
    // a press on the bare background beside the panel does.
    auto *label = new QLabel(QStringLiteral("说明"), w.P1);
    label->setGeometry(10, 10, 60, 20);
    label->show();
    for (QWidget *target : {static_cast<QWidget *>(label), w.P1}) {
        QTest::mousePress(target, Qt::LeftButton, {}, QPoint(40, 12));
        EXPECT_FALSE(w.dragging()) << target->objectName().toStdString();
        QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(40, 12));
    }
    const QPoint background(2, w.P1->y() + 5);
    ASSERT_EQ(w.childAt(background), nullptr);
    QTest::mousePress(&w, Qt::LeftButton, {}, background);
    EXPECT_TRUE(w.dragging());
    QTest::mouseRelease(&w, Qt::LeftButton, {}, background);

    hover(w.L5, QPoint(3, 3));
    EXPECT_TRUE(w.closeMarkHot());
    hover(w.L2, QPoint(3, 3)); // leaving by the title or another control keeps it hot
    hover(w.P1, QPoint(3, 3));
    EXPECT_TRUE(w.closeMarkHot());
    hover(w.L1, besideTitle);
    EXPECT_FALSE(w.closeMarkHot());
}

// The close mark closes the window alone: the school's database stays open for the
// other windows.
TEST(Chrome, CloseMarkClosesTheWindowOnly)
{
    testsupport::TempDataDir data;
    ASSERT_TRUE(Module1::OpenDatabase());
    FrameOptions opt;
    FramedWindow w(opt);
    w.show();

    w.setClosable(false);
    QTest::mouseClick(w.L5, Qt::LeftButton);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Module1::State(), Module1::ConnectionState::Open);

    w.setClosable(true);
    QTest::mouseClick(w.L5, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(Module1::State(), Module1::ConnectionState::Open);
}
