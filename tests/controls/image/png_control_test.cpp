/*
 * Checks the png control's properties, loaders, saved settings, layout and still-image drawing,
 * with no animation played. Pictures are mostly built in memory and go in through
 * LoadPicture_Stream; results are read from the canvas, the control's size or a property bag.
 * setRunMode(false) selects design time, where the control keeps the file's bytes for saving and
 * takes the image's natural size; at run time it keeps no bytes.
 */
#include "controls/image/png_control.h"
#include "platform/dialogs.h"
#include "platform/property_bag.h"
#include "png_fixtures.h"

#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QSignalSpy>
#include <QTest>
#include <climits>
#include <gtest/gtest.h>

using namespace fixtures;

TEST(PngControl, ClampsAndRanges)
{
    png control;
    // A delay out of range moves to the nearer end, 10 or 32700.
    control.SetMinFrameDelay(5);
    EXPECT_EQ(control.MinFrameDelay(), 10);
    control.SetMinFrameDelay(40000);
    EXPECT_EQ(control.MinFrameDelay(), 32700);
    control.SetTransparency(130);
    EXPECT_EQ(control.Transparency(), 100);
    control.SetTransparency(-5);
    EXPECT_EQ(control.Transparency(), 0);
    // A negative loop count loses its sign, while a negative stepped delay becomes 0.
    control.SetLoops(-3);
    EXPECT_EQ(control.Loops(), 3);
    control.SetSteppedDelay(-4);
    EXPECT_EQ(control.SteppedDelay(), 0);
    // Unknown modes are not clamped to the nearest one: Stretch falls back to 1 and Mirrored to 0.
    control.SetStretch(7);
    EXPECT_EQ(control.Stretch(), 1);
    control.SetMirrored(4);
    EXPECT_EQ(control.Mirrored(), 0);

    ASSERT_TRUE(control.LoadPicture_Stream(solidPng(4, 4, 1, 2, 3)));
    // The count belongs to the loaded image, so setting it has no effect.
    control.SetFrameCount(9);
    EXPECT_EQ(control.FrameCount(), 1);
    EXPECT_EQ(control.LoopsRemaining(), 0);
    control.SetAction(1); // a still image never animates
    EXPECT_EQ(control.Action(), 0);

    ASSERT_TRUE(control.LoadPicture_Stream(threeColours(0)));
    // A play count of 0 in the file means endless, which is held as INT_MAX loops remaining.
    EXPECT_EQ(control.LoopsRemaining(), INT_MAX);
}

TEST(PngControl, Loaders)
{
    png control;
    const QByteArray image = solidPng(3, 2, 10, 20, 30);
    EXPECT_FALSE(control.LoadPicture_Stream(image.left(19)));
    EXPECT_FALSE(control.LoadPicture_Stream(QByteArray()));
    // Length 0 means everything from the start on; a slice in the middle of an array works.
    ASSERT_TRUE(control.LoadPicture_Stream("xx" + image, 2, 0));
    // The last pixel of the 3×2 image, so the whole slice was decoded.
    EXPECT_EQ(control.canvas().image().pixel(2, 1), qRgba(10, 20, 30, 255));
    // A still image has no current frame, which reads as -1 although FrameCount is 1.
    EXPECT_EQ(control.CurrentFrame(), -1);
    EXPECT_FALSE(control.LoadPicture_Stream(QByteArray(40, 'x')));
    // The failed load has also dropped the picture that was loaded before it.
    EXPECT_EQ(control.FrameCount(), 0);

    QTemporaryDir dir;
    const QString small = dir.filePath("small.png"), good = dir.filePath("good.png");
    QFile f(small);
    f.open(QIODevice::WriteOnly);
    // The first 56 bytes hold the signature (8) and the header chunk (25), but not the whole of
    // the end chunk.
    f.write(image.left(56));
    // Closing writes out the buffered bytes; the loader opens the file by its name and would
    // otherwise find it incomplete.
    f.close();
    QFile g(good);
    g.open(QIODevice::WriteOnly);
    g.write(image);
    g.close();
    EXPECT_FALSE(control.LoadPicture_File(small));
    EXPECT_FALSE(control.LoadPicture_File(dir.filePath("missing.png")));
    ASSERT_TRUE(control.LoadPicture_File(good));
    EXPECT_TRUE(control.imageBytes().isEmpty()) << "run time keeps no bytes";

    EXPECT_FALSE(control.LoadPicture_Resource("x", 5));
    EXPECT_FALSE(control.LoadPicture_Resource("missing", "PNG"));

    QMimeData drop;
    drop.setUrls({QUrl::fromLocalFile(good)});
    // Emptied first, so that the frame counted below can only come from the dropped file.
    control.Clear();
    ASSERT_TRUE(control.LoadPicture_DropedFiles(&drop));
    EXPECT_EQ(control.FrameCount(), 1);
}

