// The own pixel decoder over arbitrary bytes; the first byte picks zlib or the own inflater.
#include "controls/png/apng_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    cAPNG decoder;
    decoder.setZlibEnabled(data[0] & 1);
    qint64 length = bytes.size();
    PixelImage dib;
    decoder.ManualLoad(bytes, 0, length, dib);
    return 0;
}
