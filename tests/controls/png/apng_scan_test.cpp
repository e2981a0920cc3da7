/*
 * Feeds hand-built PNG and APNG streams to cAPNG and checks what it makes of them. ScanPNG comes
 * first: it returns 0 on failure, -1 for a still image and 1 for an animation, and fills in the
 * default image. DelayLoadAPNG then hands out the remaining frames one per call, returning 1 while
 * more follow and -1 with the last. The decoder keeps its place between those calls, so their
 * order matters. Some tests repeat the work with QImage as the decoder or with a file as the
 * source.
 */
#include "controls/png/apng_decoder.h"
#include "png_builder.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

using namespace pngtest;

namespace {

// The "image library present" path: QImage decodes.
bool qimageDecoder(const QByteArray &png, PixelImage &out)
{
    // The premultiplied 32-bit format is the one the pixel checks below expect. A failed load
    // stays null through the conversion and is caught by the next test.
    const QImage img = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (img.isNull() || !out.create(img.width(), img.height()))
        return false;
    // Copying line by line keeps the result independent of how either image spaces its rows.
    for (int y = 0; y < img.height(); ++y)
        std::memcpy(out.scanLine(y), img.constScanLine(y), size_t(img.width()) * 4);
    return true;
}

const QByteArray head = signature() + chunk("IHDR", ihdrData(4, 4, 8, 6));
// The length is given because the text contains a NUL, where a plain C string would end.
const QByteArray text = chunk("tEXt", QByteArray("Comment\0x", 9));

// The decoder travels with the result because DelayLoadAPNG continues from the state ScanPNG left
// in it.
struct Scan {
    int result = 0;
    PixelImage dib;
    std::unique_ptr<cAPNG> decoder = std::make_unique<cAPNG>();
};

// The array passed in is often a temporary, so frames loaded after this returns must come from
// what the decoder holds itself.
Scan scan(const QByteArray &png, const ImageDecoder &decode = cAPNG::OwnDecoder())
{
    Scan s;
    qint64 length = png.size();
    s.result = s.decoder->ScanPNG(png, 0, length, decode, s.dib);
    return s;
}

// Canvas 4×4 red default image (not a frame), then three frames: green 4×4, blue 2×1 at
// (1,2) split over two fdAT chunks, white 4×4.
QByteArray threeFrames()
{
    // The blue data is cut after five bytes, inside its zlib stream, so the decoder has to join
    // both fdAT chunks before inflating. fcTL and fdAT share one run of sequence numbers, here 0
    // to 6.
    const QByteArray blue = solidRgba(2, 1, 0, 0, 255, 255);
    return head + actl(3, 5) + text + chunk("IDAT", solidRgba(4, 4, 255, 0, 0, 255)) +
           fctl(0, 4, 4, 0, 0, 1, 10) + fdat(1, solidRgba(4, 4, 0, 255, 0, 255)) +
           fctl(2, 2, 1, 1, 2, 1, 0, 1, 1) + fdat(3, blue.left(5)) + fdat(4, blue.mid(5)) +
           fctl(5, 4, 4, 0, 0, 1, 3, 2, 0) + fdat(6, solidRgba(4, 4, 255, 255, 255, 255)) + iend();
}

} // namespace

TEST(ScanPNG, PlainPngIsStill)
{
    Scan s = scan(head + chunk("IDAT", solidRgba(4, 4, 1, 2, 3, 255)) + iend());
    ASSERT_EQ(s.result, -1);
    EXPECT_EQ(s.dib.pixel(0, 0), 0xFF010203u);
    EXPECT_EQ(s.decoder->animationControl().NumFrames, 1);
    EXPECT_EQ(s.decoder->animationControl().NumPlays, 0);
    // A still image has one zeroed frame record; asking for index 1 throws.
    EXPECT_EQ(s.decoder->frameControl(0).Width, 0);
    EXPECT_EQ(s.decoder->frameControl(0).DisposeBlend, 0);
    EXPECT_THROW(s.decoder->frameControl(1), std::out_of_range);
    int frameNr = 7;
    PixelImage host;
    // With nothing left to load, the call reports 0.
    EXPECT_EQ(s.decoder->DelayLoadAPNG(cAPNG::OwnDecoder(), frameNr, host), 0);
}

