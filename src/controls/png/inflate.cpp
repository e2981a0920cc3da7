/*
 * Decodes deflate data from one memory block into another of fixed capacity. The run method reads
 * each block header and picks stored, fixed or dynamic; the last two supply a pair of Huffman
 * tables to codes, which decodes the symbols. Input bits pass through bits, which keeps the unused
 * part of a byte between calls, and the output doubles as the window that back-references copy
 * from. A failure at any depth passes up to run, which returns -1.
 */
#include "controls/png/inflate.h"

#include <array>

namespace png_inflate {

namespace {

constexpr int MaxBits = 15;

// A canonical code is fully given by how many codes each length has and by the symbols sorted by
// length, then value, so the codes themselves are not stored. Entry 0 of count holds the unused
// symbols.
struct Huffman {
    std::array<uint16_t, MaxBits + 1> count{};
    std::array<uint16_t, 320> symbol{};
};

class Inflater {
public:
    Inflater(const uint8_t *in, size_t inLength, uint8_t *out, size_t capacity)
        : in_(in), inLength_(inLength), out_(out), capacity_(capacity)
    {
    }

    int64_t run()
    {
        inPos_ = 2;
        if (inLength_ < 2)
            return -1;
        bool last = false;
        while (!last) {
            int v;
            if (!bits(1, v))
                return -1;
            last = v != 0;
            int type;
            if (!bits(2, type))
                return -1;
            bool ok = false;
            switch (type) {
            case 0: ok = stored(); break;
            case 1: ok = fixed(); break;
            case 2: ok = dynamic(); break;
            default: ok = false;
            }
            if (!ok)
                return -1;
        }
        return static_cast<int64_t>(outPos_);
    }

private:
    // Takes the low bits of a byte first and keeps at most 7 unused ones, so 32 bits are ample for
    // the largest need, 13. From an empty buffer and the byte 0xB5, a need of 3 gives 5 and leaves
    // 22 in 5 bits. A need of 0 gives 0 without reading.
    bool bits(int need, int &value)
    {
        uint32_t val = bitBuf_;
        while (bitCount_ < need) {
            if (inPos_ >= inLength_)
                return false;
            val |= uint32_t(in_[inPos_++]) << bitCount_;
            bitCount_ += 8;
        }
        bitBuf_ = val >> need;
        bitCount_ -= need;
        value = static_cast<int>(val & ((1u << need) - 1));
        return true;
    }

    bool stored()
    {
        // Stored data starts on a byte boundary. The buffer never holds a whole byte, so once it
        // is cleared inPos_ already points at the length fields.
        bitBuf_ = 0;
        bitCount_ = 0;
        if (inLength_ - inPos_ < 4)
            return false;
        const unsigned len = in_[inPos_] | (in_[inPos_ + 1] << 8);
        const unsigned nlen = in_[inPos_ + 2] | (in_[inPos_ + 3] << 8);
        inPos_ += 4;
        // The length is sent with its complement: 5 arrives as 05 00 FA FF.
        if (len != (~nlen & 0xFFFFu))
            return false;
        if (inLength_ - inPos_ < len || capacity_ - outPos_ < len)
            return false;
        for (unsigned i = 0; i < len; ++i)
            out_[outPos_++] = in_[inPos_++];
        return true;
    }

    // Canonical code from lengths; false when the lengths over-subscribe the code space.
    static bool build(Huffman &h, const uint8_t *lengths, int n)
    {
        h.count.fill(0);
        for (int s = 0; s < n; ++s)
            h.count[lengths[s]]++;
        // No symbol is in use, as for the distances of a block with literals alone. Such a table
        // is accepted, and decode returns -1 on it.
        if (h.count[0] == n)
            return true;
        int left = 1;
        for (int len = 1; len <= MaxBits; ++len) {
            // Counts the codes of this length still free. Three codes of length 1 give 2 - 3 = -1
            // and fail; codes left over at the end are allowed.
            left <<= 1;
            left -= h.count[len];
            if (left < 0)
                return false;
        }
        // Each entry is where the symbols of that length begin. Lengths 2, 1, 3, 3 give the starts
        // 0, 1, 2 and the symbol order 1, 0, 2, 3.
        std::array<uint16_t, MaxBits + 1> offs{};
        for (int len = 1; len < MaxBits; ++len)
            offs[len + 1] = offs[len] + h.count[len];
        for (int s = 0; s < n; ++s)
            if (lengths[s] != 0)
                h.symbol[offs[lengths[s]]++] = static_cast<uint16_t>(s);
        return true;
    }

    // Huffman codes arrive top bit first, unlike the other fields, so they are read bit by bit.
    // The lowest code of the current length is first, and index is its place in symbol. For
    // lengths 2, 1, 3, 3 the bits 1, 1, 0 reach code 6 with first 6 and index 2, which is symbol
    // 2.
    int decode(const Huffman &h)
    {
        int code = 0, first = 0, index = 0;
        for (int len = 1; len <= MaxBits; ++len) {
            int b;
            if (!bits(1, b))
                return -1;
            code |= b;
            const int count = h.count[len];
            if (code - count < first)
                return h.symbol[index + (code - first)];
            index += count;
            first += count;
            first <<= 1;
            code <<= 1;
        }
        return -1; // a code the table does not hold
    }

