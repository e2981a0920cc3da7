/*
 * Walks a PNG chunk by chunk, checks its header and animation chunks, and has the caller's decoder
 * turn the default image into pixels. Both ScanPNG overloads wrap their input in a ByteSource and
 * meet in scan, which calls the parse methods. These share state in the object: one running
 * sequence number for fcTL and fdAT, and a count of accepted fcTL chunks that labels the data
 * after them. Frame data is noted in pieces_ by offset and length, not decoded. The result is 0
 * for no image, -1 for a still image and 1 for an animation.
 */
#include "controls/png/apng_decoder.h"

#include "controls/png/byte_source.h"
#include "controls/png/parse_func.h"
#include "controls/png/runtime_library.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

using modParseFunc::CalcCRC;
using modParseFunc::ReadBigEndian;
using modParseFunc::ReadLittleEndian;

namespace {

constexpr uint8_t Signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

bool isType(const uint8_t *type, const char *name) { return std::memcmp(type, name, 4) == 0; }

// The chunk's stored CRC against the CRC-32 of its type and data.
bool crcMatches(const uint8_t *chunk, uint32_t length)
{
    // The CRC follows the data, so all length + 12 bytes must have been fetched. For a 13-byte
    // IHDR this covers 17 bytes from offset 4 and reads the stored CRC at offset 21.
    return CalcCRC(chunk + 4, size_t(length) + 4, ReadLittleEndian(chunk + 8 + length)) == -1;
}

} // namespace

cAPNG::cAPNG() = default;
cAPNG::~cAPNG() = default;

// Here index counts from 0, while the frame numbers in pieces_ count from 1.
const FrameControl &cAPNG::frameControl(int index) const
{
    if (index < 0 || size_t(index) >= frames_.size())
        throw std::out_of_range("frame index outside the frame table");
    return frames_[size_t(index)];
}

bool cAPNG::checkSignature(ByteSource &source, bool fileMode)
{
    QByteArray scratch;
    // Small files are not signature-checked in file mode; the walk decides.
    if (fileMode && source.size() <= 56)
        return true;
    const uint8_t *head = source.fetch(0, 8, scratch);
    return head && std::memcmp(head, Signature, 8) == 0;
}

cAPNG::Check cAPNG::parseIHDR(const uint8_t *chunk, uint32_t length, int64_t *rawSize)
{
    if (length != 13 || !crcMatches(chunk, length))
        return Check::Rejected;
    const uint8_t *d = chunk + 8;
    // Going through int32_t turns a size of 2^31 or more negative, which the test for values below
    // 1 then catches. The 64-bit variables keep w * h from overflowing.
    const int64_t w = int32_t(ReadBigEndian(d));
    const int64_t h = int32_t(ReadBigEndian(d + 4));
    const uint8_t depth = d[8], type = d[9], compression = d[10], filter = d[11], interlace = d[12];
    if (w < 1 || h < 1 || compression != 0 || filter != 0)
        return Check::Rejected;
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16)
        return Check::Rejected;
    if (type != 0 && type != 2 && type != 3 && type != 4 && type != 6)
        return Check::Rejected;
    if (interlace > 1)
        return Check::Rejected;
    // The image decides the canvas we allocate: keep it within bounds, and say why a
    // legal picture is refused.
    if (w * h > MaxPixels) {
        errorText_ = QStringLiteral("图片尺寸为 %1 × %2 像素，超过了可以显示的最大尺寸（%3 像素），无法加载。")
                         .arg(w)
                         .arg(h)
                         .arg(MaxPixels);
        return Check::Rejected;
    }
    imageWidth_ = int32_t(w);
    imageHeight_ = int32_t(h);
    bitDepth_ = depth;
    colorType_ = type;
    interlace_ = interlace;
    headerSeen_ = true;
    if (rawSize)
        *rawSize = rawDataSize();
    return Check::Accepted;
}

