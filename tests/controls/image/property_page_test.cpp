/*
 * Drives the property page as a user would, through its buttons and with scripted file dialogs.
 * SelectionChanged copies the first selected control's picture into the preview, Open and Clear
 * alter the preview alone, and ApplyChanges carries the result to that control.
 */
#include "controls/image/png_control.h"
#include "controls/image/property_page.h"
#include "platform/dialogs.h"
#include "png_fixtures.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace fixtures;

namespace {
// The file closes when f goes out of scope, so its bytes are written before the caller uses the
// returned path.
QString writeFile(QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return f.fileName();
}
} // namespace

TEST(PropertyPage, OpenClearAndApply)
{
    QTemporaryDir dir;
    const QString image = writeFile(dir, "a.png", solidPng(6, 3, 0, 255, 0));
    const QString notPng = writeFile(dir, "b.png", QByteArray(100, 'x'));
    platform::ScriptedDialogs dialogs;

    png first, second;
    first.setRunMode(false);
    second.setRunMode(false);
    ppPage page;
    EXPECT_EQ(page.windowTitle(), "打开 png 图片");
    page.SelectionChanged({&first, &second});
    EXPECT_FALSE(page.lblWarn[1]->isHidden()) << "no image: \"png 图片控件\" shows";
    EXPECT_EQ(page.lblWarn[1]->text(), "png 图片控件");

    // The answer must be queued before the click, because the click asks for the file at once.
    dialogs.queueText(notPng);
    page.cmdOpen->click();
    EXPECT_FALSE(page.lblWarn[0]->isHidden());
    EXPECT_EQ(page.lblWarn[0]->text(), "砚溪工作室");
    // A file that fails to load leaves nothing to apply.
    EXPECT_FALSE(page.changed());
    EXPECT_EQ(dialogs.asked().back().text, "Select APNG or PNG File");

    dialogs.queueText(image);
    page.cmdOpen->click();
    EXPECT_TRUE(page.lblWarn[0]->isHidden());
    EXPECT_TRUE(page.lblWarn[1]->isHidden());
    ASSERT_TRUE(page.changed());
    page.ApplyChanges();
    EXPECT_EQ(first.FrameCount(), 1);
    EXPECT_EQ(first.imageBytes(), solidPng(6, 3, 0, 255, 0));
    EXPECT_EQ(second.FrameCount(), 0) << "only the first selected control changes";

    // Reopened on that control, the preview copies its picture.
    page.SelectionChanged({&first});
    EXPECT_EQ(page.png1->FrameCount(), 1);
    EXPECT_TRUE(page.lblWarn[1]->isHidden());

    // Moving on to a control without a picture clears the preview.
    page.SelectionChanged({&second});
    EXPECT_EQ(page.png1->FrameCount(), 0);
    EXPECT_FALSE(page.lblWarn[1]->isHidden());
    page.SelectionChanged({});
    EXPECT_EQ(page.png1->FrameCount(), 0);
    page.SelectionChanged({&first});

    // A cancelled dialog changes nothing.
    page.cmdOpen->click();
    // No answer was queued, so the dialog counts as cancelled and the preview keeps the copy of
    // first's picture.
    EXPECT_FALSE(page.changed());
    EXPECT_EQ(page.png1->FrameCount(), 1);

    page.cmdClear->click();
    EXPECT_FALSE(page.lblWarn[1]->isHidden());
    page.ApplyChanges();
    // Applying an empty preview removes both the picture and the bytes that would be saved with
    // the control.
    EXPECT_EQ(first.FrameCount(), 0);
    EXPECT_TRUE(first.imageBytes().isEmpty());
}
