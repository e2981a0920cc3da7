#pragma once
// The drawing adapter: loads pictures into surfaces through Qt's image readers and
// draws surfaces with smooth scaling, flips and opacity. The token says whether the
// adapter is there (0 = not available: the own decoder is used and nothing animates);
// tests switch it off to force the other path.

#include "controls/png/apng_decoder.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class QPainter;
class Surface;

class cGDIplus {
public:
    // Whether the adapter can be used; with keepToken the token is set (-1: running).
    static bool isGDIplusOk(int *token = nullptr, bool keepToken = false);
    // Switches the adapter off or on for the whole process (tests).
    static void setAvailable(bool available);

    // Draws the surface's rectangle (srcX, srcY, srcWidth, srcHeight) into
    // (destX, destY, |destWidth|, |destHeight|); a negative size flips that axis.
    // Opacity 0 draws nothing and answers true.
    static bool RenderDIB(const Surface &surface, QPainter *destination, int opacity, int destX, int destY,
                          int destWidth, int destHeight, int srcX, int srcY, int srcWidth, int srcHeight,
                          int token);
    // A picture from the named file, or else from the bytes; a null image when it
    // cannot be read.
    static QImage ReadImage(const QString &fileName, const QByteArray &bytes = {});
    // Loads a picture from the named file, or else from the bytes, into a new surface.
    static bool LoadImageToDIB(const QString &fileName, const QByteArray &bytes, Surface &surface, int token);
    // The decoder the animated-PNG scan hands its images to.
    static ImageDecoder decoder();
};