// Leaves acceptedFcTL_ alone, so if an fcTL had been accepted, the comparison with NumFrames in
// scan marks the file as damaged.
void cAPNG::dropAnimation()
{
    animation_.NumFrames = 0;
    frames_.clear();
}

cAPNG::Check cAPNG::parseACTL(const uint8_t *chunk, uint32_t length)
{
    if (idatMet_ || animation_.NumFrames != 0 || length != 8 || !crcMatches(chunk, length))
        return Check::Rejected;
    const int32_t numFrames = int32_t(ReadBigEndian(chunk + 8));
    const int32_t numPlays = int32_t(ReadBigEndian(chunk + 12));
    if (numFrames < 1)
        return Check::Rejected;
    // NumFrames stays 0, so scan treats the file as a plain PNG and stops at the first IDAT.
    if (numFrames == 1)
        return Check::Accepted; // one frame is a still image
    animation_.NumFrames = numFrames;
    animation_.NumPlays = numPlays < 0 ? 0 : numPlays;
    // The table grows per accepted fcTL: num_frames alone never sizes an allocation.
    frames_.clear();
    acceptedFcTL_ = 0;
    expectedSequence_ = 0;
    framePixels_ = 0;
    return Check::Accepted;
}

cAPNG::Check cAPNG::parseFCTL(const uint8_t *chunk, uint32_t length)
{
    if (animation_.NumFrames == 0 || length != 26 || !crcMatches(chunk, length))
        return Check::Rejected;
    const uint8_t *d = chunk + 8;
    // Both fcTL and fdAT draw on one count without gaps, such as fcTL 0, fcTL 1, fdAT 2. A
    // missing, repeated or reordered chunk breaks the match.
    const int64_t sequence = ReadBigEndian(d);
    if (sequence != expectedSequence_ || expectedSequence_ > MaxSequence)
        return Check::Rejected;
    if (acceptedFcTL_ >= animation_.NumFrames || acceptedFcTL_ >= MaxFrames)
        return Check::Rejected;
    FrameControl f;
    f.Width = int32_t(ReadBigEndian(d + 4));
    f.Height = int32_t(ReadBigEndian(d + 8));
    f.XOffset = int32_t(ReadBigEndian(d + 12));
    f.YOffset = int32_t(ReadBigEndian(d + 16));
    // The 64-bit sum cannot wrap past the test. On an image 100 wide, offset 60 with width 41
    // gives 101 and is rejected.
    if (int64_t(f.XOffset) + f.Width > imageWidth_ || f.Width < 1 || f.XOffset < 0)
        return Check::Rejected;
    if (int64_t(f.YOffset) + f.Height > imageHeight_ || f.Height < 1 || f.YOffset < 0)
        return Check::Rejected;
    const uint16_t delayNum = uint16_t((d[20] << 8) | d[21]);
    uint16_t delayDen = uint16_t((d[22] << 8) | d[23]);
    // A zero denominator stands for hundredths of a second: 5/0 is taken as 5/100, or 50 ms.
    if (delayDen == 0)
        delayDen = 100;
    // Halves go to the even neighbour (the default rounding mode).
    f.DelayMs = int32_t(std::nearbyint(double(delayNum) / delayDen * 1000.0));
    const uint8_t dispose = d[24], blend = d[25];
    // Dispose goes in the upper byte, so dispose 1 with blend 1 gives 257. A dispose of 128 or
    // more clears both.
    f.DisposeBlend = dispose >= 128 ? 0 : dispose * 256 + blend;
    // An fcTL ahead of the image data makes the default image a frame, so it must cover the whole
    // canvas.
    if (!idatMet_ && (f.Width != imageWidth_ || f.Height != imageHeight_ || f.XOffset || f.YOffset))
        return Check::Rejected;
    // Every frame's pixels are kept by the control: bound their sum.
    if (framePixels_ + int64_t(f.Width) * f.Height > MaxFramePixels)
        return Check::Rejected;
    // The table and counters change after the last test, so a rejected fcTL leaves them as they
    // were.
    framePixels_ += int64_t(f.Width) * f.Height;
    frames_.push_back(std::move(f));
    ++acceptedFcTL_;
    ++expectedSequence_;
    return Check::Accepted;
}

