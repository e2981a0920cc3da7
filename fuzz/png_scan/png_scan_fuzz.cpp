// The chunk scanner over arbitrary bytes, with the own decoder for the default image.
#include "controls/png/apng_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    cAPNG decoder;
    decoder.setZlibEnabled(false);
    qint64 length = bytes.size();
    PixelImage dib;
    decoder.ScanPNG(bytes, 0, length, cAPNG::OwnDecoder(), dib);
    return 0;
}
