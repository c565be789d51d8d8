#include "editor/galleries/PresetGalleries.h"

#include "imaging/LImage.h"
#include "ui/skin/SkinColours.h"
#include "ui/window/LWindow.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

void PumpGalleryMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// A top-level window standing in for the editor: it records the notifications the gallery sends.
struct GalleryNotificationLog {
    std::vector<int> codes;
    std::vector<WPARAM> values;
    std::vector<bool> withArea;
};
GalleryNotificationLog* g_galleryLog = nullptr;

LRESULT CALLBACK GalleryOwnerProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message >= WM_APP_NOTIFY_BASE && message < WM_APP_NOTIFY_BASE + 200 && g_galleryLog) {
        g_galleryLog->codes.push_back(static_cast<int>(message - WM_APP_NOTIFY_BASE));
        g_galleryLog->values.push_back(wparam);
        g_galleryLog->withArea.push_back(lparam != 0);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

HWND MakeGalleryOwner(int x, int width)
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = GalleryOwnerProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"GalleryTestOwner";
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, L"GalleryTestOwner", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, 0, width, 700,
                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

// Solid pictures of the gallery's picture size, as many as asked for.
class SolidPresets : public PresetGallerySource {
public:
    SolidPresets(int count, bool banners) : m_count(count), m_banners(banners) {}
    std::vector<PresetGalleryItem> PresetsOf(int command) const override
    {
        const PresetGalleryKind* kind = FindPresetGallery(command);
        std::vector<PresetGalleryItem> items;
        if (!kind)
            return items;
        m_pictures.clear();
        for (int i = 0; i < m_count; ++i) {
            auto picture = std::make_unique<LImage>();
            picture->Create(0, 200, 120);
            picture->Fill(0xFF3060C0);
            PresetGalleryItem item;
            item.picture = picture.get();
            if (m_banners) {
                item.bannerName = i == 0 ? L"Leaderboard" : L"Banner";
                item.bannerWidth = 728;
                item.bannerHeight = 90;
            }
            items.push_back(item);
            m_pictures.push_back(std::move(picture));
        }
        return items;
    }

private:
    int m_count;
    bool m_banners;
    mutable std::vector<std::unique_ptr<LImage>> m_pictures;
};

class GalleryTest : public ::testing::Test {
protected:
    void SetUp() override { g_galleryLog = &log; }
    void TearDown() override
    {
        gallery.reset();
        if (owner)
            DestroyWindow(owner);
        PumpGalleryMessages();
        g_galleryLog = nullptr;
    }
    HWND ItemList() const { return gallery ? GetDlgItem(gallery->Handle(), kGalleryListId) : nullptr; }
    std::wstring ItemText(int row) const
    {
        wchar_t text[300] = L"";
        LVITEMW item = {};
        item.iSubItem = 0;
        item.pszText = text;
        item.cchTextMax = 300;
        SendMessageW(ItemList(), LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
        return text;
    }

    GalleryNotificationLog log;
    HWND owner = nullptr;
    std::unique_ptr<GalleryListView> gallery;
};

} // namespace

TEST_F(GalleryTest, OpensOnlyForTheGallerysExactNumberOfPresets)
{
    owner = MakeGalleryOwner(0, 1200);
    const struct {
        int command, count;
    } cases[] = {{2171, 27}, {2172, 8}, {2173, 20}, {2242, 20}, {2177, 25}, {2232, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        gallery = OpenPresetGallery(owner, c.command, POINT{10, 40}, SolidPresets(c.count, c.command == 2177));
        ASSERT_NE(gallery, nullptr);
        EXPECT_EQ(SendMessageW(ItemList(), LVM_GETITEMCOUNT, 0, 0), c.count);
        EXPECT_TRUE(IsWindowVisible(gallery->Handle()));
        // Only the outline shapes, white on transparent, sit on the dark skin's background.
        EXPECT_EQ(static_cast<COLORREF>(SendMessageW(ItemList(), LVM_GETBKCOLOR, 0, 0)) == GetSkinDarkColour(),
                  c.command == 2242);
        // The list shows the gallery's columns: the first row holds that many items.
        POINT first = {}, last = {}, next = {};
        SendMessageW(ItemList(), LVM_GETITEMPOSITION, 0, reinterpret_cast<LPARAM>(&first));
        SendMessageW(ItemList(), LVM_GETITEMPOSITION, gallery->Columns() - 1, reinterpret_cast<LPARAM>(&last));
        SendMessageW(ItemList(), LVM_GETITEMPOSITION, gallery->Columns(), reinterpret_cast<LPARAM>(&next));
        EXPECT_EQ(last.y, first.y);
        EXPECT_GT(next.y, first.y);
        gallery.reset();
        EXPECT_EQ(OpenPresetGallery(owner, c.command, POINT{10, 40}, SolidPresets(c.count - 1, false)), nullptr);
        EXPECT_EQ(OpenPresetGallery(owner, c.command, POINT{10, 40}, SolidPresets(c.count + 1, false)), nullptr);
    }
    EXPECT_EQ(OpenPresetGallery(owner, 2174, POINT{10, 40}, SolidPresets(27, false)), nullptr);
    EXPECT_EQ(OpenPresetGallery(owner, 2171, POINT{10, 40}, EmptyPresetGallerySource()), nullptr);
}

namespace {

// Banner pictures as the presets build them: 30 character widths wide, more than the gallery's cell.
// Red stripes two pixels wide stand at the left and right edges of a blue picture.
class WideBannerPresets : public PresetGallerySource {
public:
    explicit WideBannerPresets(HWND owner)
            : m_width(CharWidthsToPixels(owner, 30.0f)), m_height(CharHeightsToPixels(owner, 6.0f))
    {}
    std::vector<PresetGalleryItem> PresetsOf(int) const override
    {
        m_picture.Create(0, m_width, m_height);
        for (int y = 0; y < m_height; ++y) {
            auto* row =
                    reinterpret_cast<uint32_t*>(m_picture.GetPixels() + static_cast<size_t>(y) * m_picture.rowStride0);
            for (int x = 0; x < m_width; ++x)
                row[x] = x < 2 || x >= m_width - 2 ? 0xFFFF0000u : 0xFF0000FFu;
        }
        PresetGalleryItem item;
        item.picture = &m_picture;
        item.bannerName = L"Banner";
        item.bannerWidth = 728;
        item.bannerHeight = 90;
        return std::vector<PresetGalleryItem>(25, item);
    }

private:
    int m_width, m_height;
    mutable LImage m_picture;
};

} // namespace

TEST_F(GalleryTest, APictureWiderThanTheCellIsShrunkWholeNotCut)
{
    owner = MakeGalleryOwner(0, 1200);
    gallery = OpenPresetGallery(owner, 2177, POINT{10, 40}, WideBannerPresets(owner));
    ASSERT_NE(gallery, nullptr);
    auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(ItemList(), LVM_GETIMAGELIST, LVSIL_NORMAL, 0));
    IMAGEINFO info = {};
    ASSERT_TRUE(ImageList_GetImageInfo(images, 0, &info));
    const int width = info.rcImage.right - info.rcImage.left, height = info.rcImage.bottom - info.rcImage.top;
    ASSERT_EQ(width, CharWidthsToPixels(owner, 28.0f));
    BITMAP strip = {};
    GetObjectW(info.hbmImage, sizeof(strip), &strip);
    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    format.bmiHeader.biWidth = strip.bmWidth;
    format.bmiHeader.biHeight = -strip.bmHeight;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    std::vector<uint32_t> pixels(static_cast<size_t>(strip.bmWidth) * strip.bmHeight);
    HDC screen = GetDC(nullptr);
    ASSERT_EQ(GetDIBits(screen, info.hbmImage, 0, strip.bmHeight, pixels.data(), &format, DIB_RGB_COLORS),
              strip.bmHeight);
    ReleaseDC(nullptr, screen);
    // Both red edges are in the cell, at its left and right ends, on the middle row.
    const uint32_t* middle = pixels.data() + static_cast<size_t>(info.rcImage.top + height / 2) * strip.bmWidth;
    for (int x : {info.rcImage.left, info.rcImage.right - 1}) {
        SCOPED_TRACE(x);
        EXPECT_GT((middle[x] >> 16) & 0xFF, 200u);
        EXPECT_LT(middle[x] & 0xFF, 50u);
    }
}

TEST_F(GalleryTest, ItemsCarryTheirIdsLabelsAndTooltips)
{
    owner = MakeGalleryOwner(0, 1200);
    gallery = OpenPresetGallery(owner, 2177, POINT{10, 40}, SolidPresets(25, true));
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(ItemText(0), L"Leaderboard\n728 x 90 px");
    EXPECT_EQ(gallery->GetListItemData(kGalleryListId, 24), 3325);
    EXPECT_STREQ(gallery->TooltipText(3301), L"Convert project to this size");
    EXPECT_STREQ(gallery->TooltipText(9999), L"No tooltip set");

    // The list asks for an item's tip when the pointer reaches it.
    wchar_t text[80] = L"";
    NMLVGETINFOTIPW tip = {};
    tip.hdr.hwndFrom = ItemList();
    tip.hdr.idFrom = kGalleryListId;
    tip.hdr.code = LVN_GETINFOTIPW;
    tip.pszText = text;
    tip.cchTextMax = 80;
    tip.iItem = 3;
    SendMessageW(gallery->Handle(), WM_NOTIFY, kGalleryListId, reinterpret_cast<LPARAM>(&tip));
    EXPECT_STREQ(text, L"Convert project to this size");
}

TEST_F(GalleryTest, NearTheOwnersRightEdgeItShowsFewerColumnsAndMovesLeft)
{
    owner = MakeGalleryOwner(0, 900);
    RECT ownerRect = {};
    GetWindowRect(owner, &ownerRect);
    // Far from the edge: all four columns of the shape gallery.
    gallery = OpenPresetGallery(owner, 2173, POINT{ownerRect.left + 10, 40}, SolidPresets(20, false));
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->Columns(), 4);
    const int fourWide = gallery->PopupWidth();
    gallery.reset();

    // Room for three: three columns at the point.
    const int threeWide = fourWide - (fourWide - GetSystemMetrics(SM_CXVSCROLL)) / 4;
    POINT point = {ownerRect.right - 10 - threeWide - 2, 40};
    gallery = OpenPresetGallery(owner, 2173, point, SolidPresets(20, false));
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->Columns(), 3);
    EXPECT_EQ(gallery->Position().x, point.x);
    gallery.reset();

    // At the very edge: never below the minimum, moved left to end 10 pixels inside the owner.
    point = {ownerRect.right - 20, 40};
    gallery = OpenPresetGallery(owner, 2173, point, SolidPresets(20, false));
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->Columns(), 3);
    EXPECT_EQ(gallery->Position().x + gallery->PopupWidth(), ownerRect.right - 10);
    RECT popup = {};
    GetWindowRect(gallery->Handle(), &popup);
    EXPECT_EQ(popup.left, gallery->Position().x);
}