// Called with just the first 12 bytes of the chunk fetched: length, type and sequence number.
// Nothing beyond them may be read here.
cAPNG::Check cAPNG::parseFDAT(const uint8_t *chunk, uint32_t length)
{
    if (animation_.NumFrames == 0 || length < 4)
        return Check::Rejected;
    if (ReadBigEndian(chunk + 8) != uint32_t(expectedSequence_) || expectedSequence_ > MaxSequence)
        return Check::Rejected;
    ++expectedSequence_;
    return Check::Accepted;
}

// Leaves exactly one table entry, the first accepted fcTL if it is still there, so that
// frameControl(0) stays valid.
void cAPNG::keepStill()
{
    if (frames_.empty())
        frames_.emplace_back();
    frames_.resize(1);
    animation_.NumFrames = 1;
    framesDone_ = true;
    source_.reset();
}

bool cAPNG::everyFrameHasData() const
{
    // Slot 0 takes pieces met before any fcTL and is not tested below. The size is bounded because
    // scan calls this after finding NumFrames equal to acceptedFcTL_, which MaxFrames limits.
    std::vector<bool> has(size_t(animation_.NumFrames) + 1, false);
    if (idatIsFrame_)
        has[1] = true;
    for (const Piece &p : pieces_)
        if (p.frame >= 0 && p.frame <= animation_.NumFrames)
            has[size_t(p.frame)] = true;
    for (int f = 1; f <= animation_.NumFrames; ++f)
        if (!has[size_t(f)])
            return false;
    return true;
}

// A slice that does not fit in bytes gives an empty source, so the signature check fails and the
// result is 0.
int cAPNG::ScanPNG(const QByteArray &bytes, qint64 streamStart, qint64 &streamLength,
                   const ImageDecoder &decoder, PixelImage &dib)
{
    return scan(std::make_unique<MemorySource>(bytes, streamStart, streamLength), false, decoder, dib);
}

// The source keeps the bare device pointer, so after a result of 1 the device must outlive the
// reading of later frames.
int cAPNG::ScanPNG(QIODevice *file, qint64 &streamLength, const ImageDecoder &decoder, PixelImage &dib)
{
    auto source = std::make_unique<FileSource>(file);
    streamLength = source->size();
    return scan(std::move(source), true, decoder, dib);
}

