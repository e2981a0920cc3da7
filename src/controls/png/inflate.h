#pragma once
// The decoder's own inflater, used when zlib cannot be loaded or fails.

#include <cstddef>
#include <cstdint>

namespace png_inflate {

// Inflates a zlib stream: the two header bytes are skipped unchecked, then RFC 1951
// deflate data (stored, fixed and dynamic blocks) up to the final block; the closing
// Adler-32 is not checked. Never writes more than `capacity` bytes. Returns the number
// of bytes written, or -1 on damaged data (bad codes, back-references before the output's
// start, reads past the input, output past the capacity).
int64_t InflateData(const uint8_t *in, size_t inLength, uint8_t *out, size_t capacity);

} // namespace png_inflate
