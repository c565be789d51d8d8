// The size a picture's header declares, read from its first bytes before anything is decoded.
#include "codecs/DeclaredImageSize.h"

#include <gtest/gtest.h>

#include <string>

TEST(DeclaredImageSize, HeadersOfEachFormat)
{
    const struct {
        const char* name;
        std::string bytes;
        bool known;
        uint32_t width, height;
    } cases[] = {
            // Signature, IHDR length and type, width, height.
            {"png", std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\x4E\x20\0\0\x03\xE8", 24), true, 20000, 1000},
            {"png without IHDR first", std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DtEXt\0\0\x4E\x20\0\0\x03\xE8", 24),
             false, 0, 0},
            // "GIF89a", then the logical screen's width and height, little-endian.
            {"gif", std::string("GIF89a\x40\x01\xF0\0", 10), true, 320, 240},
            // File header, then a 40-byte info header whose negative height marks top-down rows.
            {"bmp top-down", std::string("BM\0\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x60\xEA\0\0\xF0\xFF\xFF\xFF", 26),
             true, 60000, 16},
            {"bmp core header",
             std::string("BM\0\0\0\0\0\0\0\0\x1A\0\0\0\x0C\0\0\0\x20\0\x10\0", 22) + std::string(4, '\0'), true, 32,
             16},
            // SOI, an APP0 segment of 4 bytes, then SOF0: length, precision, height, width.
            {"jpeg", std::string("\xFF\xD8\xFF\xE0\0\x04\0\0\xFF\xC0\0\x11\x08\x02\x58\x03\x20", 17), true, 800, 600},
            {"jpeg cut before its frame", std::string("\xFF\xD8\xFF\xE0\0\x10\0\0", 8), false, 0, 0},
            {"jpeg with data before a frame", std::string("\xFF\xD8\xFF\xDA\0\x04\0\0", 8), false, 0, 0},
            {"zero width", std::string("GIF87a\0\0\xF0\0", 10), false, 0, 0},
            {"other", std::string("II*\0\x08\0\0\0", 8), false, 0, 0},
    };
    for (const auto& c : cases) {
        uint32_t width = 7, height = 7;
        EXPECT_EQ(c.known, DeclaredImageSizeOf(reinterpret_cast<const uint8_t*>(c.bytes.data()),
                                               static_cast<uint32_t>(c.bytes.size()), width, height))
                << c.name;
        EXPECT_EQ(c.width, width) << c.name;
        EXPECT_EQ(c.height, height) << c.name;
    }
    uint32_t width = 7, height = 7;
    EXPECT_FALSE(ReadDeclaredImageSize(L"Z:\\nowhere\\absent.png", width, height));
    EXPECT_EQ(0u, width);
}