TEST(PngControl, SavedSettings)
{
    png designer;
    // Must come before the load: the image bytes are kept for saving only at design time.
    designer.setRunMode(false);
    QSignalSpy changes(&designer, &png::PropertyChanged);
    QTemporaryDir dir;
    QFile f(dir.filePath("a.png"));
    f.open(QIODevice::WriteOnly);
    f.write(threeColours(3));
    f.close();
    ASSERT_TRUE(designer.LoadPicture_File(f.fileName()));
    EXPECT_EQ(designer.imageBytes(), threeColours(3));
    EXPECT_EQ(designer.Loops(), 3);
    designer.SetLoops(0); // endless, which is the default and so not saved
    designer.SetTransparency(30);
    designer.SetMinFrameDelay(80);
    // The load and the three setters each account for at least one notification.
    EXPECT_GE(changes.count(), 4);

    platform::PropertyBag bag;
    designer.WriteProperties(bag);
    EXPECT_FALSE(bag.Contains("Loops"));
    EXPECT_FALSE(bag.Contains("Stretch"));
    EXPECT_TRUE(bag.Contains("Data"));
    // Saved as opacity, the complement of the property: transparency 30 is written as 70 and read
    // back as 30.
    EXPECT_EQ(bag.ReadProperty("Opacity").toInt(), 70);
    EXPECT_EQ(bag.ReadProperty("Delay").toInt(), 80);

    // Reopened, the control plays the image's own 3 times and keeps no bytes at run time.
    png running;
    running.ReadProperties(bag);
    // The bag has no Loops entry, so the count stored in the image applies.
    EXPECT_EQ(running.Loops(), 3);
    EXPECT_EQ(running.Transparency(), 30);
    EXPECT_EQ(running.MinFrameDelay(), 80);
    EXPECT_EQ(running.FrameCount(), 3);
    EXPECT_TRUE(running.imageBytes().isEmpty());

    platform::PropertyBag empty;
    png fresh;
    fresh.WriteProperties(empty);
    // Settings at their defaults are left out, but Data is written even when there is no image.
    EXPECT_EQ(empty.values().keys(), QStringList{"Data"});
}

TEST(PngControl, Layout)
{
    struct Case {
        int stretch, controlW, controlH;
        float scale;
        int w, h;
    };
    // Worked out for a 100×50 image. Mode 3 only shrinks: in 50×400 the scale is min(0.5, 8) =
    // 0.5, giving 50×25. Mode 1 also enlarges: in 400×400 it is min(4, 8) = 4, giving 400×200.
    // Mode 0 leaves the control's size alone, and mode 4 takes the image's size.
    const Case cases[] = {
        {3, 400, 400, 1.0f, 100, 50}, {3, 50, 400, 0.5f, 50, 25}, {1, 400, 400, 4.0f, 400, 200},
        {0, 400, 30, 1.0f, 400, 30},  {4, 10, 10, 1.0f, 100, 50},
    };
    const QByteArray image = solidPng(100, 50, 9, 9, 9);
    for (const Case &c : cases) {
        png control;
        // Mode and size are set before the load, because the load lays the control out from them.
        control.SetStretch(c.stretch);
        control.resize(c.controlW, c.controlH);
        ASSERT_TRUE(control.LoadPicture_Stream(image));
        EXPECT_FLOAT_EQ(control.scaleX(), c.scale) << "stretch " << c.stretch;
        EXPECT_EQ(control.size(), QSize(c.w, c.h)) << "stretch " << c.stretch << " in " << c.controlW;
    }
    png distorted;
    distorted.SetStretch(2);
    distorted.resize(200, 200);
    ASSERT_TRUE(distorted.LoadPicture_Stream(image));
    // Mode 2 fits each axis on its own: 200 / 100 = 2 across and 200 / 50 = 4 down.
    EXPECT_FLOAT_EQ(distorted.scaleX(), 2.0f);
    EXPECT_FLOAT_EQ(distorted.scaleY(), 4.0f);
    EXPECT_EQ(distorted.size(), QSize(200, 200));

    // At design time a load gives the control the image's natural size.
    png designer;
    designer.setRunMode(false);
    designer.resize(400, 400);
    ASSERT_TRUE(designer.LoadPicture_Stream(image));
    EXPECT_EQ(designer.size(), QSize(100, 50));
    EXPECT_EQ(designer.Stretch(), 1);
}

