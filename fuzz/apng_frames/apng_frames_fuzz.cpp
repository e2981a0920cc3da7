// The scanner followed by the frame loader, until the last frame or a failure.
#include "controls/png/apng_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    cAPNG decoder;
    decoder.setZlibEnabled(false);
    qint64 length = bytes.size();
    PixelImage dib;
    if (decoder.ScanPNG(bytes, 0, length, cAPNG::OwnDecoder(), dib) != 1)
        return 0;
    for (int i = 0; i < 64; ++i) {
        int frameNr = 0;
        PixelImage host;
        if (decoder.DelayLoadAPNG(cAPNG::OwnDecoder(), frameNr, host) != 1)
            break;
    }
    return 0;
}