TEST_F(GalleryTest, AClickOnAnItemSendsItsIdAndClosesThePopup)
{
    owner = MakeGalleryOwner(0, 1200);
    gallery = OpenPresetGallery(owner, 2172, POINT{10, 40}, SolidPresets(8, false));
    ASSERT_NE(gallery, nullptr);
    ASSERT_FALSE(log.codes.empty());
    EXPECT_EQ(log.codes.back(), kNotifyGalleryArea); // opening tells the owner the popup's area
    EXPECT_TRUE(log.withArea.back());
    log = {};

    HWND list = ItemList();
    RECT item = {};
    item.left = LVIR_BOUNDS;
    ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item)));
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(list, WM_LBUTTONUP, 0, at);
    for (int i = 0; i < 50 && IsWindow(gallery->Handle()); ++i) {
        PumpGalleryMessages();
        Sleep(10);
    }
    EXPECT_FALSE(IsWindow(gallery->Handle()));
    ASSERT_EQ(log.codes.size(), 2u);
    EXPECT_EQ(log.codes[0], kNotifyGalleryArea); // closing frees the area
    EXPECT_FALSE(log.withArea[0]);
    EXPECT_EQ(log.codes[1], kNotifyGalleryChosen);
    EXPECT_EQ(log.values[1], 3103u);
}

