#include "controls/image/dib_blit.h"
#include "controls/image/gdiplus.h"
#include "controls/image/surface.h"

#include <QBuffer>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QImage canvas(int w, int h, QRgb fill)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

// A surface whose pixel (x, y) is opaque with blue = x and green = y.
void fillRamp(Surface &s, int w, int h)
{
    ASSERT_TRUE(s.InitializeDIB(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.image().setPixel(x, y, qRgba(0, y, x, 255));
}

} // namespace

TEST(SurfaceRender, SoftwareBlendArithmetic)
{
    struct Case {
        const char *what;
        QRgb source; // premultiplied
        int opacity;
        QRgb dest;
        QRgb expected;
    };
    const Case cases[] = {
        {"alpha 0 leaves the destination", qRgba(0, 0, 0, 0), 100, qRgba(200, 200, 200, 255), qRgba(200, 200, 200, 255)},
        {"alpha 255 replaces it", qRgba(1, 2, 3, 255), 100, qRgba(200, 200, 200, 255), qRgba(1, 2, 3, 255)},
        {"alpha 128 colour 64 over 200", qRgba(64, 64, 64, 128), 100, qRgba(200, 200, 200, 200),
         qRgba(163, 163, 163, 227)},
        {"opacity 50% white over black", qRgba(255, 255, 255, 255), 50, qRgba(0, 0, 0, 255), qRgba(127, 127, 127, 255)},
        {"opacity 150 is 50%", qRgba(255, 255, 255, 255), 150, qRgba(0, 0, 0, 255), qRgba(127, 127, 127, 255)},
        {"opacity 200 is opaque", qRgba(255, 255, 255, 255), 200, qRgba(0, 0, 0, 255), qRgba(255, 255, 255, 255)},
        {"not premultiplied: overflowing channels stay", qRgba(250, 10, 10, 128), 100, qRgba(200, 200, 200, 255),
         qRgba(200, 109, 109, 255)},
    };
    for (const Case &c : cases) {
        Surface src, dst;
        ASSERT_TRUE(src.InitializeDIB(1, 1));
        ASSERT_TRUE(dst.InitializeDIB(1, 1));
        src.image().setPixel(0, 0, c.source);
        dst.image().setPixel(0, 0, c.dest);
        ASSERT_TRUE(src.Render(nullptr, 0, 0, 0, 0, 0, 0, 0, 0, c.opacity, 0, &dst)) << c.what;
        EXPECT_EQ(dst.image().pixel(0, 0), c.expected) << c.what;
    }
    Surface src, dst;
    ASSERT_TRUE(src.InitializeDIB(1, 1));
    ASSERT_TRUE(dst.InitializeDIB(1, 1));
    src.image().setPixel(0, 0, qRgba(255, 255, 255, 255));
    EXPECT_TRUE(src.Render(nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, &dst)) << "opacity 0 draws nothing";
    EXPECT_EQ(dst.image().pixel(0, 0), 0u);
}

TEST(SurfaceRender, StretchMirrorAndClipping)
{
    Surface ramp;
    fillRamp(ramp, 100, 4);

    // SrcX 10 with source width 0: columns 10 to 99 stretched over 100.
    Surface target;
    ASSERT_TRUE(target.InitializeDIB(100, 4));
    ASSERT_TRUE(ramp.Render(nullptr, 0, 0, 0, 0, 10, 0, 0, 0, 100, 0, &target));
    EXPECT_EQ(qBlue(target.image().pixel(0, 0)), 10);
    EXPECT_EQ(qBlue(target.image().pixel(50, 0)), 55);
    EXPECT_EQ(qBlue(target.image().pixel(99, 0)), 99);

    // srcWidth -Width: mirrored left-right at natural size.
    target.EraseDIB();
    ASSERT_TRUE(ramp.Render(nullptr, 0, 0, 0, 0, 0, 0, -100, 0, 100, 0, &target));
    EXPECT_EQ(qBlue(target.image().pixel(0, 2)), 99);
    EXPECT_EQ(qGreen(target.image().pixel(0, 2)), 2);

    // Stretched at destX -10: the stretched picture's columns from the 11th on.
    Surface small;
    fillRamp(small, 10, 2);
    ASSERT_TRUE(target.InitializeDIB(20, 4));
    ASSERT_TRUE(small.Render(nullptr, -10, 0, 40, 4, 0, 0, 0, 0, 100, 0, &target));
    EXPECT_EQ(qBlue(target.image().pixel(0, 0)), 2); // stretched column 10 of 40 → source 2
    EXPECT_EQ(qBlue(target.image().pixel(19, 0)), 7);
    // Rows sample from the bottom: 4 rows over 2 take source rows 0,0,1,1 from the top.
    EXPECT_EQ(qGreen(target.image().pixel(0, 1)), 0);
    EXPECT_EQ(qGreen(target.image().pixel(0, 2)), 1);

    // A source origin past the width leaves nothing: false, nothing drawn.
    target.EraseDIB();
    EXPECT_FALSE(small.Render(nullptr, 0, 0, 0, 0, 12, 0, 0, 0, 100, 0, &target));
    EXPECT_EQ(target.image().pixel(0, 0), 0u);

    // Odd stretch ratios sample by flooring, anchored at the bottom row.
    QImage out;
    int dx = 0, dy = 0, dw = 3, dh = 3;
    ASSERT_TRUE(dib_blit::StretchToBuffer(ramp.image(), 0, 0, 4, 4, dx, dy, dw, dh, out));
    EXPECT_EQ(qBlue(out.pixel(2, 0)), 2);   // floor(2 × 4/3) = 2
    EXPECT_EQ(qGreen(out.pixel(0, 2)), 3);  // bottom output row ← bottom source row
    EXPECT_EQ(qGreen(out.pixel(0, 0)), 1);  // y = 2 from the bottom → source 3 - floor(2.67) = 1
}

TEST(SurfaceRender, PaintersAndTheDrawingAdapter)
{
    Surface s;
    ASSERT_TRUE(s.InitializeDIB(2, 1));
    s.image().setPixel(0, 0, qRgba(255, 0, 0, 255));
    s.image().setPixel(1, 0, qRgba(0, 0, 255, 255));

    // Plain request: composed by the painter.
    QImage plain = canvas(4, 2, qRgba(0, 0, 0, 255));
    {
        QPainter p(&plain);
        ASSERT_TRUE(s.Render(&p, 1, 1));
    }
    EXPECT_EQ(plain.pixel(1, 1), qRgba(255, 0, 0, 255));
    EXPECT_EQ(plain.pixel(0, 0), qRgba(0, 0, 0, 255));

    // Software path onto a painted image: the colours blend, the image's alpha stays.
    s.setAlphaBlendFriendly(false);
    QImage soft = canvas(2, 1, qRgba(0, 0, 0, 255));
    {
        QPainter p(&soft);
        ASSERT_TRUE(s.Render(&p, 0, 0, 0, 0, 0, 0, 0, 0, 50));
    }
    EXPECT_EQ(soft.pixel(0, 0), qRgba(127, 0, 0, 255));

    // Through the adapter: opacity 0 draws nothing, 50 halves alpha, negative width mirrors.
    QImage drawn = canvas(2, 1, qRgba(0, 0, 0, 0));
    {
        QPainter p(&drawn);
        EXPECT_TRUE(cGDIplus::RenderDIB(s, &p, 0, 0, 0, 2, 1, 0, 0, 2, 1, -1));
    }
    EXPECT_EQ(drawn.pixel(0, 0), 0u);
    {
        QPainter p(&drawn);
        ASSERT_TRUE(s.Render(&p, 0, 0, -2, 1, 0, 0, 0, 0, 50, -1));
    }
    EXPECT_NEAR(qAlpha(drawn.pixel(0, 0)), 128, 1);
    EXPECT_GT(qBlue(drawn.pixel(0, 0)), 100); // mirrored: blue on the left
    EXPECT_EQ(qRed(drawn.pixel(0, 0)), 0);

    // Loading pictures; with the adapter off, loading fails.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    s.image().save(&buffer, "PNG");
    Surface loaded;
    ASSERT_TRUE(cGDIplus::LoadImageToDIB(QString(), png, loaded, -1));
    EXPECT_EQ(loaded.image().pixel(1, 0), qRgba(0, 0, 255, 255));
    EXPECT_FALSE(cGDIplus::LoadImageToDIB(QString(), "not an image", loaded, -1));
    EXPECT_TRUE(loaded.isEmpty());
    cGDIplus::setAvailable(false);
    int token = 5;
    EXPECT_FALSE(cGDIplus::isGDIplusOk(&token, true));
    EXPECT_EQ(token, 0);
    EXPECT_FALSE(cGDIplus::LoadImageToDIB(QString(), png, loaded, 0));
    cGDIplus::setAvailable(true);
    EXPECT_TRUE(cGDIplus::isGDIplusOk(&token, true));
    EXPECT_EQ(token, -1);
}
