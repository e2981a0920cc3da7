#include "controls/png/apng_decoder.h"
#include "png_builder.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using namespace pngtest;

namespace {

struct Rgba {
    int r, g, b, a;
};

uint32_t premultiplied(Rgba c)
{
    if (c.a == 0)
        return 0;
    auto m = [&](int v) { return uint32_t(c.a == 255 ? v : v * c.a / 255); };
    return m(c.b) | (m(c.g) << 8) | (m(c.r) << 16) | (uint32_t(c.a) << 24);
}

int decodeWith(const QByteArray &png, PixelImage &out, bool zlib = true)
{
    cAPNG decoder;
    decoder.setZlibEnabled(zlib);
    qint64 length = png.size();
    return decoder.ManualLoad(png, 0, length, out);
}

struct Format {
    int type, depth;
};

// What the decoder must give for one pixel's samples (grey levels of low bit depths
// are spread over 0..255; 16-bit samples count by their high byte).
Rgba expected(const Format &f, const uint16_t *s, const QByteArray &palette, const QByteArray &trns)
{
    auto hi = [&](uint16_t v) { return f.depth == 16 ? v >> 8 : v; };
    switch (f.type) {
    case 0: {
        const int g = f.depth == 16 ? s[0] >> 8 : s[0] * (255 / ((1 << f.depth) - 1));
        return {g, g, g, 255};
    }
    case 2: return {hi(s[0]), hi(s[1]), hi(s[2]), 255};
    case 3: {
        const int a = s[0] < trns.size() ? uint8_t(trns[s[0]]) : 255;
        return {uint8_t(palette[s[0] * 3]), uint8_t(palette[s[0] * 3 + 1]), uint8_t(palette[s[0] * 3 + 2]), a};
    }
    case 4: return {hi(s[0]), hi(s[0]), hi(s[0]), hi(s[1])};
    default: return {hi(s[0]), hi(s[1]), hi(s[2]), hi(s[3])};
    }
}

} // namespace

