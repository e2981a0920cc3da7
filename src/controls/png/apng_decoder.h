#pragma once
// The image control's decoder: the chunk scan of PNG and animated PNG files, the
// program's own pixel decoder, and the frame-by-frame loading of an animation.

#include "controls/png/pixel_image.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ByteSource;
class RuntimeLibrary;

struct FrameControl {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t XOffset = 0;
    int32_t YOffset = 0;
    int32_t DelayMs = 0;
    int32_t DisposeBlend = 0; // dispose_op × 256 + blend_op
    std::vector<uint32_t> Pixels;

    int blendOp() const { return DisposeBlend & 0xFF; }
    int disposeOp() const { return (DisposeBlend >> 8) & 0xFF; }
};

struct AnimationControl {
    int32_t NumFrames = 0;
    int32_t NumPlays = 0; // 0 = endless
};

// Decodes a complete still PNG into pixels; the image loader the scan hands its
// default image and every animation frame to.
using ImageDecoder = std::function<bool(const QByteArray &png, PixelImage &out)>;

class cAPNG {
public:
    // Bounds on what an image may make us allocate. A picture is held at 32 bits a
    // pixel and its bit count must fit in 31 bits: at most 67,108,863 pixels (256 MiB),
    // of any shape.
    static constexpr int64_t MaxPixels = INT32_MAX / 32;
    static constexpr int MaxFrames = 32767;
    static constexpr int64_t MaxFramePixels = 64 * 1024 * 1024; // all frames together
    static constexpr int MaxSequence = 65534;

    cAPNG();
    ~cAPNG();
    cAPNG(const cAPNG &) = delete;
    cAPNG &operator=(const cAPNG &) = delete;

    // Scans an image in memory (bytes[streamStart, streamStart + streamLength)) or in
    // an open file (streamLength receives its size; the device must stay open while
    // frames are loaded). Result: 0 failure, -1 a still image in dib, 1 an animation
    // whose default image is in dib and whose other frames come from DelayLoadAPNG.
    int ScanPNG(const QByteArray &bytes, qint64 streamStart, qint64 &streamLength,
                const ImageDecoder &decoder, PixelImage &dib);
    int ScanPNG(QIODevice *file, qint64 &streamLength, const ImageDecoder &decoder, PixelImage &dib);

    // The program's own decoder for still images: -1 decoded into dib, 0 failure.
    int ManualLoad(const QByteArray &bytes, qint64 streamStart, qint64 &streamLength, PixelImage &dib);
    int ManualLoad(QIODevice *file, qint64 &streamLength, PixelImage &dib);

    // The next frame of an animation: 1 more follow, -1 the last one, 0 failure.
    // frameNr receives the frame's 0-based index (0 after a failure).
    int DelayLoadAPNG(const ImageDecoder &decoder, int &frameNr, PixelImage &host);

    const AnimationControl &animationControl() const { return animation_; }
    // Throws std::out_of_range for an index outside the frame table.
    const FrameControl &frameControl(int index) const;

    // Text of an error the last call raised to its caller (shown by the control), or empty.
    const QString &errorText() const { return errorText_; }

    // Off: never use zlib, always the own inflater (as on a machine without zlib).
    void setZlibEnabled(bool on) { zlibEnabled_ = on; }

    // A decoder that runs ManualLoad over the bytes, for use without an image library.
    static ImageDecoder OwnDecoder();

private:
    struct Piece {
        qint64 offset;
        qint64 length;
        int frame;
    };
    enum class Check { Accepted, Rejected };

    int scan(std::unique_ptr<ByteSource> source, bool fileMode, const ImageDecoder &decoder, PixelImage &dib);
    int manualLoad(ByteSource &source, bool fileMode, PixelImage &dib);
    bool checkSignature(ByteSource &source, bool fileMode);
    Check parseIHDR(const uint8_t *chunk, uint32_t length, int64_t *rawSize = nullptr);
    Check parseACTL(const uint8_t *chunk, uint32_t length);
    Check parseFCTL(const uint8_t *chunk, uint32_t length);
    Check parseFDAT(const uint8_t *chunk, uint32_t length);
    void dropAnimation();
    void keepStill();
    bool everyFrameHasData() const;
    QByteArray buildFrameStream(int firstPiece, int endPiece, const FrameControl &frame);

    bool decodeImage(const QByteArray &gathered, PixelImage &dib);
    bool inflate(const QByteArray &gathered, QByteArray &raw);
    int64_t rawDataSize() const;
    void buildDefaultPalette();
    bool convertPass(const uint8_t *rows, int pass, int passWidth, int passHeight, PixelImage &dib);

    // header
    int32_t imageWidth_ = 0;
    int32_t imageHeight_ = 0;
    uint8_t bitDepth_ = 0;
    uint8_t colorType_ = 0;
    uint8_t interlace_ = 0;
    bool headerSeen_ = false;

    // animation
    AnimationControl animation_;
    std::vector<FrameControl> frames_;
    int acceptedFcTL_ = 0;
    int expectedSequence_ = 0;
    int64_t framePixels_ = 0;
    bool idatMet_ = false;

    QByteArray shared_; // signature, IHDR and the kept chunks: head then tail
    qint64 headLength_ = 0;
    qint64 tailLength_ = 0;
    bool idatIsFrame_ = false;
    std::vector<Piece> pieces_; // the chunk table's entries 1 …
    std::unique_ptr<ByteSource> source_;
    int nextFrame_ = 0;
    int nextChunk_ = 0;
    bool framesDone_ = true;

    // own decoder
    QByteArray palette_;
    QByteArray transAlpha_;
    int32_t transColor_ = -1;
    bool zlibEnabled_ = true;
    std::unique_ptr<RuntimeLibrary> zlib_;

    QString errorText_;
};
