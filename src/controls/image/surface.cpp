/*
 * Keeps one premultiplied 32-bit image and copies pixel blocks in and out of it. InitializeDIB()
 * must succeed first; the block calls return false on an empty surface or a rectangle that does
 * not fit. SetBits() and GetBits() order their blocks bottom row first, while the image itself is
 * stored top row first. Separate helpers pull local file paths out of drag and clipboard data.
 */
#include "controls/image/surface.h"

#include "controls/png/parse_func.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <cstring>

Surface::~Surface() { DestroyDIB(); }

bool Surface::InitializeDIB(int width, int height)
{
    DestroyDIB();
    if (width < 1 || height == 0)
        return false;
    height = std::abs(height);
    // Widened to 64 bits before multiplying. 23170 x 23170 pixels take 2147395600 bytes and pass;
    // 23171 x 23171 exceed the limit and fail.
    if (int64_t(width) * height * 4 > INT32_MAX)
        return false;
    image_ = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image_.isNull())
        return false;
    // QImage leaves new pixels uninitialised; zeroing makes them fully transparent.
    EraseDIB();
    return true;
}

void Surface::DestroyDIB()
{
    // The painter has to end before the image it paints on goes away.
    painter_.reset();
    image_ = QImage();
}

void Surface::EraseDIB()
{
    if (!isEmpty())
        std::memset(image_.bits(), 0, size_t(image_.sizeInBytes()));
}

// The surface owns the painter and hands out the same one until it is released with false or the
// image is replaced.
QPainter *Surface::LoadDIBinDC(bool load)
{
    if (!load || isEmpty()) {
        painter_.reset();
        return nullptr;
    }
    if (!painter_)
        painter_ = std::make_unique<QPainter>(&image_);
    return painter_.get();
}

bool Surface::rectangleFits(int left, int top, int width, int height, bool &whole) const
{
    whole = false;
    if (isEmpty() || left < 0 || top < 0 || width < 1 || height < 1)
        return false;
    if (width == Width() && height == Height()) {
        whole = true;
        return left == 0 && top == 0; // the whole size only from the origin
    }
    return int64_t(left) + width <= Width() && int64_t(top) + height <= Height();
}

bool Surface::SetBits(int left, int top, int width, int height, const std::vector<uint32_t> &newBits)
{
    bool whole;
    if (!rectangleFits(left, top, width, height, whole) || newBits.size() < size_t(width) * size_t(height))
        return false;
    for (int k = 0; k < height; ++k) {
        auto *row = reinterpret_cast<uint32_t *>(image_.scanLine(top + height - 1 - k)) + left;
        std::memcpy(row, newBits.data() + size_t(k) * size_t(width), size_t(width) * 4);
    }
    return true;
}

bool Surface::GetBits(int left, int top, int width, int height, std::vector<uint32_t> &outBits) const
{
    bool whole;
    if (!rectangleFits(left, top, width, height, whole))
        return false;
    // Resized only after the check, so a refused call leaves outBits unchanged.
    outBits.resize(size_t(width) * size_t(height));
    for (int k = 0; k < height; ++k) {
        const auto *row = reinterpret_cast<const uint32_t *>(image_.constScanLine(top + height - 1 - k)) + left;
        std::memcpy(outBits.data() + size_t(k) * size_t(width), row, size_t(width) * 4);
    }
    return true;
}

bool Surface::EraseDIBRect(int left, int top, int width, int height)
{
    bool whole;
    if (!rectangleFits(left, top, width, height, whole))
        return false;
    for (int y = top; y < top + height; ++y)
        std::memset(image_.scanLine(y) + size_t(left) * 4, 0, size_t(width) * 4);
    return true;
}

bool Surface::loadPixels(const PixelImage &pixels)
{
    if (pixels.isNull() || !InitializeDIB(pixels.width, pixels.height))
        return false;
    // Rows are copied top first and unconverted, so the source must already hold premultiplied
    // pixels.
    for (int y = 0; y < pixels.height; ++y)
        std::memcpy(image_.scanLine(y), pixels.scanLine(y), size_t(pixels.width) * 4);
    return true;
}

bool Surface::isZlibEnabled()
{
    return modParseFunc::IsFunctionExported(QStringLiteral("libz.so.1"), QStringLiteral("crc32")) ||
           modParseFunc::IsFunctionExported(QStringLiteral("libz.so"), QStringLiteral("crc32"));
}

namespace {
QStringList localFiles(const QMimeData *data)
{
    QStringList names;
    if (!data || !data->hasUrls())
        return names;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            names << url.toLocalFile();
    return names;
}
} // namespace

// names is replaced only when a local file was found; otherwise the caller's list stays as it was.
bool Surface::GetDroppedFileNames(const QMimeData *data, QStringList &names)
{
    const QStringList found = localFiles(data);
    if (found.isEmpty())
        return false;
    names = found;
    return true;
}

int Surface::GetPastedFileNames(QStringList &listOfFiles)
{
    // The clipboard needs a GUI application, so a process with only a QCoreApplication gets 0.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return 0;
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QStringList found = clipboard ? localFiles(clipboard->mimeData()) : QStringList();
    if (found.isEmpty())
        return 0;
    listOfFiles = found;
    return int(found.size());
}