TEST(ScanPNG, AnimationFramesLoadOneByOne)
{
    for (const ImageDecoder &decode : {cAPNG::OwnDecoder(), ImageDecoder(qimageDecoder)}) {
        Scan s = scan(threeFrames(), decode);
        ASSERT_EQ(s.result, 1);
        EXPECT_EQ(s.dib.pixel(0, 0), 0xFFFF0000u); // the IDAT image
        EXPECT_EQ(s.decoder->animationControl().NumFrames, 3);
        EXPECT_EQ(s.decoder->animationControl().NumPlays, 5);
        const FrameControl &second = s.decoder->frameControl(1);
        // The delay of 1/0 counts as 1/100 s, which is 10 ms. Dispose 1 and blend 1 sit in
        // separate bytes and give 0x101.
        EXPECT_EQ(std::vector<int>({second.Width, second.Height, second.XOffset, second.YOffset, second.DelayMs,
                                    second.DisposeBlend}),
                  std::vector<int>({2, 1, 1, 2, 10, 0x101}));
        EXPECT_EQ(s.decoder->frameControl(2).DelayMs, 333);

        // Each pair holds the return value and the top left pixel; the -1 marks the last frame.
        const std::pair<int, uint32_t> expected[] = {{1, 0xFF00FF00u}, {1, 0xFF0000FFu}, {-1, 0xFFFFFFFFu}};
        for (int i = 0; i < 3; ++i) {
            int frameNr = -1;
            PixelImage host;
            ASSERT_EQ(s.decoder->DelayLoadAPNG(decode, frameNr, host), expected[i].first) << i;
            EXPECT_EQ(frameNr, i);
            // The host image has the size of the frame, 2 by 1 for the second, and not that of the
            // canvas.
            EXPECT_EQ(host.width, s.decoder->frameControl(i).Width);
            EXPECT_EQ(host.pixel(0, 0), expected[i].second);
        }
    }
}

TEST(ScanPNG, IdatAsFirstFrameAndFileMode)
{
    // An fcTL ahead of IDAT makes the default image frame 0. The second frame just fits the
    // canvas: offset 1 plus width 3 is 4.
    const QByteArray png = head + actl(2, 0) + fctl(0, 4, 4, 0, 0, 1, 10) +
                           chunk("IDAT", solidRgba(4, 4, 255, 0, 0, 255)) + fctl(1, 3, 3, 1, 1, 1, 10) +
                           fdat(2, solidRgba(3, 3, 0, 0, 255, 128)) + iend();
    QByteArray copy = png;
    QBuffer file(&copy);
    file.open(QIODevice::ReadOnly);
    cAPNG decoder;
    // In file mode the size is an output, filled with the length of the file.
    qint64 size = 0;
    PixelImage dib, host;
    ASSERT_EQ(decoder.ScanPNG(&file, size, ImageDecoder(qimageDecoder), dib), 1);
    EXPECT_EQ(size, png.size());
    int frameNr = 0;
    ASSERT_EQ(decoder.DelayLoadAPNG(ImageDecoder(qimageDecoder), frameNr, host), -1);
    // Frame 0 was already delivered by ScanPNG, so the first load gives frame 1, which is also the
    // last.
    EXPECT_EQ(frameNr, 1);
    EXPECT_EQ(host.width, 3);
    // Blue 255 under alpha 128 is premultiplied to 128, or 0x80.
    EXPECT_EQ(host.pixel(2, 2), 0x80000080u);
}

// A second header after the image data would change the size under the checked frames
// and cut the kept head short: only the first one counts, and frames still load whole.
TEST(ScanPNG, RepeatedHeaderIsIgnored)
{
    const QByteArray png = head + actl(2, 0) + chunk("IDAT", solidRgba(4, 4, 255, 0, 0, 255)) +
                           chunk("IHDR", ihdrData(1, 1, 8, 6)) + fctl(0, 4, 4, 0, 0, 1, 10) +
                           fdat(1, solidRgba(4, 4, 0, 255, 0, 255)) + fctl(2, 2, 2, 1, 1, 1, 10) +
                           fdat(3, solidRgba(2, 2, 0, 0, 255, 255)) + iend();
    Scan s = scan(png);
    ASSERT_EQ(s.result, 1);
    EXPECT_EQ(s.dib.width, 4);
    // Pairs of return value and frame width. The IDAT has no fcTL before it, so both frames are
    // still to be loaded.
    const std::pair<int, int> expected[] = {{1, 4}, {-1, 2}};
    for (int i = 0; i < 2; ++i) {
        int frameNr = -1;
        PixelImage host;
        ASSERT_EQ(s.decoder->DelayLoadAPNG(cAPNG::OwnDecoder(), frameNr, host), expected[i].first) << i;
        EXPECT_EQ(host.width, expected[i].second);
    }
}

