#include "controls/png/inflate.h"
#include "png_builder.h"

#include <gtest/gtest.h>

using png_inflate::InflateData;

namespace {

QByteArray sampleData(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    QByteArray d;
    while (d.size() < n) {
        if (rng() % 3 == 0 && d.size() > 10) {
            const int from = int(rng() % d.size());
            d += d.mid(from, int(rng() % 200)); // repeats give back-references
        } else {
            d.append(char(rng() % 7));
        }
    }
    return d.left(n);
}

int64_t inflate(const QByteArray &z, QByteArray &out)
{
    return InflateData(reinterpret_cast<const uint8_t *>(z.constData()), size_t(z.size()),
                       reinterpret_cast<uint8_t *>(out.data()), size_t(out.size()));
}

} // namespace

TEST(Inflate, SameOutputAsZlib)
{
    struct Mode {
        int level, strategy;
    };
    const Mode modes[] = {{0, Z_DEFAULT_STRATEGY}, {1, Z_DEFAULT_STRATEGY}, {9, Z_DEFAULT_STRATEGY},
                          {6, Z_FIXED}, {6, Z_HUFFMAN_ONLY}, {6, Z_RLE}};
    for (int size : {0, 1, 1000, 70000, 300000}) {
        const QByteArray data = sampleData(size, unsigned(size));
        for (const Mode &m : modes) {
            const QByteArray z = pngtest::compress(data, m.level, m.strategy);
            QByteArray out(data.size(), '\0');
            EXPECT_EQ(inflate(z, out), data.size()) << size << " level " << m.level << " strategy " << m.strategy;
            EXPECT_EQ(out, data);
        }
    }
}

TEST(Inflate, DamagedStreamsFailCleanly)
{
    const QByteArray data = sampleData(5000, 7);
    const QByteArray z = pngtest::compress(data, 9);
    QByteArray out(data.size(), '\0');

    EXPECT_EQ(inflate(z.left(z.size() / 2), out), -1) << "truncated";
    QByteArray small(100, '\0');
    EXPECT_EQ(inflate(z, small), -1) << "output past the capacity";
    EXPECT_EQ(inflate(QByteArray("\x78\x9c", 2), out), -1) << "no blocks";

    // Block type 3.
    EXPECT_EQ(inflate(QByteArray("\x78\x9c\x07", 3), out), -1);
    // Stored block whose NLEN is not the complement of LEN.
    EXPECT_EQ(inflate(QByteArray("\x78\x9c\x01\x05\x00\x00\x00hello", 12), out), -1);
    // Stored block longer than the input.
    EXPECT_EQ(inflate(QByteArray("\x78\x9c\x01\x05\x00\xfa\xffhel", 10), out), -1);
    // Fixed block whose first symbol copies from before the output's start:
    // length code 257 (7 bits 0000001), distance code 0.
    EXPECT_EQ(inflate(QByteArray("\x78\x9c\x03\x02\x00\x00", 6), out), -1);
    // Dynamic block with over-subscribed code-length codes (all 19 of length 1).
    EXPECT_EQ(inflate(QByteArray("\x78\x9c\x05\xe0\x93\x24\x49\x92\x24\x49\x92\x00", 12), out), -1);

    // Flipping bytes anywhere never crashes and never writes past the capacity.
    for (int i = 2; i < z.size(); i += 7) {
        QByteArray bad = z;
        bad[i] = char(bad[i] ^ 0x5A);
        QByteArray guarded(data.size() + 16, '\x33');
        InflateData(reinterpret_cast<const uint8_t *>(bad.constData()), size_t(bad.size()),
                    reinterpret_cast<uint8_t *>(guarded.data()), size_t(data.size()));
        EXPECT_EQ(guarded.right(16), QByteArray(16, '\x33'));
    }
}
