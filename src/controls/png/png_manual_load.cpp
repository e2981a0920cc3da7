/*
 * Reads a still PNG chunk by chunk from memory or a device and hands the joined IDAT data to
 * decodeImage, which fills the image. Both ManualLoad overloads wrap their input in a ByteSource
 * and share manualLoad, whose fileMode flag decides how a cut-off stream ends. Palette and
 * transparency stay in members that decodeImage reads afterwards, so they are reset before each
 * run. The result is -1 for success and 0 for failure.
 */
#include "controls/png/apng_decoder.h"

#include "controls/png/byte_source.h"
#include "controls/png/parse_func.h"

#include <cstring>

using modParseFunc::CalcCRC;
using modParseFunc::ReadBigEndian;
using modParseFunc::ReadLittleEndian;

int cAPNG::ManualLoad(const QByteArray &bytes, qint64 streamStart, qint64 &streamLength, PixelImage &dib)
{
    MemorySource source(bytes, streamStart, streamLength);
    return manualLoad(source, false, dib);
}

int cAPNG::ManualLoad(QIODevice *file, qint64 &streamLength, PixelImage &dib)
{
    FileSource source(file);
    streamLength = source.size();
    return manualLoad(source, true, dib);
}

ImageDecoder cAPNG::OwnDecoder()
{
    return [](const QByteArray &png, PixelImage &out) {
        // A fresh decoder for each call, so no palette or header carries over between images.
        cAPNG decoder;
        qint64 length = png.size();
        return decoder.ManualLoad(png, 0, length, out) == -1;
    };
}

int cAPNG::manualLoad(ByteSource &source, bool fileMode, PixelImage &dib)
{
    errorText_.clear();
    dib.clear();
    // -1 stands for "no transparent colour": samples are never negative, so no pixel can match it.
    transColor_ = -1;
    headerSeen_ = false;
    palette_.clear();
    transAlpha_.clear();
    if (!checkSignature(source, fileMode))
        return 0;

    // Normal and CrcMismatch still decode the IDAT data gathered so far; Rejected throws it away.
    enum class End { Normal, CrcMismatch, Rejected };
    const QString chunkPastEnd = QStringLiteral("PNG data ends inside a chunk");
    End end = End::Normal;
    const qint64 size = source.size();
    QByteArray gathered;
    QByteArray scratch;
    qint64 pos = 8;
    for (;;) {
        const uint8_t *lengthBytes = source.fetch(pos, 4, scratch);
        if (!lengthBytes) {
            if (!fileMode) {
                errorText_ = chunkPastEnd;
                return 0;
            }
            end = End::Rejected;
            break;
        }
        // Read as signed, so a length of 0x80000000 or more turns negative and ends the loop as a
        // normal end would. The 64-bit type keeps length + 12 from overflowing.
        const int64_t length = int32_t(ReadBigEndian(lengthBytes));
        if (length < 0)
            break;
        // The 12 extra bytes are length, type and CRC, four each. scratch is used again here, so
        // lengthBytes must not be read after this call.
        const uint8_t *chunk = source.fetch(pos, length + 12, scratch);
        if (!chunk) {
            // Memory: an error for the caller. File: the chunk is cut short and fails its CRC.
            if (!fileMode) {
                errorText_ = chunkPastEnd;
                return 0;
            }
            end = End::CrcMismatch;
            break;
        }
        const uint32_t len = uint32_t(length);
        const uint8_t *type = chunk + 4;
        const uint8_t *data = chunk + 8;
        const bool crcOk = CalcCRC(type, size_t(len) + 4, ReadLittleEndian(data + len)) == -1;
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (headerSeen_) {
                // Only the first header counts, as in the animation scan.
            } else if (!crcOk) {
                end = End::CrcMismatch;
                break;
            } else if (parseIHDR(chunk, len) == Check::Rejected) {
                end = End::Rejected;
                break;
            }
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            if (colorType_ == 0 || colorType_ == 4) {
                // grey images ignore a palette
            } else if (!crcOk) {
                end = End::CrcMismatch;
                break;
            } else if (len % 3 != 0) {
                end = End::Rejected;
                break;
            } else {
                palette_ = QByteArray(reinterpret_cast<const char *>(data), len);
            }
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            // A tRNS chunk with a bad CRC is skipped instead of ending the loop; the image then
            // loads without its transparency.
            if ((colorType_ == 0 || colorType_ == 2 || colorType_ == 3) && crcOk) {
                transAlpha_ = QByteArray(reinterpret_cast<const char *>(data), len);
                if (colorType_ == 0) {
                    // Each tRNS sample takes two bytes, high byte first, and only the low one is
                    // kept. That is enough up to 8 bits; 16-bit images compare the bytes in
                    // transAlpha_ instead.
                    transColor_ = len >= 2 ? data[1] : -1;
                } else if (colorType_ == 2) {
                    transColor_ = len >= 6 ? (data[1] << 16) | (data[3] << 8) | data[5] : -1;
                } else {
                    // Indexes beyond the chunk are opaque: a 3-byte tRNS gets 253 entries of 255
                    // added.
                    if (transAlpha_.size() < 256)
                        transAlpha_.append(256 - transAlpha_.size(), char(255));
                    transColor_ = 0;
                }
            }
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            if (!crcOk) {
                end = End::CrcMismatch;
                break;
            }
            // The gathered data never exceeds the stream it comes from.
            if (gathered.capacity() < gathered.size() + qsizetype(len))
                gathered.reserve(gathered.size() + len + size / 4 + 1);
            // The compressed stream may be split between IDAT chunks at any byte, so the parts are
            // joined before inflating.
            gathered.append(reinterpret_cast<const char *>(data), len);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        pos += length + 12;
    }
    modParseFunc::ClearCRCTable();

    if (gathered.isEmpty() || end == End::Rejected || !headerSeen_)
        return 0;
    if (!decodeImage(gathered, dib)) {
        // decodeImage can fail after some rows are written, so the partial picture is dropped.
        dib.clear();
        return 0;
    }
    frames_.assign(1, FrameControl{});
    animation_.NumFrames = 1;
    return -1;
}
