#include "controls/png/apng_decoder.h"

#include "controls/png/byte_source.h"
#include "controls/png/parse_func.h"

#include <cstring>

using modParseFunc::CalcCRC;
using modParseFunc::SwapLong;
using modParseFunc::WriteBigEndian;

namespace {
constexpr int IhdrWidthAt = 16;
constexpr int IhdrHeightAt = 20;
constexpr int IhdrCrcAt = 8 + 4 + 4 + 13; // signature, length, type, data
} // namespace

// A complete still PNG of one frame: the head with the frame's size in IHDR, the
// frame's data pieces as IDAT chunks, then the tail.
QByteArray cAPNG::buildFrameStream(int firstPiece, int endPiece, const FrameControl &frame)
{
    // The head must hold the signature and the whole header chunk patched below, and
    // head and tail must lie inside the kept chunks.
    if (headLength_ < IhdrCrcAt + 4 || tailLength_ < 0 || headLength_ + tailLength_ != shared_.size())
        return {};
    QByteArray stream = shared_.left(headLength_);
    QByteArray scratch;
    for (int i = firstPiece; i < endPiece; ++i) {
        const Piece &p = pieces_[size_t(i)];
        const uint8_t *data = p.length >= 0 ? source_->fetch(p.offset, p.length, scratch) : nullptr;
        if (!data)
            return {};
        const qsizetype at = stream.size();
        stream.resize(at + 12 + p.length);
        auto *out = reinterpret_cast<uint8_t *>(stream.data()) + at;
        WriteBigEndian(out, uint32_t(p.length));
        std::memcpy(out + 4, "IDAT", 4);
        std::memcpy(out + 8, data, size_t(p.length));
        WriteBigEndian(out + 8 + p.length, SwapLong(uint32_t(CalcCRC(out + 4, size_t(p.length) + 4))));
    }
    stream.append(shared_.constData() + headLength_, tailLength_);

    auto *bytes = reinterpret_cast<uint8_t *>(stream.data());
    WriteBigEndian(bytes + IhdrWidthAt, uint32_t(frame.Width));
    WriteBigEndian(bytes + IhdrHeightAt, uint32_t(frame.Height));
    // The header's CRC must follow the patched size, or a strict loader refuses the frame.
    WriteBigEndian(bytes + IhdrCrcAt, SwapLong(uint32_t(CalcCRC(bytes + 12, 4 + 13))));
    return stream;
}

int cAPNG::DelayLoadAPNG(const ImageDecoder &decoder, int &frameNr, PixelImage &host)
{
    frameNr = 0;
    host.clear();
    if (framesDone_ || !source_ || nextFrame_ < 1 || nextFrame_ > int(frames_.size()))
        return 0;
    const int first = nextChunk_;
    int end = first;
    while (end < int(pieces_.size()) && pieces_[size_t(end)].frame <= nextFrame_)
        ++end;

    const FrameControl &frame = frames_[size_t(nextFrame_ - 1)];
    const QByteArray stream = buildFrameStream(first, end, frame);
    if (stream.isEmpty() || !decoder || !decoder(stream, host) || host.width != frame.Width ||
        host.height != frame.Height) {
        host.clear();
        framesDone_ = true; // the decoder cannot be asked again
        modParseFunc::ClearCRCTable();
        return 0;
    }
    frameNr = nextFrame_ - 1;
    nextChunk_ = end;
    if (nextFrame_ != animation_.NumFrames) {
        ++nextFrame_;
        return 1;
    }
    framesDone_ = true;
    modParseFunc::ClearCRCTable();
    return -1;
}