namespace {

// Ten pictures red in their top 28 rows and blue below.
class TwoBandPresets : public PresetGallerySource {
public:
    std::vector<PresetGalleryItem> PresetsOf(int) const override
    {
        m_picture.Create(0, 280, 112);
        for (int y = 0; y < 112; ++y) {
            auto* row =
                    reinterpret_cast<uint32_t*>(m_picture.GetPixels() + static_cast<size_t>(y) * m_picture.rowStride0);
            std::fill(row, row + 280, y < 28 ? 0xFFFF0000u : 0xFF0000FFu);
        }
        return std::vector<PresetGalleryItem>(10, PresetGalleryItem{&m_picture, nullptr, 0, 0});
    }

private:
    mutable LImage m_picture;
};

} // namespace

TEST_F(GalleryTest, PicturesKeepTheirTopRowAtTheTop)
{
    owner = MakeGalleryOwner(0, 1200);
    gallery = OpenPresetGallery(owner, 2232, POINT{10, 40}, TwoBandPresets());
    ASSERT_NE(gallery, nullptr);
    auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(ItemList(), LVM_GETIMAGELIST, LVSIL_NORMAL, 0));
    IMAGEINFO info = {};
    ASSERT_TRUE(ImageList_GetImageInfo(images, 0, &info));
    const int width = info.rcImage.right - info.rcImage.left, height = info.rcImage.bottom - info.rcImage.top;
    ASSERT_GT(height, 30);
    BITMAPINFO header = {};
    header.bmiHeader.biSize = sizeof(header.bmiHeader);
    header.bmiHeader.biWidth = width;
    header.bmiHeader.biHeight = -height; // top-down rows
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    HDC screen = GetDC(nullptr);
    ASSERT_EQ(GetDIBits(screen, info.hbmImage, 0, height, pixels.data(), &header, DIB_RGB_COLORS), height);
    ReleaseDC(nullptr, screen);
    // Down the middle column, the picture's first row in the cell is red and its last blue.
    std::vector<uint32_t> column;
    for (int y = 0; y < height; ++y)
        if (const uint32_t pixel = pixels[static_cast<size_t>(y) * width + width / 2]; pixel >> 24)
            column.push_back(pixel & 0xFFFFFF);
    ASSERT_GT(column.size(), 4u);
    EXPECT_EQ(column.front(), 0xFF0000u); // top: red
    EXPECT_EQ(column.back(), 0x0000FFu);  // low down: blue
}