// Animations the decoder must not play: each is shown as its default image, still.
TEST(ScanPNG, DamagedAnimationsAreStill)
{
    const QByteArray red = chunk("IDAT", solidRgba(4, 4, 255, 0, 0, 255));
    const QByteArray f1 = fctl(0, 4, 4, 0, 0, 1, 10);
    const QByteArray rest = fctl(1, 4, 4, 0, 0, 1, 10) + fdat(2, solidRgba(4, 4, 0, 255, 0, 255)) + iend();
    const QByteArray good = head + actl(2, 0) + f1 + red + rest;
    // The undamaged file must play; otherwise the cases below could pass for some unrelated
    // reason.
    ASSERT_EQ(scan(good).result, 1);

    struct Case {
        const char *what;
        QByteArray png;
    };
    // The truncated file loses the 12 bytes of IEND and the last 8 of the fdAT before it. In the
    // case with too many fcTL, chopped(12) removes IEND so that another fcTL can follow the data.
    // The frame outside the canvas spans columns 1 to 4 where the last is 3.
    const Case cases[] = {
        {"num_frames 1", head + actl(1, 0) + f1 + red + iend()},
        {"first fcTL smaller than the canvas", head + actl(2, 0) + fctl(0, 3, 4, 0, 0, 1, 10) + red + rest},
        {"wrong sequence number after IDAT",
         head + actl(2, 0) + f1 + red + fctl(5, 4, 4, 0, 0, 1, 10) + fdat(6, solidRgba(4, 4, 0, 255, 0, 255)) + iend()},
        {"truncated", good.left(good.size() - 20)},
        {"second acTL", head + actl(2, 0) + actl(2, 0) + f1 + red + rest},
        {"second acTL after a frame", head + actl(2, 0) + f1 + actl(2, 0) + red + rest},
        {"acTL after IDAT", head + red + actl(2, 0) + rest},
        {"more fcTL than num_frames", head + actl(2, 0) + f1 + red + rest.chopped(12) + fctl(3, 4, 4, 0, 0, 1, 1) + iend()},
        {"frame 2 without data", head + actl(2, 0) + f1 + red + fctl(1, 4, 4, 0, 0, 1, 10) + iend()},
        {"frame outside the canvas", head + actl(2, 0) + f1 + red + fctl(1, 4, 4, 1, 0, 1, 10) +
                                        fdat(2, solidRgba(4, 4, 0, 255, 0, 255)) + iend()},
    };
    for (const Case &c : cases) {
        Scan s = scan(c.png);
        EXPECT_EQ(s.result, -1) << c.what;
        // The count falls back to 1 even where acTL announced 2.
        EXPECT_EQ(s.decoder->animationControl().NumFrames, 1) << c.what;
        EXPECT_EQ(s.dib.pixel(0, 0), 0xFFFF0000u) << c.what;
    }
    // Truncated in file mode too.
    QByteArray cut = good.left(good.size() - 20);
    QBuffer file(&cut);
    file.open(QIODevice::ReadOnly);
    cAPNG decoder;
    qint64 size = 0;
    PixelImage dib;
    EXPECT_EQ(decoder.ScanPNG(&file, size, cAPNG::OwnDecoder(), dib), -1);
}

TEST(ScanPNG, FailuresAndHeaderFields)
{
    const QByteArray red = chunk("IDAT", solidRgba(4, 4, 255, 0, 0, 255));
    EXPECT_EQ(scan(QByteArray(56, 'x')).result, 0);
    EXPECT_EQ(scan(head + text + iend()).result, 0) << "no IDAT";
    // IHDR is present but comes after another chunk, which is enough to fail the scan and set an
    // error text.
    Scan early = scan(signature() + text + chunk("IHDR", ihdrData(4, 4, 8, 6)) + red + iend());
    EXPECT_EQ(early.result, 0);
    EXPECT_FALSE(early.decoder->errorText().isEmpty());

    // Delays and plays.
    struct Delay {
        uint16_t num, den;
        int ms;
    };
    // A denominator of 0 counts as 100, so 1/0 gives 10 ms. 40000/1000 is 40 s and needs the
    // numerator read as unsigned. 1/2000 is half a millisecond and becomes 0.
    for (const Delay &d : {Delay{1, 0, 10}, Delay{1, 3, 333}, Delay{40000, 1000, 40000}, Delay{1, 2000, 0}}) {
        // The play count 0x80000000 does not fit a signed 32-bit number and is expected as 0. The
        // mid call strips 8 bytes of length and type and 4 of CRC from the IDAT chunk, leaving its
        // data for reuse in an fdAT.
        Scan s = scan(head + actl(2, 0x80000000u) + red + fctl(0, 4, 4, 0, 0, d.num, d.den, 200, 1) +
                      fdat(1, red.mid(8, red.size() - 12)) + fctl(2, 1, 1, 0, 0, 1, 1) +
                      fdat(3, solidRgba(1, 1, 0, 0, 0, 0)) + iend());
        ASSERT_EQ(s.result, 1);
        EXPECT_EQ(s.decoder->frameControl(0).DelayMs, d.ms);
        EXPECT_EQ(s.decoder->frameControl(0).DisposeBlend, 0) << "dispose_op 128 or more";
        EXPECT_EQ(s.decoder->animationControl().NumPlays, 0);
    }

    // The default image comes from the requested slice, not the whole array.
    const QByteArray png = head + red + iend();
    const QByteArray padded = QByteArray(9, 'x') + png + "tail";
    cAPNG decoder;
    qint64 length = png.size();
    PixelImage dib;
    EXPECT_EQ(decoder.ScanPNG(padded, 9, length, cAPNG::OwnDecoder(), dib), -1);
    EXPECT_EQ(dib.pixel(3, 3), 0xFFFF0000u);
}