// Every colour type and bit depth, plain and interlaced, every filter type, through
// zlib and through the own inflater; checked against the expected pixels and QImage.
TEST(ManualLoad, EveryColourTypeAndBitDepth)
{
    const Format formats[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
                              {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
    std::mt19937 rng(42);
    for (const Format &f : formats) {
        for (bool interlaced : {false, true}) {
            for (auto [w, h] : {std::pair{13, 7}, std::pair{1, 1}, std::pair{3, 9}}) {
                const int spp = samplesPerPixel(f.type);
                const int maxSample = f.type == 3 ? (1 << f.depth) - 1 : (1 << f.depth) - 1;
                std::vector<uint16_t> samples(size_t(w) * h * spp);
                for (auto &s : samples)
                    s = uint16_t(rng() % (maxSample + 1));
                QByteArray palette, trns, extra;
                if (f.type == 3) {
                    for (int i = 0; i < (1 << f.depth) * 3; ++i)
                        palette.append(char(rng() % 256));
                    for (int i = 0; i < (1 << f.depth) / 2; ++i) // fewer than the palette
                        trns.append(char(rng() % 256));
                    extra = chunk("PLTE", palette) + chunk("tRNS", trns);
                }
                const QByteArray raw = packImage(samples, w, h, f.depth, f.type, interlaced, {0, 1, 2, 3, 4});
                const QByteArray png = stillPng(w, h, f.depth, f.type, interlaced, raw, extra);
                const QImage reference = QImage::fromData(png).convertToFormat(QImage::Format_ARGB32_Premultiplied);
                ASSERT_FALSE(reference.isNull());
                for (bool zlib : {true, false}) {
                    PixelImage img;
                    ASSERT_EQ(decodeWith(png, img, zlib), -1)
                        << "type " << f.type << " depth " << f.depth << " interlaced " << interlaced;
                    ASSERT_EQ(img.width, w);
                    ASSERT_EQ(img.height, h);
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x) {
                            const uint16_t *s = &samples[(size_t(y) * w + x) * spp];
                            const uint32_t got = img.pixel(x, y);
                            ASSERT_EQ(got, premultiplied(expected(f, s, palette, trns)))
                                << "type " << f.type << " depth " << f.depth << " at " << x << "," << y;
                            // Truncating costs 1; at 16 bits the dropped low byte costs 1 more.
                            const QRgb q = reference.pixel(x, y);
                            const int tolerance = f.depth == 16 ? 2 : 1;
                            for (int shift : {0, 8, 16, 24})
                                ASSERT_LE(std::abs(int((got >> shift) & 255) - int((q >> shift) & 255)), tolerance)
                                    << "type " << f.type << " depth " << f.depth << " shift " << shift << " got " << std::hex << got << " qimage " << q;
                        }
                }
            }
        }
    }
}

TEST(ManualLoad, EdgeCasesOfSamplesAndTransparency)
{
    PixelImage img;
    // 4-bit grey 15 is white; 1-bit grey is black and white.
    ASSERT_EQ(decodeWith(stillPng(1, 1, 4, 0, false, packImage({15}, 1, 1, 4, 0, false)), img), -1);
    EXPECT_EQ(img.pixel(0, 0), 0xFFFFFFFFu);
    ASSERT_EQ(decodeWith(stillPng(2, 1, 1, 0, false, packImage({0, 1}, 2, 1, 1, 0, false)), img), -1);
    EXPECT_EQ(img.pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(img.pixel(1, 0), 0xFFFFFFFFu);

    // 255 at alpha 128 gives 128; 1 at alpha 128 gives 0.
    ASSERT_EQ(decodeWith(stillPng(1, 1, 8, 6, false, packImage({255, 1, 0, 128}, 1, 1, 8, 6, false)), img), -1);
    EXPECT_EQ(img.pixel(0, 0), 0x80800000u);

    // A palette image without PLTE: bit depth 1 is black and white, bit depth 8 all black.
    ASSERT_EQ(decodeWith(stillPng(2, 1, 1, 3, false, packImage({0, 1}, 2, 1, 1, 3, false)), img), -1);
    EXPECT_EQ(img.pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(img.pixel(1, 0), 0xFFFFFFFFu);
    ASSERT_EQ(decodeWith(stillPng(1, 1, 8, 3, false, packImage({200}, 1, 1, 8, 3, false)), img), -1);
    EXPECT_EQ(img.pixel(0, 0), 0xFF000000u);

    // RGB with tRNS: only the key colour is transparent, at 16 bits on both bytes.
    QByteArray key("\x00\x0a\x00\x14\x00\x1e", 6);
    ASSERT_EQ(decodeWith(stillPng(2, 1, 8, 2, false, packImage({10, 20, 30, 10, 20, 31}, 2, 1, 8, 2, false),
                                  chunk("tRNS", key)),
                         img),
              -1);
    EXPECT_EQ(img.pixel(0, 0), 0u);
    EXPECT_EQ(img.pixel(1, 0), 0xFF0A141Fu);
    QByteArray key16("\x0a\x01\x14\x02\x1e\x03", 6);
    ASSERT_EQ(decodeWith(stillPng(2, 1, 16, 2, false,
                                  packImage({0x0a01, 0x1402, 0x1e03, 0x0aff, 0x1400, 0x1e77}, 2, 1, 16, 2, false),
                                  chunk("tRNS", key16)),
                         img),
              -1);
    EXPECT_EQ(img.pixel(0, 0), 0u);
    EXPECT_EQ(img.pixel(1, 0), 0xFF0A141Eu);

    // Grey with tRNS.
    ASSERT_EQ(decodeWith(stillPng(2, 1, 8, 0, false, packImage({7, 8}, 2, 1, 8, 0, false),
                                  chunk("tRNS", QByteArray("\x00\x07", 2))),
                         img),
              -1);
    EXPECT_EQ(img.pixel(0, 0), 0u);
    EXPECT_EQ(img.pixel(1, 0), 0xFF080808u);

    // Colour type 3 at bit depth 16 passes the header check and is fully transparent.
    ASSERT_EQ(decodeWith(stillPng(2, 2, 16, 3, false, packImage({1, 2, 3, 4}, 2, 2, 16, 3, false)), img), -1);
    EXPECT_EQ(img.bits, QByteArray(16, '\0'));
}

TEST(ManualLoad, FiltersChunksAndDamage)
{
    PixelImage img;
    // Filter type 5: a plain row is left unfiltered, an interlaced image fails.
    const QByteArray rawPlain = QByteArray("\x05\x40", 2);
    ASSERT_EQ(decodeWith(stillPng(1, 1, 8, 0, false, rawPlain), img), -1);
    EXPECT_EQ(img.pixel(0, 0), 0xFF404040u);
    EXPECT_EQ(decodeWith(stillPng(1, 1, 8, 0, true, rawPlain), img), 0);

    // An animated PNG gives its default image.
    const QByteArray idat = solidRgba(2, 2, 9, 8, 7, 255);
    const QByteArray apng = signature() + chunk("IHDR", ihdrData(2, 2, 8, 6)) + actl(2, 0) +
                            fctl(0, 2, 2, 0, 0, 1, 10) + chunk("IDAT", idat) + fctl(1, 1, 1, 0, 0, 1, 10) +
                            fdat(2, solidRgba(1, 1, 1, 1, 1, 255)) + iend();
    ASSERT_EQ(decodeWith(apng, img), -1);
    EXPECT_EQ(img.pixel(1, 1), 0xFF090807u);

    // Empty chunks anywhere are passed over; an empty IEND still ends the walk.
    const QByteArray half = compress(packImage(std::vector<uint16_t>(4 * 4, 50), 4, 4, 8, 6, false));
    const QByteArray withEmpty = signature() + chunk("IHDR", ihdrData(4, 4, 8, 6)) + chunk("IDAT", half) +
                                 chunk("tEXt", {}) + iend();
    EXPECT_EQ(decodeWith(withEmpty, img), -1);
    const QByteArray emptyFirst = signature() + chunk("IHDR", ihdrData(4, 4, 8, 6)) + chunk("tEXt", {}) +
                                  chunk("IDAT", half) + iend();
    EXPECT_EQ(decodeWith(emptyFirst, img), -1);
    EXPECT_EQ(decodeWith(signature() + chunk("IHDR", ihdrData(4, 4, 8, 6)) + iend() + chunk("IDAT", half), img), 0);

    // Image data split over several IDAT chunks.
    QByteArray split = signature() + chunk("IHDR", ihdrData(4, 4, 8, 6));
    for (int i = 0; i < half.size(); i += 5)
        split += chunk("IDAT", half.mid(i, 5));
    EXPECT_EQ(decodeWith(split + iend(), img), -1);

    // Inflated data shorter than the image needs is a failure for both inflaters.
    const QByteArray shortData = signature() + chunk("IHDR", ihdrData(4, 5, 8, 6)) + chunk("IDAT", half) + iend();
    EXPECT_EQ(decodeWith(shortData, img, true), 0);
    EXPECT_EQ(decodeWith(shortData, img, false), 0);

    // Header faults and bounds.
    const QByteArray body = chunk("IDAT", half) + iend();
    EXPECT_EQ(decodeWith(signature() + chunk("IHDR", ihdrData(4, 4, 3, 6)) + body, img), 0);
    EXPECT_EQ(decodeWith(signature() + chunk("IHDR", ihdrData(4, 4, 8, 5)) + body, img), 0);
    EXPECT_EQ(decodeWith(signature() + chunk("IHDR", ihdrData(0, 4, 8, 6)) + body, img), 0);
    EXPECT_EQ(decodeWith(signature() + chunk("IHDR", ihdrData(8193, 1, 8, 6)) + body, img), 0);
    EXPECT_EQ(decodeWith(signature() + chunk("IHDR", ihdrData(8192, 2049, 8, 6)) + body, img), 0);
    QByteArray badCrc = stillPng(4, 4, 8, 6, false, packImage(std::vector<uint16_t>(64, 50), 4, 4, 8, 6, false));
    badCrc[29] = char(badCrc[29] ^ 1);
    EXPECT_EQ(decodeWith(badCrc, img), 0);
    EXPECT_EQ(decodeWith(QByteArray("\x89PNG\r\n\x1a\x0b", 8) + body, img), 0);

    // A chunk running past the end of the data in memory is an error for the caller.
    cAPNG decoder;
    const QByteArray good = stillPng(4, 4, 8, 6, false, packImage(std::vector<uint16_t>(64, 50), 4, 4, 8, 6, false));
    qint64 length = good.size() - 20;
    EXPECT_EQ(decoder.ManualLoad(good, 0, length, img), 0);
    EXPECT_FALSE(decoder.errorText().isEmpty());
}

// Committed files that other decoders read alike: empty chunks before and between the
// image data, and 16-bit transparent colours that differ from pixels in the low bytes.
TEST(ManualLoad, CommittedFixturesDecodeAsTheyShould)
{
    const auto read = [](const char *name) {
        QFile file(QStringLiteral(PNG_FIXTURES "/") + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return file.readAll();
    };
    struct Case {
        const char *file;
        std::vector<uint32_t> pixels; // premultiplied ARGB, row by row
    };
    const std::vector<Case> cases = {
        {"empty_chunks.png",
         {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0x80800000, 0x80008000, 0x80000080, 0x80808080}},
        {"trns16_rgb.png", {0, 0xFF12569A, 0xFF13569A}},
        {"trns16_grey.png", {0, 0xFF808080, 0xFF818181}},
    };
    for (const Case &c : cases) {
        const QByteArray png = read(c.file);
        for (bool zlib : {true, false}) {
            PixelImage img;
            ASSERT_EQ(decodeWith(png, img, zlib), -1) << c.file;
            std::vector<uint32_t> got;
            for (int y = 0; y < img.height; ++y)
                for (int x = 0; x < img.width; ++x)
                    got.push_back(img.pixel(x, y));
            EXPECT_EQ(got, c.pixels) << c.file << (zlib ? " zlib" : " own inflater");
        }
        // The control's path: the chunk scan hands the same bytes to the decoder.
        cAPNG scanner;
        qint64 length = png.size();
        PixelImage img;
        EXPECT_EQ(scanner.ScanPNG(png, 0, length, cAPNG::OwnDecoder(), img), -1) << c.file;
        EXPECT_EQ(img.pixel(1, 0), c.pixels[1]) << c.file;
    }
}

TEST(ManualLoad, SliceAndFile)
{
    const QByteArray png = stillPng(3, 2, 8, 2, false, packImage({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, 3, 2, 8, 2, false));
    const QByteArray padded = "junk" + png + "more";
    PixelImage fromSlice, fromFile;
    cAPNG a;
    qint64 length = png.size();
    ASSERT_EQ(a.ManualLoad(padded, 4, length, fromSlice), -1);
    EXPECT_EQ(fromSlice.pixel(2, 1), 0xFF101112u);
    EXPECT_EQ(a.frameControl(0).Width, 0);
    EXPECT_EQ(a.animationControl().NumFrames, 1);

    QByteArray copy = png;
    QBuffer file(&copy);
    file.open(QIODevice::ReadOnly);
    cAPNG b;
    qint64 size = 0;
    ASSERT_EQ(b.ManualLoad(&file, size, fromFile), -1);
    EXPECT_EQ(size, png.size());
    EXPECT_EQ(fromFile.bits, fromSlice.bits);
}
