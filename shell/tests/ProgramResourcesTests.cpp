// The program's resources as the frame and the editor load them: command-bar pictures at the bar's icon
// height, the pictures, cursors and icons that other parts find by number, and the splash picture.
#include "shell/tests/ShellFrameFixture.h"

#include "testsupport/GdiplusSession.h"
#include "ui/bars/LTabbedToolBar.h"
#include "graphics/LResourceBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

using shelltest::FrameTest;

namespace {

const bool kGdiplus = RegisterGdiplusSession();

struct BitmapFacts {
    bool loaded = false;
    int width = 0;
    int height = 0;
    int visiblePixels = 0; // alpha above 0
};

BitmapFacts FactsOf(HBITMAP bitmap)
{
    BitmapFacts facts;
    BITMAP header;
    if (!bitmap || GetObjectW(bitmap, sizeof(header), &header) != sizeof(header))
        return facts;
    facts.loaded = true;
    facts.width = header.bmWidth;
    facts.height = header.bmHeight;
    if (header.bmBitsPixel != 32 || !header.bmBits)
        return facts;
    const auto* pixels = static_cast<const uint8_t*>(header.bmBits);
    for (int i = 0; i < header.bmWidth * header.bmHeight; ++i)
        facts.visiblePixels += pixels[4 * i + 3] != 0;
    return facts;
}

// The sizes of the images in an icon or cursor group of the program.
std::vector<int> GroupSizes(int id, const wchar_t* type)
{
    std::vector<int> sizes;
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), type);
    const auto* group = found ? static_cast<const uint8_t*>(LockResource(LoadResource(module, found))) : nullptr;
    if (!group)
        return sizes;
    const int count = group[4] | group[5] << 8;
    for (int i = 0; i < count; ++i) // 14-byte entries after the 6-byte header; width first (0 means 256)
        sizes.push_back(group[6 + 14 * i] ? group[6 + 14 * i] : 256);
    return sizes;
}

} // namespace

TEST_F(FrameTest, EveryCommandBarPictureLoadsAtTheBarsIconHeightAsPngAndAsBitmap)
{
    ASSERT_TRUE(kGdiplus);
    LTabbedToolBar* bar = editor.ToolBar();
    ASSERT_NE(bar, nullptr);
    const int height = bar->IconHeight();
    ASSERT_GT(height, 0);
    std::set<int> pictures;
    for (const ToolBarTabDecl* tab = LTabbedToolBar::DeclaredTabs(); tab->label; ++tab)
        for (int i = 0; i < tab->count; ++i)
            if (tab->items[i].icon)
                pictures.insert(tab->items[i].icon < 0 ? -tab->items[i].icon : tab->items[i].icon);
    // The rows as built, with what the editor added to them.
    for (int t = 0; t < bar->TabCount(); ++t)
        for (const ToolBarItem& item : bar->Tab(t).items)
            if (item.icon)
                pictures.insert(item.icon < 0 ? -item.icon : item.icon);
    ASSERT_GE(pictures.size(), 50u);
    for (int number : pictures) {
        SCOPED_TRACE(number);
        LCachedBitmap png; // the PNG (raw-data) resource comes first
        ASSERT_TRUE(png.LoadById(number));
        const BitmapFacts first = FactsOf(png.bitmap);
        EXPECT_EQ(first.height, height);
        EXPECT_EQ(first.width, height);
        EXPECT_GT(first.visiblePixels, height); // more than a dot
        EXPECT_NE(png.greyed, nullptr);
        LAlphaBitmap bitmap; // the bitmap resource of the same number
        ASSERT_TRUE(bitmap.LoadResourceImage(MAKEINTRESOURCEW(number)));
        const BitmapFacts second = FactsOf(bitmap.bitmap);
        EXPECT_EQ(second.height, height);
        EXPECT_EQ(second.visiblePixels, first.visiblePixels);
    }
}

TEST(ProgramResources, PicturesFoundByNumberHaveTheirSizes)
{
    ASSERT_TRUE(kGdiplus);
    const struct {
        int number;
        int width, height;
    } cases[] = {
            {357, 24, 24},  {358, 24, 24},  {359, 160, 160}, {2204, 16, 16}, {2179, 20, 20},
            {2180, 20, 20}, {2181, 20, 20}, {2176, 32, 32},  {2182, 32, 32}, {2346, 32, 32},
            {362, 2, 20},   {412, 8, 32},   {414, 16, 16},   {2339, 16, 16}, {2341, 16, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        LCachedBitmap picture;
        ASSERT_TRUE(picture.LoadById(c.number));
        const BitmapFacts facts = FactsOf(picture.bitmap);
        EXPECT_EQ(facts.width, c.width);
        EXPECT_EQ(facts.height, c.height);
        EXPECT_GT(facts.visiblePixels, 0);
    }
}

TEST(ProgramResources, CursorsLoadWithTheirHotSpots)
{
    const struct {
        int number;
        DWORD x, y;
    } cases[] = {{433, 7, 5}, {434, 7, 5}, {2183, 5, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        HCURSOR cursor = LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(c.number));
        ASSERT_NE(cursor, nullptr);
        ICONINFO info = {};
        ASSERT_TRUE(GetIconInfo(cursor, &info));
        EXPECT_FALSE(info.fIcon);
        EXPECT_EQ(info.xHotspot, c.x);
        EXPECT_EQ(info.yHotspot, c.y);
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
        if (info.hbmMask)
            DeleteObject(info.hbmMask);
        DestroyCursor(cursor);
    }
}

TEST(ProgramResources, ProgramAndDocumentIconsHoldSmallAndLargeImages)
{
    for (int id : {1, 2}) {
        SCOPED_TRACE(id);
        const std::vector<int> sizes = GroupSizes(id, MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
        for (int side : {16, 32}) {
            EXPECT_NE(std::find(sizes.begin(), sizes.end(), side), sizes.end()) << side;
            HICON icon = static_cast<HICON>(
                    LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, side, side, 0));
            ASSERT_NE(icon, nullptr);
            ICONINFO info = {};
            ASSERT_TRUE(GetIconInfo(icon, &info));
            const BitmapFacts facts = FactsOf(info.hbmColor);
            EXPECT_EQ(facts.width, side);
            EXPECT_EQ(facts.height, side);
            DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
            DestroyIcon(icon);
        }
    }
}

TEST(ProgramResources, SplashPictureLoadsByNumberAndByName)
{
    const wchar_t* const names[] = {MAKEINTRESOURCEW(338), L"SPLASH"};
    for (const wchar_t* name : names) {
        LOlePicture picture;
        ASSERT_TRUE(picture.LoadFromResource(name));
        const BitmapFacts facts = FactsOf(picture.bitmap);
        EXPECT_EQ(facts.width, 460);
        EXPECT_EQ(facts.height, 260);
    }
}

TEST(ProgramResources, BuiltInArtIsAnSvgDocument)
{
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(339), MAKEINTRESOURCEW(10)); // RT_RCDATA
    ASSERT_NE(found, nullptr);
    const auto* text = static_cast<const char*>(LockResource(LoadResource(module, found)));
    const std::string start(text, std::min<size_t>(SizeofResource(module, found), 5));
    EXPECT_EQ(start, "<svg ");
}