    bool codes(const Huffman &lencode, const Huffman &distcode)
    {
        static constexpr uint16_t lbase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,
                                               15, 17, 19, 23, 27, 31, 35, 43, 51,  59,
                                               67, 83, 99, 115, 131, 163, 195, 227, 258};
        static constexpr uint8_t lext[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                             2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        static constexpr uint16_t dbase[30] = {1,    2,    3,    4,    5,    7,     9,     13,
                                               17,   25,   33,   49,   65,   97,    129,   193,
                                               257,  385,  513,  769,  1025, 1537,  2049,  3073,
                                               4097, 6145, 8193, 12289, 16385, 24577};
        static constexpr uint8_t dext[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
        for (;;) {
            int symbol = decode(lencode);
            if (symbol < 0)
                return false;
            if (symbol < 256) {
                if (outPos_ >= capacity_)
                    return false;
                out_[outPos_++] = static_cast<uint8_t>(symbol);
            } else if (symbol == 256) {
                return true;
            } else {
                // Symbol 266 becomes index 9, base 13 with one extra bit, so a length of 13 or 14.
                // The fixed code can also yield 286 and 287, which have no entry and are refused.
                symbol -= 257;
                if (symbol >= 29)
                    return false;
                int extra;
                if (!bits(lext[symbol], extra))
                    return false;
                const size_t len = lbase[symbol] + extra;
                const int dsym = decode(distcode);
                if (dsym < 0 || dsym >= 30)
                    return false;
                if (!bits(dext[dsym], extra))
                    return false;
                const size_t dist = dbase[dsym] + extra;
                if (dist > outPos_ || capacity_ - outPos_ < len)
                    return false;
                // Source and target may overlap, so the copy must go forward byte by byte:
                // distance 1 with length 5 repeats the last byte five times.
                for (size_t i = 0; i < len; ++i, ++outPos_)
                    out_[outPos_] = out_[outPos_ - dist];
            }
        }
    }

    bool fixed()
    {
        static Huffman lencode, distcode;
        static bool ready = false;
        // The fixed lengths do not depend on the stream, so the tables are built once and kept for
        // later calls.
        if (!ready) {
            uint8_t lengths[288];
            int s = 0;
            for (; s < 144; ++s) lengths[s] = 8;
            for (; s < 256; ++s) lengths[s] = 9;
            for (; s < 280; ++s) lengths[s] = 7;
            for (; s < 288; ++s) lengths[s] = 8;
            build(lencode, lengths, 288);
            // This assigns 30 of the 32 five-bit codes; decode returns -1 for the other two.
            for (s = 0; s < 30; ++s) lengths[s] = 5;
            build(distcode, lengths, 30);
            ready = true;
        }
        return codes(lencode, distcode);
    }

    bool dynamic()
    {
        static constexpr uint8_t order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5,
                                              11, 4,  12, 3, 13, 2, 14, 1, 15};
        int nlen, ndist, ncode;
        if (!bits(5, nlen) || !bits(5, ndist) || !bits(4, ncode))
            return false;
        nlen += 257;
        ndist += 1;
        ncode += 4;
        if (nlen > 286 || ndist > 30)
            return false;
        // Lengths that are not sent must read as 0, meaning unused. The array has room for the 286
        // + 30 entries allowed above.
        uint8_t lengths[320] = {};
        for (int i = 0; i < ncode; ++i) {
            int v;
            if (!bits(3, v))
                return false;
            lengths[order[i]] = static_cast<uint8_t>(v);
        }
        Huffman lencode, distcode;
        if (!build(lencode, lengths, 19))
            return false;
        int index = 0;
        // Literal and distance lengths form one sequence, so a repeat may cross the border at
        // nlen. Overwriting the code-length entries is harmless because lencode is already built
        // from them.
        while (index < nlen + ndist) {
            int symbol = decode(lencode);
            if (symbol < 0)
                return false;
            if (symbol < 16) {
                lengths[index++] = static_cast<uint8_t>(symbol);
                continue;
            }
            // Symbol 16 repeats the previous length 3 to 6 times, 17 writes 3 to 10 zeros, and 18
            // writes 11 to 138 zeros.
            int len = 0, repeat;
            if (symbol == 16) {
                if (index == 0)
                    return false;
                len = lengths[index - 1];
                if (!bits(2, repeat))
                    return false;
                repeat += 3;
            } else if (symbol == 17) {
                if (!bits(3, repeat))
                    return false;
                repeat += 3;
            } else {
                if (!bits(7, repeat))
                    return false;
                repeat += 11;
            }
            if (index + repeat > nlen + ndist)
                return false;
            while (repeat--)
                lengths[index++] = static_cast<uint8_t>(len);
        }
        if (lengths[256] == 0)
            return false; // no end-of-block code
        if (!build(lencode, lengths, nlen) || !build(distcode, lengths + nlen, ndist))
            return false;
        return codes(lencode, distcode);
    }

    const uint8_t *in_;
    size_t inLength_;
    size_t inPos_ = 0;
    uint32_t bitBuf_ = 0;
    int bitCount_ = 0;
    uint8_t *out_;
    size_t capacity_;
    size_t outPos_ = 0;
};

} // namespace

int64_t InflateData(const uint8_t *in, size_t inLength, uint8_t *out, size_t capacity)
{
    return Inflater(in, inLength, out, capacity).run();
}

} // namespace png_inflate
