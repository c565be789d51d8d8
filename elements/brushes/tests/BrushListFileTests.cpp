#include "elements/brushes/BrushListFile.h"

#include "imaging/LImage.h"
#include "imaging/brush/CustomBrushStyle.h"

#include "testsupport/GdiplusSession.h"
#include "testsupport/TempFilePath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const bool kGdiplusBrushList = RegisterGdiplusSession();

CustomBrushStyle* MakeList(const std::vector<float>& sizes)
{
    CustomBrushStyle* head = nullptr;
    CustomBrushStyle** tail = &head;
    for (float size : sizes) {
        auto* style = new CustomBrushStyle;
        LImage picture;
        picture.Create(0, static_cast<int32_t>(size), 2);
        picture.Fill(0xFF000000u);
        style->SetStampImage(picture);
        style->SetSize(size);
        *tail = style;
        tail = &style->next;
    }
    return head;
}

std::vector<float> Sizes(const CustomBrushStyle* list)
{
    std::vector<float> sizes;
    for (; list; list = list->next)
        sizes.push_back(list->size);
    return sizes;
}

} // namespace

// Brushes come back in file order; one whose stamp does not decode is left out.
TEST(BrushListFile, ReadsBrushesInOrderLeavingOutABadOne)
{
    TempFilePath file;
    CustomBrushStyle* list = MakeList({10, 20, 30, 40});
    ASSERT_EQ(0, WriteBrushListFile(file.c_str(), nullptr, list));
    FreeBrushStampList(list);

    std::string bytes = file.Read();
    const size_t first = bytes.find("\x89PNG");
    const size_t second = bytes.find("\x89PNG", first + 1);
    ASSERT_NE(std::string::npos, second);
    bytes.replace(second, 4, "JUNK");
    file.Write(bytes);

    CustomBrushStyle* read = nullptr;
    ASSERT_TRUE(ReadBrushListFile(file.c_str(), read));
    EXPECT_EQ((std::vector<float>{10, 30, 40}), Sizes(read));
    LImage thumbnail;
    ASSERT_TRUE(MakeBrushThumbnail(*read->next, thumbnail)); // 30 x 2 stamp in a white 30 x 30 square
    EXPECT_EQ(30, thumbnail.format.width);
    EXPECT_EQ(30, thumbnail.format.height);
    const auto pixel = [&](int x, int y) {
        return *reinterpret_cast<uint32_t*>(thumbnail.GetPixels() + static_cast<size_t>(y) * thumbnail.rowStride0 +
                                            4 * x);
    };
    EXPECT_EQ(0xFFFFFFFFu, pixel(0, 0));
    EXPECT_NE(0xFFFFFFFFu, pixel(15, 14));
    FreeBrushStampList(read);

    // Not a brush list: nothing is read.
    file.Write("not a chunk stream");
    CustomBrushStyle* none = nullptr;
    EXPECT_FALSE(ReadBrushListFile(file.c_str(), none));
    EXPECT_EQ(nullptr, none);
}

// Every cut of a list file reads as no list at all: nothing half-read, no fault.
TEST(BrushListFile, ACutShortFileReadsAsNoList)
{
    TempFilePath file;
    CustomBrushStyle* list = MakeList({10, 20});
    ASSERT_EQ(0, WriteBrushListFile(file.c_str(), nullptr, list));
    FreeBrushStampList(list);
    const std::string bytes = file.Read();
    for (size_t length = 0; length < bytes.size(); ++length) {
        file.Write(bytes.substr(0, length));
        CustomBrushStyle* read = nullptr;
        EXPECT_FALSE(ReadBrushListFile(file.c_str(), read)) << length;
        EXPECT_EQ(nullptr, read) << length;
        FreeBrushStampList(read);
    }
    file.Write(bytes);
    CustomBrushStyle* whole = nullptr;
    ASSERT_TRUE(ReadBrushListFile(file.c_str(), whole));
    EXPECT_EQ((std::vector<float>{10, 20}), Sizes(whole));
    FreeBrushStampList(whole);
}

TEST(BrushListFile, AFailedSaveReportsTwo)
{
    CustomBrushStyle* list = MakeList({10});
    EXPECT_EQ(2, WriteBrushListFile(L"Z:\\no\\such\\folder\\brush.qvb", nullptr, list));
    FreeBrushStampList(list);
}
