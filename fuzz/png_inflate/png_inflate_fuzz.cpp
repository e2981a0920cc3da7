// The own inflater over arbitrary bytes; the first two bytes give the output capacity.
#include "controls/png/inflate.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    std::vector<uint8_t> out(size_t(data[0]) << 8 | data[1]);
    png_inflate::InflateData(data + 2, size - 2, out.data(), out.size());
    return 0;
}
