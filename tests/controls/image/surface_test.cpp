/*
 * Checks the Surface bitmap: which sizes it accepts, how pixel arrays move in and out with the
 * bottom row first, mirroring, and file lists taken from mime data. The image() view counts rows
 * from the top, so it serves as an independent check on GetBits and SetBits. Rejected calls are
 * expected to leave both pixels and output arguments as they were.
 */
#include "controls/image/surface.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

namespace {
// The forced alpha of 0xFF makes a written test value differ from the zero of an erased pixel,
// even px(0).
uint32_t px(int v) { return 0xFF000000u | uint32_t(v); }
} // namespace

TEST(Surface, CreateSizes)
{
    struct Case {
        int w, h;
        bool ok;
        int gotW, gotH;
    };
    // A negative height succeeds and is reported as its absolute value, while a negative width
    // fails. 40000 by 40000 needs 6,400,000,000 bytes, more than a 32-bit size can hold.
    for (const Case &c : {Case{10, -5, true, 10, 5}, Case{10, 5, true, 10, 5}, Case{10, 0, false, 0, 0},
                          Case{-1, 5, false, 0, 0}, Case{0, 5, false, 0, 0}, Case{40000, 40000, false, 0, 0}}) {
        Surface s;
        EXPECT_EQ(s.InitializeDIB(c.w, c.h), c.ok) << c.w << "x" << c.h;
        EXPECT_EQ(s.Width(), c.gotW);
        EXPECT_EQ(s.Height(), c.gotH);
        EXPECT_EQ(s.scanWidth(), 4 * c.gotW);
    }
    Surface s;
    ASSERT_TRUE(s.InitializeDIB(3, 2));
    std::vector<uint32_t> bits;
    ASSERT_TRUE(s.GetBits(0, 0, 3, 2, bits));
    EXPECT_EQ(bits, std::vector<uint32_t>(6, 0));
    s.DestroyDIB();
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(s.BitsPointer(), nullptr);
    EXPECT_FALSE(s.Render(nullptr));
}

TEST(Surface, PixelTransferBottomRowFirst)
{
    Surface s;
    ASSERT_TRUE(s.InitializeDIB(3, 3));
    // The value encodes the position, so px(21) is row 2, column 1.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            s.image().setPixel(x, y, px(y * 10 + x));

    std::vector<uint32_t> row;
    ASSERT_TRUE(s.GetBits(0, 0, 3, 1, row));
    EXPECT_EQ(row, (std::vector<uint32_t>{px(0), px(1), px(2)})); // the top row, left pixel first
    // Rows 1 and 2 are read, and the array starts with the lower one: 21, 22, then 11, 12.
    ASSERT_TRUE(s.GetBits(1, 1, 2, 2, row));
    EXPECT_EQ(row, (std::vector<uint32_t>{px(21), px(22), px(11), px(12)}));

    // 100 and 101 land in row 2, then 102 and 103 in row 1.
    ASSERT_TRUE(s.SetBits(0, 1, 2, 2, {px(100), px(101), px(102), px(103)}));
    EXPECT_EQ(s.image().pixel(0, 2), px(100));
    EXPECT_EQ(s.image().pixel(1, 1), px(103));

    std::vector<uint32_t> before;
    s.GetBits(0, 0, 3, 3, before);
    const std::vector<uint32_t> nine(9, px(7));
    struct Bad {
        const char *what;
        int l, t, w, h;
        size_t n;
    };
    for (const Bad &b : {Bad{"whole size at Left 1", 1, 0, 3, 3, 9}, Bad{"one past the right", 2, 0, 2, 1, 2},
                         Bad{"one past the bottom", 0, 2, 1, 2, 2}, Bad{"negative left", -1, 0, 1, 1, 1},
                         Bad{"negative top", 0, -1, 1, 1, 1}, Bad{"array too short", 0, 0, 2, 2, 3}}) {
        EXPECT_FALSE(s.SetBits(b.l, b.t, b.w, b.h, std::vector<uint32_t>(b.n, px(7)))) << b.what;
        std::vector<uint32_t> untouched = {1};
        // The short array comes with a rectangle that is valid in itself, so GetBits and
        // EraseDIBRect would succeed there and the erase would spoil the comparison with before.
        if (b.n >= size_t(b.w * b.h)) {
            EXPECT_FALSE(s.GetBits(b.l, b.t, b.w, b.h, untouched)) << b.what;
            EXPECT_EQ(untouched, std::vector<uint32_t>{1}) << b.what;
            EXPECT_FALSE(s.EraseDIBRect(b.l, b.t, b.w, b.h)) << b.what;
        }
    }
    std::vector<uint32_t> after;
    s.GetBits(0, 0, 3, 3, after);
    EXPECT_EQ(after, before);

    ASSERT_TRUE(s.SetBits(0, 0, 3, 3, nine));
    ASSERT_TRUE(s.EraseDIBRect(1, 0, 2, 1));
    s.GetBits(0, 0, 3, 1, row);
    EXPECT_EQ(row, (std::vector<uint32_t>{px(7), 0, 0}));
}

TEST(Surface, MirrorInPlace)
{
    Surface s;
    EXPECT_FALSE(s.MirrorImage(true, false));
    ASSERT_TRUE(s.InitializeDIB(2, 2));
    s.SetBits(0, 0, 2, 2, {px(3), px(4), px(1), px(2)}); // top row 1 2, bottom row 3 4
    EXPECT_FALSE(s.MirrorImage(false, false));
    ASSERT_TRUE(s.MirrorImage(true, false));
    EXPECT_EQ(s.image().pixel(0, 0), px(2));
    // The first mirror left 2 1 over 4 3. Flipping both axes brings the bottom right pixel, 3, to
    // the top left.
    ASSERT_TRUE(s.MirrorImage(true, true));
    EXPECT_EQ(s.image().pixel(0, 0), px(3));
}

TEST(Surface, FileListsAndZlibProbe)
{
    EXPECT_TRUE(Surface::isZlibEnabled());

    QMimeData drop;
    QStringList names = {"kept"};
    EXPECT_FALSE(Surface::GetDroppedFileNames(&drop, names));
    EXPECT_FALSE(Surface::GetDroppedFileNames(nullptr, names));
    drop.setUrls({QUrl("https://example.com/a.png"), QUrl::fromLocalFile("/tmp/图片.png")});
    ASSERT_TRUE(Surface::GetDroppedFileNames(&drop, names));
    // The web address is skipped and the earlier entry is gone: a successful call replaces the
    // list.
    EXPECT_EQ(names, QStringList{"/tmp/图片.png"});

    QGuiApplication::clipboard()->clear();
    QStringList pasted = {"kept"};
    EXPECT_EQ(Surface::GetPastedFileNames(pasted), 0);
    EXPECT_EQ(pasted, QStringList{"kept"});
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    auto *files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile("/tmp/a.png"), QUrl::fromLocalFile("/tmp/b.png")});
    QGuiApplication::clipboard()->setMimeData(files);
    EXPECT_EQ(Surface::GetPastedFileNames(pasted), 2);
    EXPECT_EQ(pasted.value(1), "/tmp/b.png");
}