TEST(PngControl, StillCompositionAndCopy)
{
    png control;
    ASSERT_TRUE(control.LoadPicture_Stream(apng(2, 1, {{2, 1, 0, 0, 1, 1, 0, 0, 255, 0, 0, 128}})));
    // Half-transparent red; with a background of blue it becomes opaque.
    EXPECT_EQ(control.canvas().image().pixel(0, 0), qRgba(128, 0, 0, 128));
    control.SetSolidBkgColor(0xFF0000); // blue as 0x00BBGGRR
    EXPECT_EQ(control.canvas().image().pixel(0, 0), qRgba(128, 0, 0, 128)) << "not used yet";
    control.SetSolidBkgColorUsed(true);
    // The premultiplied red of 128 stays, and the blue behind adds 255 × (255 - 128) / 255 = 127.
    EXPECT_EQ(control.canvas().image().pixel(0, 0), qRgba(128, 0, 127, 255));
    control.SetSolidBkgColorUsed(false);
    EXPECT_EQ(control.canvas().image().pixel(0, 0), qRgba(128, 0, 0, 128));

    // Mirroring a still image mirrors its canvas.
    png two;
    QByteArray raw = packImage({255, 0, 0, 255, 0, 0, 255, 255}, 2, 1, 8, 6, false);
    ASSERT_TRUE(two.LoadPicture_Stream(signature() + chunk("IHDR", ihdrData(2, 1, 8, 6)) +
                                       chunk("IDAT", compress(raw)) + iend()));
    two.SetMirrored(1);
    EXPECT_EQ(two.canvas().image().pixel(0, 0), qRgba(0, 0, 255, 255));
    // Mode 2 replaces the left-right mirroring and is not added to it, so red is back on the left
    // of this single row.
    two.SetMirrored(2);
    EXPECT_EQ(two.canvas().image().pixel(0, 0), qRgba(255, 0, 0, 255));
    EXPECT_EQ(two.Mirrored(), 2);

    png copy;
    copy.CopyImageFromPointer(two.GetImagePointer());
    EXPECT_EQ(copy.FrameCount(), 1);
    EXPECT_EQ(copy.canvas().image().pixel(1, 0), qRgba(0, 0, 255, 255));
    // The temporary control has no image, so its pointer is null, and copy keeps the picture it
    // had.
    copy.CopyImageFromPointer(png().GetImagePointer());
    EXPECT_EQ(copy.FrameCount(), 1) << "a null pointer changes nothing";
}

// 16-bit colour with a transparent colour: the pixels of that colour are clear, the
// others keep their colour and are opaque (the image reader once cleared them all).
TEST(PngControl, SixteenBitColourWithTransparentColour)
{
    // Two pixels that differ only in their last sample, 0x9ABC against 0x9BBC, so all three
    // samples must be compared to tell them apart.
    const std::vector<uint16_t> samples = {0x1234, 0x5678, 0x9ABC, 0x1234, 0x5678, 0x9BBC};
    QByteArray trns;
    for (uint16_t v : {0x1234, 0x5678, 0x9ABC})
        trns.append(char(v >> 8)).append(char(v));
    const QByteArray image =
        stillPng(2, 1, 16, 2, false, packImage(samples, 2, 1, 16, 2, false), chunk("tRNS", trns));
    png control;
    ASSERT_TRUE(control.LoadPicture_Stream(image));
    EXPECT_EQ(control.canvas().image().pixel(0, 0), qRgba(0, 0, 0, 0));
    // Each 16-bit sample is reduced to its high byte: 0x9BBC becomes 0x9B.
    EXPECT_EQ(control.canvas().image().pixel(1, 0), qRgba(0x12, 0x56, 0x9B, 255));
}

// Legal pictures of unusual shape load; one beyond what the control can hold is refused
// with a message that names its size.
TEST(PngControl, LargePicturesLoadAndTooLargeOnesAreNamed)
{
    // Records messages while it is in scope, so the test can read the refusal text.
    platform::ScriptedDialogs dialogs;
    const auto grey = [](int w, int h) {
        // Filter byte 0 and black samples, row by row, compressed fast.
        return stillPng(w, h, 8, 0, false, QByteArray(qsizetype(w + 1) * h, '\0'), {}, 1);
    };
    // One picture is very wide, the other has 4100 × 4100 = 16,810,000 pixels.
    for (const QSize size : {QSize(9000, 2), QSize(4100, 4100)}) {
        png control;
        ASSERT_TRUE(control.LoadPicture_Stream(grey(size.width(), size.height()))) << size.width();
        EXPECT_EQ(QSize(control.canvas().Width(), control.canvas().Height()), size);
        EXPECT_EQ(control.canvas().image().pixel(size.width() - 1, size.height() - 1), qRgba(0, 0, 0, 255));
    }
    EXPECT_TRUE(dialogs.messages().isEmpty());

    png control;
    // The data is far too short for 70000 × 1000 samples, yet the message names that size, which
    // can only come from the header.
    const QByteArray header = signature() + chunk("IHDR", ihdrData(70000, 1000, 8, 0)) +
                              chunk("IDAT", compress(QByteArray(64, '\0'))) + iend();
    EXPECT_FALSE(control.LoadPicture_Stream(header));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().first().contains("70000 × 1000")) << dialogs.messages().first().toStdString();
}
