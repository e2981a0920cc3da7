/*
 * Exercises the D换肤 skin chooser together with the real main window, whose picture it changes. The
 * chosen skin lives in skin/pf.ini and skin/pf1.ini; a swatch click must update both files, the
 * picture, the marker Shape1 and the strip colour together, or none of them. The tests write the
 * files first, open the chooser, click a swatch and compare all of these. Failures are provoked
 * with damaged pictures, folders in place of files and a file-size limit.
 */
#include "datastore/ini.h"
#include "platform/twips.h"
#include "shell/chrome/framed_window.h"
#include "shell/main_window/main_window.h"
#include "shell/skin/skin_chooser.h"
#include "shell_window_fixture.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTemporaryFile>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

// What the process writes to its standard error while `run` runs.
QByteArray stderrDuring(const std::function<void()> &run)
{
    // Redirects descriptor 2 itself rather than a C++ stream, so output written by C libraries is
    // caught as well.
    QTemporaryFile capture;
    // The text returned here is not empty, so a caller that expects silence fails instead of
    // passing unnoticed; `run` is not called in that case.
    if (!capture.open())
        return "cannot capture stderr";
    // Pushes out anything buffered earlier, so it does not land in the capture. The second flush
    // does the same for output of `run` before descriptor 2 is restored.
    std::fflush(stderr);
    const int saved = ::dup(2);
    ::dup2(capture.handle(), 2);
    run();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    // The duplicated descriptor shares its file position with the capture file, which therefore
    // stands at the end of the written text.
    capture.seek(0);
    return capture.readAll();
}

