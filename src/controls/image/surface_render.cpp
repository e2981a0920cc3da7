// Drawing a surface: through the drawing adapter, by alpha composition, or by the
// bit-exact software steps (mirror, stretch, blend).
#include "controls/image/dib_blit.h"
#include "controls/image/gdiplus.h"
#include "controls/image/surface.h"

#include <cstring>

namespace {

// The painter's image when it paints straight onto one with at most a translation:
// the software blend then works on its pixels.
QImage *paintedImage(QPainter *painter, QPoint &offset)
{
    if (!painter || !painter->device() || painter->device()->devType() != QInternal::Image)
        return nullptr;
    const QTransform t = painter->deviceTransform();
    // Scaling, rotation or shear rules the image out, because the software blend writes device
    // pixels without transforming them.
    if (t.type() > QTransform::TxTranslate)
        return nullptr;
    auto *image = static_cast<QImage *>(painter->device());
    if (image->format() != QImage::Format_ARGB32_Premultiplied && image->format() != QImage::Format_RGB32)
        return nullptr;
    offset = QPoint(int(t.dx()), int(t.dy()));
    return image;
}

} // namespace

// Zero sizes, negative source sizes and clipping are resolved first, so every route below gets a
// positive source rectangle inside the surface.
bool Surface::Render(QPainter *destination, int destX, int destY, int destWidth, int destHeight, int srcX,
                     int srcY, int srcWidth, int srcHeight, int opacity, int gdiToken, Surface *target)
{
    if (isEmpty() || (!destination && !target))
        return false;
    if (opacity < 1)
        return true;
    // Zero stands for the surface's full size, not the source part's: a 16-pixel part of a
    // 64-pixel surface with destWidth 0 is stretched to 64.
    if (destWidth == 0)
        destWidth = Width();
    if (destHeight == 0)
        destHeight = Height();
    srcX = std::max(srcX, 0);
    srcY = std::max(srcY, 0);
    if (srcWidth == 0)
        srcWidth = Width();
    else if (srcWidth < 0) {
        // A negative source size passes its sign to the destination, so two negatives cancel: -16
        // to -32 becomes 16 to 32, unmirrored.
        srcWidth = -srcWidth;
        destWidth = -destWidth;
    }
    if (srcHeight == 0)
        srcHeight = Height();
    else if (srcHeight < 0) {
        srcHeight = -srcHeight;
        destHeight = -destHeight;
    }
    // Only the source is cut: at srcX 48 of 64, a srcWidth of 64 becomes 16, and an unchanged
    // destWidth of 64 then stretches it. The 64-bit sum keeps a huge width from overflowing.
    if (int64_t(srcX) + srcWidth > Width())
        srcWidth = Width() - srcX;
    if (int64_t(srcY) + srcHeight > Height())
        srcHeight = Height() - srcY;
    // A source origin past the surface leaves nothing to draw.
    if (srcWidth < 1 || srcHeight < 1)
        return false;
    // The percentage wraps at 100: 150 draws at 50, while 100 and 200 leave 0 and become 100.
    int percent = std::abs(opacity) % 100;
    if (percent == 0)
        percent = 100;

    if (gdiToken != 0 && destination)
        return cGDIplus::RenderDIB(*this, destination, percent, destX, destY, destWidth, destHeight, srcX, srcY,
                                   srcWidth, srcHeight, gdiToken);

    const bool stretched = std::abs(destWidth) != srcWidth || std::abs(destHeight) != srcHeight;
    const bool mirrored = destWidth < 0 || destHeight < 0;
    // Scaled to 255 with truncation: 50 gives 127, 100 gives 255.
    const int constantAlpha = percent * 255 / 100;
    if (alphaBlendFriendly_ && !stretched && !mirrored && !target) {
        destination->save();
        destination->setCompositionMode(QPainter::CompositionMode_SourceOver);
        destination->setOpacity(destination->opacity() * constantAlpha / 255.0);
        destination->drawImage(QPoint(destX, destY), image_, QRect(srcX, srcY, srcWidth, srcHeight));
        destination->restore();
        return true;
    }

    // Software path: each step reads the previous step's buffer.
    QImage buffer;
    const QImage *source = &image_;
    if (mirrored) {
        // The buffer holds just the mirrored source rectangle, so its origin becomes 0, 0 and the
        // destination sizes drop their signs before the stretch.
        buffer = dib_blit::MirrorToBuffer(image_, srcX, srcY, srcWidth, srcHeight, destWidth < 0, destHeight < 0);
        source = &buffer;
        srcX = srcY = 0;
        destWidth = std::abs(destWidth);
        destHeight = std::abs(destHeight);
    }
    if (stretched) {
        // After a mirror, source points at buffer, so the stretch needs a result of its own before
        // buffer is replaced.
        QImage stretchedBuffer;
        if (!dib_blit::StretchToBuffer(*source, srcX, srcY, srcWidth, srcHeight, destX, destY, destWidth,
                                       destHeight, stretchedBuffer))
            return false;
        buffer = stretchedBuffer;
        source = &buffer;
        srcX = srcY = 0;
    }
    if (target)
        return dib_blit::BlendToDestination(*source, srcX, srcY, destX, destY, destWidth, destHeight,
                                            constantAlpha, target->image(), false, true);
    QPoint offset;
    // The blend bypasses the painter, so the translation is added by hand: destX 5 under a
    // translation of 10 lands on pixel column 15.
    if (QImage *painted = paintedImage(destination, offset))
        return dib_blit::BlendToDestination(*source, srcX, srcY, destX + offset.x(), destY + offset.y(),
                                            destWidth, destHeight, constantAlpha, *painted, true, false);
    // A device whose pixels cannot be read: compose the prepared pixels over it.
    if (destWidth < 1 || destHeight < 1)
        return false;
    destination->save();
    destination->setCompositionMode(QPainter::CompositionMode_SourceOver);
    destination->setOpacity(destination->opacity() * constantAlpha / 255.0);
    // The prepared pixels match the destination size by now, stretched or not, so destWidth and
    // destHeight also measure the source rectangle.
    destination->drawImage(QPoint(destX, destY), *source, QRect(srcX, srcY, destWidth, destHeight));
    destination->restore();
    return true;
}

bool Surface::MirrorImage(bool mirrorAxisX, bool mirrorAxisY)
{
    if (isEmpty() || (!mirrorAxisX && !mirrorAxisY))
        return false;
    const QImage mirrored = dib_blit::MirrorToBuffer(image_, 0, 0, Width(), Height(), mirrorAxisX, mirrorAxisY);
    std::memcpy(image_.bits(), mirrored.constBits(), size_t(image_.sizeInBytes()));
    return true;
}
