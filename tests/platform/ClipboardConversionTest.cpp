// The clipboard's exchange formats: text between CP932 with CR LF and UTF-8 with LF, pictures
// between packed DIBs and PNG or BMP files, everything from outside checked before use.
#include "platform/controls/ClipboardConversion.h"

#include "platform/win32/GlobalMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using pn::controls::ClipboardConversion;

std::string Utf8(const char8_t* text) { return std::string(reinterpret_cast<const char*>(text)); }

struct TextCase {
    const char* cp932;  // as CF_TEXT holds it, without the NUL
    const char8_t* utf8;
};

TEST(ClipboardTextTest, TextGoesBothWaysWithTheLineEndsOfEachSide)
{
    const TextCase cases[] = {
        {"abc", u8"abc"},
        {"one\r\ntwo\r\n", u8"one\ntwo\n"},
        {"日本語の文章", u8"日本語の文章"},
        {"ｶﾀｶﾅ and ①", u8"ｶﾀｶﾅ and ①"},
        {"表\\示", u8"表\\示"},  // a trail byte 0x5C is no backslash
        {"", u8""},
    };
    for (const TextCase& c : cases) {
        size_t replaced = 99;
        EXPECT_EQ(Utf8(c.utf8), ClipboardConversion::TextToUtf8(c.cp932, &replaced)) << c.cp932;
        EXPECT_EQ(0u, replaced);
        std::string back = ClipboardConversion::Utf8ToText(Utf8(c.utf8), &replaced);
        EXPECT_EQ(std::string(c.cp932) + '\0', back) << c.cp932;
        EXPECT_EQ(0u, replaced);
    }
}

TEST(ClipboardTextTest, WhatCp932CannotHoldBecomesAQuestionMarkAndIsCounted)
{
    struct Case {
        std::string utf8;
        const char* cp932;
        size_t replaced;
    } cases[] = {
        {Utf8(u8"a😀b한c"), "a?b?c", 2},            // outside CP932
        {"x\xFFy\xC3", "x?y?", 2},                   // not UTF-8 at all, and cut short
        {"\xE0\x80\x80z\xED\xA0\x80", "?" "??z???", 6},  // overlong and surrogate forms
        {Utf8(u8"\uFEFFline\r\nend\n"), "line\r\nend\r\n", 0},  // BOM dropped, CR LF kept
        {std::string("stop\0here", 9), "stop", 0},
    };
    for (const Case& c : cases) {
        size_t replaced = 99;
        EXPECT_EQ(std::string(c.cp932) + '\0', ClipboardConversion::Utf8ToText(c.utf8, &replaced)) << c.cp932;
        EXPECT_EQ(c.replaced, replaced) << c.cp932;
    }
    // Bytes that are no CP932 character on the way out, and a lone lead byte at the end.
    size_t replaced = 0;
    EXPECT_EQ("a??", ClipboardConversion::TextToUtf8("a\xFD\x81", &replaced));
    EXPECT_EQ(2u, replaced);
}

// ---------------------------------------------------------------- pictures

