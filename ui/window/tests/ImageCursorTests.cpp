#include "ui/window/LImageCursor.h"

#include "imaging/LImage.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// An image of the format whose top half is one colour and bottom half another (B,G,R,A words).
void MakeTwoTone(LImage& image, int32_t format, int width, int height, uint32_t top, uint32_t bottom)
{
    image.Create(format, width, height);
    ASSERT_TRUE(image.IsValid());
    uint8_t* pixels = image.GetPixels();
    const int bytes = format == 0 ? 4 : 3;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = pixels + static_cast<size_t>(y) * image.rowStride0;
        for (int x = 0; x < width; ++x)
            std::memcpy(row + x * bytes, y < height / 2 ? &top : &bottom, bytes);
    }
}

} // namespace

TEST(ImageDrawing, CursorsFromImages)
{
    LImage image;
    MakeTwoTone(image, 0, 16, 16, 0xFF000000, 0x00000000);
    HCURSOR before = GetCursor();
    {
        LImageCursor cursor(image, 3, 4);
        ASSERT_NE(cursor.created, nullptr);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(cursor.created, &info));
        EXPECT_FALSE(info.fIcon);
        EXPECT_EQ(info.xHotspot, 3u);
        EXPECT_EQ(info.yHotspot, 4u);
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
        if (info.hbmMask)
            DeleteObject(info.hbmMask);
    }
    EXPECT_EQ(GetCursor(), before);
    LTempCursor none;
    LImage empty;
    EXPECT_FALSE(none.CreateCursorFromImage(empty, 0, 0));
}
