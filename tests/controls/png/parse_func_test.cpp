/*
 * Tests the low-level helpers for PNG reading: byte order, row size, CRC, alpha analysis and
 * calling functions from a library loaded by name. The alpha routine works in place, so both its
 * return value and the changed pixels are compared. The library tests need a system with
 * libz.so.1.
 */
#include "controls/png/parse_func.h"
#include "controls/png/runtime_library.h"

#include <gtest/gtest.h>

using namespace modParseFunc;

TEST(ParseFunc, ByteOrderAndScanlines)
{
    // PNG stores numbers with the high byte first. The little-endian read gives 0x0D000000, and
    // the swap turns it into 13.
    const uint8_t thirteen[4] = {0, 0, 0, 0x0D};
    EXPECT_EQ(SwapLong(ReadLittleEndian(thirteen)), 13u);
    const uint8_t sig[4] = {0x89, 0x50, 0x4E, 0x47};
    EXPECT_EQ(SwapLong(ReadLittleEndian(sig)), 0x89504E47u); // little-endian bytes 47 4E 50 89
    EXPECT_EQ(SwapLong(0xFFFFFFFFu), 0xFFFFFFFFu);

    // Rows are padded to a multiple of four bytes: 3 pixels of 24 bits take 9 bytes and become 12,
    // and 33 single bits take 5 and become 8.
    EXPECT_EQ(ScanlineBytes(24, 3), 12);
    EXPECT_EQ(ScanlineBytes(32, 7), 28);
    EXPECT_EQ(ScanlineBytes(1, 33), 8);
}

TEST(ParseFunc, CrcOfIend)
{
    const uint8_t iend[4] = {'I', 'E', 'N', 'D'};
    const uint8_t stored[4] = {0xAE, 0x42, 0x60, 0x82};
    // The result is in the byte order of a little-endian read, so it compares with the stored
    // field without a swap. The 64-bit type keeps a CRC with its top bit set apart from the -1
    // below.
    EXPECT_EQ(CalcCRC(iend, 4), int64_t(ReadLittleEndian(stored)));
    // Given an expected CRC, the function answers -1 for a match and 0 for a mismatch.
    EXPECT_EQ(CalcCRC(iend, 4, ReadLittleEndian(stored)), -1);
    EXPECT_EQ(CalcCRC(iend, 4, 1234), 0);
    ClearCRCTable(); // rebuilt on the next use
    EXPECT_EQ(CalcCRC(iend, 4, ReadLittleEndian(stored)), -1);
}

TEST(ParseFunc, AlphaChannel)
{
    struct Case {
        const char *what;
        std::vector<uint8_t> in; // B,G,R,A pixels, one row
        bool fix;
        int kind;
        std::vector<uint8_t> out;
    };
    // A colour above its alpha cannot be premultiplied, so 200 under alpha 100 is scaled: 200 *
    // 100 / 255 = 78. Alpha 0 throughout is taken as an unused channel and made opaque, but next
    // to an opaque pixel it means clear, and the colour is zeroed.
    const std::vector<Case> cases = {
        {"all alpha 0 becomes opaque", {1, 2, 3, 0, 4, 5, 6, 0}, true, NoAlpha, {1, 2, 3, 255, 4, 5, 6, 255}},
        {"all opaque", {1, 2, 3, 255, 4, 5, 6, 255}, false, NoAlpha, {1, 2, 3, 255, 4, 5, 6, 255}},
        {"straight alpha is premultiplied", {200, 200, 200, 100}, true, Translucent, {78, 78, 78, 100}},
        {"premultiplied left alone", {50, 60, 70, 100, 0, 0, 0, 0}, true, Translucent, {50, 60, 70, 100, 0, 0, 0, 0}},
        {"clear and opaque", {0, 0, 0, 0, 9, 9, 9, 255}, true, OpaqueOrClear, {0, 0, 0, 0, 9, 9, 9, 255}},
        {"colour under alpha 0 is cleared", {7, 7, 7, 0, 9, 9, 9, 255}, true, OpaqueOrClear, {0, 0, 0, 0, 9, 9, 9, 255}},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> px = c.in;
        const int w = int(px.size() / 4);
        EXPECT_EQ(ValidateAlphaChannel(px.data(), w, 1, w * 4, c.fix), c.kind) << c.what;
        EXPECT_EQ(px, c.out) << c.what;
    }
    // Hint -1 skips the scan: without fixing nothing changes, with fixing every pixel is opaque.
    std::vector<uint8_t> px = {200, 200, 200, 100, 5, 5, 5, 0};
    EXPECT_EQ(ValidateAlphaChannel(px.data(), 2, 1, 8, false, -1), NoAlpha);
    EXPECT_EQ(px, (std::vector<uint8_t>{200, 200, 200, 100, 5, 5, 5, 0}));
    EXPECT_EQ(ValidateAlphaChannel(px.data(), 2, 1, 8, true, -1), NoAlpha);
    EXPECT_EQ(px, (std::vector<uint8_t>{200, 200, 200, 255, 5, 5, 5, 255}));
}

TEST(RuntimeLibrary, LoadsByNameAndReportsFailures)
{
    EXPECT_TRUE(IsFunctionExported("libz.so.1", "uncompress"));
    EXPECT_FALSE(IsFunctionExported("libz.so.1", "no_such_function"));
    EXPECT_FALSE(IsFunctionExported("libno-such-library.so.9", "uncompress"));

    RuntimeLibrary lib;
    using Version = const char *(*)();
    auto version = lib.function<Version>("libz.so.1", "zlibVersion");
    ASSERT_NE(version, nullptr);
    EXPECT_STRNE(version(), "");
    // A name differing in letter case only reuses the loaded library.
    EXPECT_TRUE(lib.load("LIBZ.SO.1"));
    // The name keeps its first spelling, which shows that no second load took place.
    EXPECT_EQ(lib.libraryName(), "libz.so.1");

    try {
        lib.function<Version>("libno-such-library.so.9", "zlibVersion");
        // Reached if nothing was thrown; without it a missing exception would go unnoticed.
        FAIL() << "no error";
    } catch (const RuntimeLibraryError &e) {
        EXPECT_EQ(e.number(), RuntimeLibrary::ErrLoadFailed);
        EXPECT_STREQ(e.what(), "DLL failed load");
    }
    // A failed load keeps the previous library usable.
    EXPECT_EQ(lib.function<Version>("libz.so.1", "zlibVersion")(), version());
    try {
        lib.function<Version>("libz.so.1", "#5");
        FAIL() << "no error";
    } catch (const RuntimeLibraryError &e) {
        // The library itself loads here, so the error number differs from that of a failed load.
        EXPECT_EQ(e.number(), RuntimeLibrary::ErrFunctionNotFound);
        EXPECT_STREQ(e.what(), "Function not found");
        EXPECT_EQ(e.source(), "cCallFunc2.CallFunc");
    }
}