int cAPNG::scan(std::unique_ptr<ByteSource> source, bool fileMode, const ImageDecoder &decoder,
                PixelImage &dib)
{
    errorText_.clear();
    dib.clear();
    if (!checkSignature(*source, fileMode))
        return 0;

    bool damaged = false;
    bool cutShort = false; // a chunk runs past the end of the data
    bool idatSeen = false;
    const qint64 size = source->size();
    QByteArray scratch;
    qint64 pos = 8;
    for (;;) {
        const uint8_t *lengthBytes = source->fetch(pos, 4, scratch);
        if (!lengthBytes) {
            damaged = cutShort = true;
            break;
        }
        const int64_t length = int32_t(ReadBigEndian(lengthBytes));
        // The declared length must fit in what is left before anything is read.
        if (length < 0 || pos + length + 12 > size) {
            damaged = cutShort = true;
            break;
        }
        const uint8_t *head = source->fetch(pos, 8, scratch);
        // For a file, the next fetch overwrites scratch, so the type is copied out first.
        uint8_t type[4];
        std::memcpy(type, head + 4, 4);
        const uint32_t len = uint32_t(length);
        bool stop = false;

        if (isType(type, "IDAT")) {
            if (animation_.NumFrames == 0) {
                idatMet_ = idatSeen = true;
                break;
            }
            // What shared_ holds by now belongs before the image data, and what is added later
            // forms the tail. An image may have several IDAT chunks, so the split is set at the
            // first.
            if (!idatSeen)
                headLength_ = shared_.size();
            if (acceptedFcTL_ > 0) {
                pieces_.push_back({pos + 8, length, acceptedFcTL_});
                idatIsFrame_ = true;
            }
            idatMet_ = idatSeen = true;
        } else if (isType(type, "fdAT")) {
            const uint8_t *chunk = source->fetch(pos, 12, scratch);
            if (parseFDAT(chunk, len) == Check::Accepted) {
                // The piece leaves out the 4-byte sequence number: an fdAT of length 104 gives 100
                // bytes, starting 12 bytes into the chunk.
                pieces_.push_back({pos + 12, length - 4, acceptedFcTL_});
            } else {
                dropAnimation();
                // Once image data has been met, the still picture can be decoded and the walk may
                // end. Before that it must go on to find an IDAT.
                stop = idatSeen;
            }
        } else {
            const uint8_t *chunk = source->fetch(pos, length + 12, scratch);
            if (!chunk) {
                damaged = cutShort = true;
                break;
            }
            if (isType(type, "IHDR")) {
                // Only the first header counts: a later one would change the image
                // size under frames already checked and cut the kept head short.
                if (headerSeen_) {
                    // The continue bypasses the step at the end of the loop, so without this line
                    // the same header would be read forever.
                    pos += length + 12;
                    continue;
                }
                if (parseIHDR(chunk, len) == Check::Rejected)
                    return 0;
                shared_ = QByteArray(reinterpret_cast<const char *>(Signature), 8);
                shared_.append(reinterpret_cast<const char *>(chunk), length + 12);
                shared_.reserve(shared_.size() + 1024);
            } else if (isType(type, "acTL") || isType(type, "fcTL")) {
                const Check c = isType(type, "acTL") ? parseACTL(chunk, len) : parseFCTL(chunk, len);
                if (c == Check::Rejected) {
                    dropAnimation();
                    stop = idatSeen;
                }
            } else {
                if (shared_.isEmpty()) {
                    errorText_ = QStringLiteral("PNG chunk before the image header");
                    return 0;
                }
                shared_.append(reinterpret_cast<const char *>(chunk), length + 12);
                stop = isType(type, "IEND");
            }
        }
        if (stop)
            break;
        pos += length + 12;
    }

    // Catches too few fcTL chunks as well as an animation dropped after some were accepted.
    if (acceptedFcTL_ != animation_.NumFrames)
        damaged = true;
    if (!idatSeen || !headerSeen_)
        return 0;

    // The default image is decoded from the requested slice only; of a damaged file,
    // from the chunks read before the damage, closed with IEND.
    QByteArray image = source->all();
    // Here pos is the start of the chunk that could not be read, so the cut keeps whole chunks.
    if (cutShort && pos < image.size()) {
        image.truncate(pos);
        image += QByteArray("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    }
    if (!decoder || !decoder(image, dib) || dib.isNull()) {
        dib.clear();
        return 0;
    }
    if (damaged || animation_.NumFrames == 0 || !everyFrameHasData()) {
        keepStill();
        return -1;
    }

    // The source outlives this call from here on, so it must stop viewing the caller's bytes. The
    // cast holds because the memory overload is the one that passes false.
    if (!fileMode)
        static_cast<MemorySource *>(source.get())->detach();
    source_ = std::move(source);
    tailLength_ = shared_.size() - headLength_;
    nextChunk_ = 0;
    nextFrame_ = 1;
    // Frame 1 is the image just decoded, so reading resumes at frame 2. With pieces for frames 1,
    // 1, 2, 3 the loop stops at index 2.
    if (idatIsFrame_) {
        nextFrame_ = 2;
        while (nextChunk_ < int(pieces_.size()) && pieces_[size_t(nextChunk_)].frame < 2)
            ++nextChunk_;
    }
    framesDone_ = false;
    return 1;
}