class SkinChooserTest : public ShellWindowTest {
protected:
    void SetUp() override
    {
        ShellWindowTest::SetUp();
        main = openRealMainWindow();
    }
    // A missing or unreadable file gives an empty array, the same as an empty file.
    QByteArray read(const char *name) const
    {
        QFile f(data.file(QString::fromUtf8(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but runs
    // on.
    void write(const char *name, const QByteArray &content) const
    {
        QFile f(data.file(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    // Delivers the move straight to the widget, so the result does not depend on where the real
    // mouse pointer is.
    static void hover(QWidget *w)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }

    // The same window as the fixture's mainWindow, typed for access to Picture(); it is not owned
    // here.
    主界面 *main = nullptr;
};

} // namespace

TEST_F(SkinChooserTest, OpeningMarksTheLastSkinNamedInThePictureFile)
{
    // `marked` is the zero-based swatch, one less than the skin number: 4.UI gives 3, so the
    // marker stands at 120 + 960 * 3 = 3000 twips. A name such as 02.UI is not recognised and
    // leaves swatch 0 with the black design colour. Unrecognised lines after a good one do not
    // cancel it, as the last case shows.
    struct Case { QByteArray content; int marked; QColor strip; };
    const QColor design(Qt::black);
    for (const Case &c : {Case{"data\\skin\\2.UI\r\ndata\\skin\\4.UI\r\n", 3, QColor(192, 0, 192)},
                          Case{"data\\skin\\02.UI\r\n", 0, design}, Case{"", 0, design},
                          Case{"data\\skin\\3.UI\r\njunk\r\n", 2, QColor(0, 128, 0)}}) {
        // Written before the window is built, because the marker and strip are checked without
        // ever showing it.
        write("skin/pf.ini", c.content);
        D换肤 w;
        EXPECT_EQ(w.Shape1->x(), platform::twipsToPixels(120 + 960 * c.marked)) << c.content.constData();
        EXPECT_EQ(w.stripColour(), c.strip) << c.content.constData();
    }
}

TEST_F(SkinChooserTest, SwatchClickSwapsThePictureAndRewritesBothFiles)
{
    write("skin/pf.ini", "data\\skin\\1.UI\r\nold line\r\nanother\r\n");
    chrome::FrameOptions options;
    chrome::FramedWindow before(options); // open before the change: keeps its colour
    const std::uint32_t oldColour = before.frameColour();

    D换肤 w;
    w.show();
    click(w.swatches[2]);
    // The old lines are replaced, not appended to. pf1.ini holds the same skin number with a
    // leading zero.
    EXPECT_EQ(read("skin/pf.ini"), QByteArray("data\\skin\\3.UI\r\n"));
    EXPECT_EQ(read("skin/pf1.ini"), QByteArray("data\\skin\\03.UI\r\n"));
    EXPECT_EQ(main->Picture().toImage(), QPixmap(data.file(QStringLiteral("skin/3.UI"))).toImage());
    EXPECT_EQ(w.stripColour(), QColor(0, 128, 0));
    EXPECT_EQ(w.Shape1->x(), platform::twipsToPixels(2040));

    click(w.swatches[3]);
    EXPECT_EQ(read("skin/pf1.ini"), QByteArray("data\\skin\\04.UI\r\n"));
    EXPECT_EQ(w.stripColour(), QColor(192, 0, 192));
    // A frame built after the change takes the new colour, while the one already open keeps its
    // own.
    EXPECT_EQ(chrome::FramedWindow(options).frameColour(), 0xB02483u);
    EXPECT_EQ(before.frameColour(), oldColour);

    // A picture that cannot be read changes nothing.
    QFile::remove(data.file(QStringLiteral("skin/1.UI")));
    click(w.swatches[0]);
    EXPECT_EQ(read("skin/pf.ini"), QByteArray("data\\skin\\4.UI\r\n"));
    EXPECT_EQ(w.stripColour(), QColor(192, 0, 192));
}

// A skin whose picture cannot be read, or whose settings cannot be written, is not
// half applied: one message says so and names the file, and the picture, the marker, the strip
// and both settings files stay as they were.
TEST_F(SkinChooserTest, ASkinThatCannotBeAppliedWholeSaysSoAndChangesNothing)
{
    struct Case {
        const char *what;
        const char *brokenFile;
        bool makeFolder; // a folder in the file's place takes no file, whoever the user is
        bool truncated;  // the picture's first bytes only: a PNG that ends early
        const char *message;
    };
    for (const Case &c : {Case{"damaged picture", "skin/2.UI", false, false, "无法读取皮肤图片"},
                          Case{"truncated picture", "skin/2.UI", false, true, "无法读取皮肤图片"},
                          Case{"colour file not writable", "skin/pf1.ini", true, false, "无法写入皮肤设置文件"},
                          Case{"picture file not writable", "skin/pf.ini", true, false, "无法写入皮肤设置文件"}}) {
        // Every round starts from skin 4 in both files, so the click on swatch 1, which is skin 2,
        // would be a visible change.
        write("skin/pf.ini", "data\\skin\\4.UI\r\n");
        write("skin/pf1.ini", "data\\skin\\04.UI\r\n");
        const QString broken = data.file(QString::fromUtf8(c.brokenFile));
        const QString saved = data.file(QStringLiteral("saved-") + QFileInfo(broken).fileName());
        // Moves the good file aside. This has to precede the truncated case below, which reads its
        // first 4000 bytes from saved-2.UI.
        QFile::rename(broken, saved);
        if (c.makeFolder)
            ASSERT_TRUE(QDir().mkdir(broken)) << c.what;
        else
            write(c.brokenFile, c.truncated ? read("saved-2.UI").left(4000) : QByteArray("not a picture"));
        const QImage picture = main->Picture().toImage();
        dialogs.clear();

        D换肤 w;
        w.show();
        const int marker = w.Shape1->x();
        const QColor strip = w.stripColour();
        // The message box is all that is said: nothing goes to the terminal.
        const QByteArray said = stderrDuring([&] { click(w.swatches[1]); });
        EXPECT_TRUE(said.isEmpty()) << c.what << ": " << said.toStdString();

        ASSERT_EQ(dialogs.messages().size(), 1) << c.what;
        EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("皮肤没有更换：") + QString::fromUtf8(c.message)))
            << c.what << ": " << dialogs.messages()[0].toStdString();
        EXPECT_TRUE(dialogs.messages()[0].contains(QDir::toNativeSeparators(broken))) << c.what;
        EXPECT_EQ(main->Picture().toImage(), picture) << c.what;
        EXPECT_EQ(w.Shape1->x(), marker) << c.what;
        EXPECT_EQ(w.stripColour(), strip) << c.what;
        // In this round pf.ini is a folder and has no content to compare. The other file is still
        // checked, so a write that succeeded before the failure must not remain.
        if (QString::fromUtf8(c.brokenFile) != "skin/pf.ini") {
            EXPECT_EQ(read("skin/pf.ini"), QByteArray("data\\skin\\4.UI\r\n")) << c.what;
        }
        if (QString::fromUtf8(c.brokenFile) != "skin/pf1.ini") {
            EXPECT_EQ(read("skin/pf1.ini"), QByteArray("data\\skin\\04.UI\r\n")) << c.what;
        }
        EXPECT_TRUE(QFileInfo(broken).isDir() == c.makeFolder) << c.what;
        // The pattern matches names with something after .ini, such as a temporary file written
        // beside the target, but not pf.ini or pf1.ini.
        EXPECT_TRUE(QDir(QFileInfo(broken).absolutePath()).entryList({QStringLiteral("pf*.ini.*")}, QDir::Files).isEmpty())
            << c.what << ": no half-written file left";

        // Only one of these two calls takes effect, depending on whether a folder or a file is
        // there. The place must be free because QFile::rename does not overwrite.
        QDir().rmdir(broken);
        QFile::remove(broken);
        QFile::rename(saved, broken);
    }
}

// Under a file-size limit neither skin file is emptied: both stay as they were, and one
// message says the skin was not changed and why.
TEST_F(SkinChooserTest, AFileSizeLimitLeavesBothSkinFilesWholeAndSaysWhy)
{
    write("skin/pf.ini", "data\\skin\\4.UI\r\n");
    write("skin/pf1.ini", "data\\skin\\04.UI\r\n");
    D换肤 w;
    w.show();
    dialogs.clear();
    {
        // The inner scope confines the limit to the click, so the checks that follow run without
        // it.
        testsupport::FileSizeLimit limit(8);
        click(w.swatches[1]);
    }
    EXPECT_EQ(read("skin/pf.ini"), QByteArray("data\\skin\\4.UI\r\n"));
    EXPECT_EQ(read("skin/pf1.ini"), QByteArray("data\\skin\\04.UI\r\n"));
    ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.messages().join("|").toStdString();
    const QString said = dialogs.messages()[0];
    // The message has two parts: the file that could not be written, then the reason on a new
    // line.
    EXPECT_TRUE(said.startsWith(QStringLiteral("皮肤没有更换：无法写入皮肤设置文件 "))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("\n原因：文件超过了系统允许的大小"))) << said.toStdString();
    EXPECT_EQ(w.stripColour(), QColor(192, 0, 192)) << "the chooser still shows the old skin";
}

TEST_F(SkinChooserTest, CloseMarkLightsUpClosesAndTheLinkOpensTheSite)
{
    settings::setAppVer(QStringLiteral("SiteURL"), QStringLiteral("https://www.school.cn"));
    D换肤 w;
    w.show();
    hover(w.LABgb);
    EXPECT_TRUE(w.closeMarkHot());
    // No leave event is sent to the close mark, so moving over Label1 has to be enough to put the
    // light out.
    hover(w.Label1);
    EXPECT_FALSE(w.closeMarkHot());

    click(w.Label7);
    ASSERT_EQ(shell.openedUrls().size(), 1);
    // The opened address ends in a slash that the stored setting lacks.
    EXPECT_EQ(shell.openedUrls()[0].toString(), QStringLiteral("https://www.school.cn/"));
    EXPECT_TRUE(w.isVisible());

    click(w.LABgb);
    EXPECT_FALSE(w.isVisible());
}
