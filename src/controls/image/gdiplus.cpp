/*
 * Reads picture data into premultiplied images and surfaces, and paints surfaces through QPainter.
 * ReadImage does the decoding for LoadImageToDIB and picks the decoder by the data's first bytes.
 * adapterAvailable is shared by the whole process, but a nonzero token obtained earlier lets
 * RenderDIB and LoadImageToDIB go on after it is switched off.
 */
#include "controls/image/gdiplus.h"

#include "controls/image/surface.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <cstring>

namespace {
bool adapterAvailable = true;
} // namespace

// PNG files go through the program's own decoder, which reads every colour type and
// bit depth exactly (Qt's reader draws 16-bit colour with a transparent colour fully
// transparent) and, unlike the PNG library behind Qt's reader, writes nothing to
// stderr about a damaged file; other formats through Qt's readers.
QImage cGDIplus::ReadImage(const QString &fileName, const QByteArray &bytes)
{
    QByteArray data = bytes;
    if (!fileName.isEmpty()) {
        QFile file(fileName);
        // A named file that cannot be opened gives empty data and so a null image; the bytes
        // argument is not tried instead.
        data = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    if (data.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8))) {
        PixelImage pixels;
        if (!cAPNG::OwnDecoder()(data, pixels) || pixels.isNull())
            return {};
        QImage image(pixels.width, pixels.height, QImage::Format_ARGB32_Premultiplied);
        // Rows are copied raw, so the decoder must already deliver premultiplied pixels in the
        // image's byte order.
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(image.scanLine(y), pixels.scanLine(y), size_t(pixels.width) * 4);
        return image;
    }
    QImage image;
    image.loadFromData(data);
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool cGDIplus::isGDIplusOk(int *token, bool keepToken)
{
    // The token is written in either case, and is 0 when the adapter is off or the caller did not
    // ask to keep it.
    if (token)
        *token = adapterAvailable && keepToken ? -1 : 0;
    return adapterAvailable;
}

void cGDIplus::setAvailable(bool available) { adapterAvailable = available; }

bool cGDIplus::RenderDIB(const Surface &surface, QPainter *destination, int opacity, int destX, int destY,
                         int destWidth, int destHeight, int srcX, int srcY, int srcWidth, int srcHeight,
                         int token)
{
    // Tested before the rest, so a fully transparent draw succeeds even without a painter or a
    // picture.
    if (opacity <= 0)
        return true;
    if ((token == 0 && !adapterAvailable) || !destination || surface.isEmpty())
        return false;
    const bool flipX = destWidth < 0, flipY = destHeight < 0;
    const QRect target(destX, destY, std::abs(destWidth), std::abs(destHeight));
    if (target.isEmpty() || srcWidth < 1 || srcHeight < 1)
        return false;
    // Parts of the rectangle outside the surface come back as transparent pixels.
    QImage part = surface.image().copy(srcX, srcY, srcWidth, srcHeight);
    if (flipX || flipY)
        part = part.mirrored(flipX, flipY);
    destination->save();
    destination->setRenderHint(QPainter::SmoothPixmapTransform, true);
    destination->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The painter's own opacity is kept as a factor: 0.5 on the painter and 50 here give 0.25.
    // Values above 100 count as 100.
    destination->setOpacity(destination->opacity() * std::min(opacity, 100) / 100.0);
    destination->drawImage(target, part);
    destination->restore();
    return true;
}

bool cGDIplus::LoadImageToDIB(const QString &fileName, const QByteArray &bytes, Surface &surface, int token)
{
    if (token == 0 && !adapterAvailable)
        return false;
    const QImage image = ReadImage(fileName, bytes);
    if (image.isNull() || !surface.InitializeDIB(image.width(), image.height())) {
        // On failure the surface is emptied, so an earlier picture does not stay in it.
        surface.DestroyDIB();
        return false;
    }
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(surface.image().scanLine(y), image.constScanLine(y), size_t(image.width()) * 4);
    return true;
}

ImageDecoder cGDIplus::decoder()
{
    // The scan hands over complete PNG streams only.
    return cAPNG::OwnDecoder();
}