std::string Le32(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string Le16(uint16_t v) { return std::string{char(v), char(v >> 8)}; }

std::string InfoHeader(int width, int height, int bitCount, uint32_t colours, uint32_t xPerMetre = 3780)
{
    return Le32(40) + Le32(uint32_t(width)) + Le32(uint32_t(height)) + Le16(1) + Le16(uint16_t(bitCount)) + Le32(0) +
           Le32(0) + Le32(xPerMetre) + Le32(xPerMetre) + Le32(colours) + Le32(0);
}

// 2 x 2, 24 bits, bottom-up: bottom row blue, white; top row red, green.
std::string TrueColourDib()
{
    std::string bits;
    bits += std::string("\xFF\x00\x00\xFF\xFF\xFF", 6) + std::string(2, '\0');
    bits += std::string("\x00\x00\xFF\x00\xFF\x00", 6) + std::string(2, '\0');
    return InfoHeader(2, 2, 24, 0) + bits;
}

// 3 x 1, 8 bits with a two-colour table.
std::string PaletteDib()
{
    return InfoHeader(3, 1, 8, 2) + Le32(0x000000) + Le32(0x00FF8040) + std::string("\x01\x00\x01\x00", 4);
}

TEST(ClipboardPictureTest, ADibGoesToPngAndBmpAndComesBackTheSame)
{
    for (const std::string& dib : {TrueColourDib(), PaletteDib()}) {
        std::string canonical, bmp, fromBmp, png, fromPng;
        ASSERT_TRUE(ClipboardConversion::CheckDib(dib, canonical));
        ASSERT_TRUE(ClipboardConversion::DibToBmp(dib, bmp));
        EXPECT_EQ("BM", bmp.substr(0, 2));
        ASSERT_TRUE(ClipboardConversion::BmpToDib(bmp, fromBmp));
        EXPECT_EQ(canonical, fromBmp);

        ASSERT_TRUE(ClipboardConversion::DibToPng(dib, png));
        ASSERT_TRUE(ClipboardConversion::PngToDib(png, fromPng));
        // A PNG comes back as 24 bits: compare the pixels through a second trip.
        std::string png2;
        ASSERT_TRUE(ClipboardConversion::DibToPng(fromPng, png2));
        EXPECT_EQ(png, png2);
    }
    std::string dib;
    std::string png;
    ASSERT_TRUE(ClipboardConversion::DibToPng(TrueColourDib(), png));
    ASSERT_TRUE(ClipboardConversion::PngToDib(png, dib));
    // Top row first in the PNG, bottom row first in the DIB: blue, white at the start of the bits.
    EXPECT_EQ(std::string("\xFF\x00\x00\xFF\xFF\xFF", 6), dib.substr(40, 6));
}

TEST(ClipboardPictureTest, CoreHeadersAndGapsBeforeTheBitsBecomeTheCanonicalForm)
{
    std::string core = Le32(12) + Le16(3) + Le16(1) + Le16(1) + Le16(8);
    for (int i = 0; i < 256; ++i) core += std::string{char(i), char(i), char(i)};
    core += std::string("\x05\x06\x07\x00", 4);
    std::string canonical;
    ASSERT_TRUE(ClipboardConversion::CheckDib(core, canonical));
    EXPECT_EQ(40 + 256 * 4 + 4u, canonical.size());
    EXPECT_EQ(std::string("\x05\x06\x07", 3), canonical.substr(40 + 1024, 3));

    // A BMP whose bits stand 6 bytes after the table.
    std::string dib = PaletteDib();
    std::string bmp = "BM" + Le32(uint32_t(14 + dib.size() + 6)) + Le32(0) + Le32(14 + 48 + 6) + dib.substr(0, 48) +
                      std::string(6, 'x') + dib.substr(48);
    std::string fromBmp;
    ASSERT_TRUE(ClipboardConversion::BmpToDib(bmp, fromBmp));
    EXPECT_EQ(dib.substr(48), fromBmp.substr(fromBmp.size() - 4));
}

TEST(ClipboardPictureTest, DamagedPicturesFromOutsideAreRefused)
{
    std::string canonical;
    // Every cut of a sound DIB, BMP and PNG is refused, never read past.
    std::string dib = PaletteDib(), bmp, png;
    ASSERT_TRUE(ClipboardConversion::DibToBmp(dib, bmp));
    ASSERT_TRUE(ClipboardConversion::DibToPng(TrueColourDib(), png));
    for (size_t n = 0; n < dib.size(); ++n) EXPECT_FALSE(ClipboardConversion::CheckDib(dib.substr(0, n), canonical)) << n;
    for (size_t n = 0; n < bmp.size(); ++n) EXPECT_FALSE(ClipboardConversion::BmpToDib(bmp.substr(0, n), canonical)) << n;
    for (size_t n = 0; n < png.size(); n += 3) EXPECT_FALSE(ClipboardConversion::PngToDib(png.substr(0, n), canonical)) << n;

    const std::string bad[] = {
        InfoHeader(2, 2, 8, 300) + std::string(2000, '\0'),        // more colours than 8 bits hold
        InfoHeader(0x10000, 0x10000, 24, 0) + std::string(64, '\0'),  // far too many pixels
        InfoHeader(2, 2, 7, 0) + std::string(64, '\0'),            // no such bit count
        Le32(2000) + std::string(60, '\0'),                        // header larger than the data
    };
    for (const std::string& b : bad) EXPECT_FALSE(ClipboardConversion::CheckDib(b, canonical));
    EXPECT_FALSE(ClipboardConversion::BmpToDib("BM" + Le32(100) + Le32(0) + Le32(5000) + dib, canonical));

    // A PNG whose header claims a picture too large to decode is refused before decoding.
    std::string huge = png;
    huge.replace(16, 8, std::string("\x00\x01\x00\x00\x00\x01\x00\x00", 8));
    EXPECT_FALSE(ClipboardConversion::PngToDib(huge, canonical));
    std::string flipped = png;
    flipped[40] = char(flipped[40] ^ 0x55);  // the image data damaged
    EXPECT_FALSE(ClipboardConversion::PngToDib(flipped, canonical));
}

TEST(ClipboardPrivateBytesTest, GlobalBlocksHoldExactlyTheBytes)
{
    std::string bytes("ps\0\x01\x02", 5);
    HGLOBAL handle = ClipboardConversion::ToGlobal(bytes);
    ASSERT_NE(nullptr, handle);
    EXPECT_EQ(bytes.size(), GlobalSize(handle));
    EXPECT_EQ(bytes, ClipboardConversion::FromGlobal(handle));
    GlobalFree(handle);
}

}  // namespace
