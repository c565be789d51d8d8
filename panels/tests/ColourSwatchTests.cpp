#include "panels/ColourSwatch.h"

#include "foundation/system/SystemInfo.h"
#include "testsupport/DialogFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr int kPlainButton = 118;
constexpr int kDrawnButton = 119;

// A dialog with a plain push button and an owner-drawn one for the swatch entries.
struct SwatchWindow {
    uitest::RecordingDialog object;
    uitest::DialogTemplate t{8, L"Swatches"};
    HWND handle = nullptr;

    SwatchWindow()
    {
        t.Add({kPlainButton, L"Button", BS_PUSHBUTTON, L"", 7, 7, 60, 30});
        t.Add({kDrawnButton, L"Button", BS_OWNERDRAW, L"", 80, 7, 60, 30});
        handle = uitest::CreateDemo(object, t);
        uitest::Pump();
    }
    ~SwatchWindow()
    {
        if (IsWindow(handle))
            DestroyWindow(handle);
        uitest::Pump();
    }
};

// The picker the tests install: records what it was asked and answers as told.
struct FakePicker {
    static inline int calls = 0;
    static inline LWindow* owner = nullptr;
    static inline LColor offered = {};
    static inline bool withOpacity = false;
    static inline bool accept = true;
    static inline LColor answer = {};

    static bool Run(LWindow* window, LColor& colour, bool opacity)
    {
        ++calls;
        owner = window;
        offered = colour;
        withOpacity = opacity;
        if (accept)
            colour = answer;
        return accept;
    }
};

// Installs the fake picker for one test and puts back what was there.
struct PickerScope {
    ColourPickerHook previous;
    explicit PickerScope(ColourPickerHook hook) : previous(SetColourPickerHook(hook))
    {
        FakePicker::calls = 0;
        FakePicker::owner = nullptr;
        FakePicker::accept = true;
    }
    ~PickerScope() { SetColourPickerHook(previous); }
};

// The picture's pixel as 0xAARRGGBB.
uint32_t PicturePixel(const ColourSwatch& swatch, int x, int y)
{
    auto& image = const_cast<LImage&>(swatch.Picture());
    const uint8_t* row = image.GetPixels() + static_cast<size_t>(y) * image.format.stride0;
    uint32_t pixel = 0;
    std::memcpy(&pixel, row + x * 4, 4);
    return pixel;
}

int CountDestroyRecords(LWindow& window)
{
    int count = 0;
    for (LMessageRecord* record = window.Messages().First(); record; record = record->next)
        if (!record->removed && record->message == WM_DESTROY)
            ++count;
    return count;
}

} // namespace

TEST(ColourSwatch, EntriesKeepTheirColoursAndAbsentOnesReadBlack)
{
    ColourSwatch swatch(40, 20);
    EXPECT_EQ(40u, swatch.Width());
    EXPECT_EQ(20u, swatch.Height());
    EXPECT_EQ(0u, swatch.Count());
    EXPECT_EQ((LColor{0, 255}), swatch.GetColour(5)); // absent

    // More entries than the first blocks hold, to make the arrays grow.
    for (int32_t id = 1; id <= 9; ++id)
        ASSERT_TRUE(swatch.Add(id, id == 3 ? L"Fill" : nullptr, LColor{static_cast<uint32_t>(id), 100}));
    EXPECT_EQ(9u, swatch.Count());
    EXPECT_EQ((LColor{7, 100}), swatch.GetColour(7));
    EXPECT_STREQ(L"Fill", swatch.Label(3));
    EXPECT_STREQ(L"", swatch.Label(4));
    EXPECT_EQ(nullptr, swatch.Label(50));

    swatch.SetColour(7, RGB(1, 2, 3), 40);
    EXPECT_EQ((LColor{RGB(1, 2, 3), 40}), swatch.GetColour(7));
    swatch.SetAlpha(7, 250);
    EXPECT_EQ((LColor{RGB(1, 2, 3), 250}), swatch.GetColour(7));
    swatch.SetColour(50, RGB(9, 9, 9), 9); // absent: nothing
    swatch.SetAlpha(50, 9);
    EXPECT_EQ(9u, swatch.Count());
    EXPECT_FALSE(swatch.SetLabel(50, L"Font"));

    // The first entry of an identifier wins.
    ASSERT_TRUE(swatch.Add(7, nullptr, LColor{0xABCDEF, 1}));
    EXPECT_EQ(6, swatch.IndexOf(7));
    EXPECT_EQ((LColor{RGB(1, 2, 3), 250}), swatch.GetColour(7));

    ColourSwatch alpha(10, 10);
    alpha.Add(kAlphaSwatchItem, nullptr, LColor{RGB(10, 20, 30), 255});
    alpha.SetEntryAlpha(64);
    EXPECT_EQ((LColor{RGB(10, 20, 30), 64}), alpha.GetColour(kAlphaSwatchItem));
}

TEST(ColourSwatch, EditingRunsTheInstalledPickerOnTheEntry)
{
    SwatchWindow window;
    ColourSwatch swatch(40, 20);
    swatch.AddToWindow(&window.object, kPlainButton, nullptr, LColor{RGB(10, 20, 30), 128});
    swatch.Add(kOpaqueSwatchItem, nullptr, LColor{RGB(1, 1, 1), 9});
    uitest::RecordingDialog otherOwner;

    {
        PickerScope none(nullptr);
        EXPECT_FALSE(swatch.EditColour(kPlainButton)); // no picker installed
        EXPECT_FALSE(swatch.PickColour(kPlainButton));
    }
    PickerScope scope(FakePicker::Run);
    FakePicker::answer = {RGB(200, 100, 50), 77};

    EXPECT_FALSE(swatch.EditColour(99)); // absent
    ColourSwatch ownerless(10, 10);
    ownerless.Add(1, nullptr, LColor{0, 255});
    EXPECT_FALSE(ownerless.EditColour(1));
    EXPECT_EQ(0, FakePicker::calls);

    FakePicker::accept = false;
    EXPECT_FALSE(swatch.EditColour(kPlainButton));
    EXPECT_EQ((LColor{RGB(10, 20, 30), 128}), swatch.GetColour(kPlainButton));

    FakePicker::accept = true;
    EXPECT_TRUE(swatch.PickColour(kPlainButton));
    EXPECT_EQ(&window.object, FakePicker::owner);
    EXPECT_EQ((LColor{RGB(10, 20, 30), 128}), FakePicker::offered);
    EXPECT_TRUE(FakePicker::withOpacity);
    EXPECT_EQ((LColor{RGB(200, 100, 50), 77}), swatch.GetColour(kPlainButton));

    EXPECT_TRUE(swatch.EditColour(kPlainButton, &otherOwner));
    EXPECT_EQ(&otherOwner, FakePicker::owner);

    // The opaque edit works on entry 3010 and hides the opacity.
    FakePicker::answer = {RGB(5, 6, 7), 255};
    EXPECT_TRUE(swatch.EditOpaqueColour());
    EXPECT_FALSE(FakePicker::withOpacity);
    EXPECT_EQ(255, FakePicker::offered.alpha);
    EXPECT_EQ((LColor{RGB(5, 6, 7), 255}), swatch.GetColour(kOpaqueSwatchItem));
}

TEST(ColourSwatch, PictureShowsTheColourOutlinedAndTheLabelBelow)
{
    SwatchWindow window;
    window.object.SetSkinned(false);
    ColourSwatch swatch(40, 40);
    ASSERT_TRUE(swatch.AddToWindow(&window.object, kPlainButton, nullptr, LColor{RGB(255, 0, 0), 255}));
    // Without a label the colour fills the picture inside a black outline.
    EXPECT_EQ(0xFFFF0000u, PicturePixel(swatch, 20, 20));
    EXPECT_EQ(0xFF000000u, PicturePixel(swatch, 0, 20));
    EXPECT_EQ(0xFF000000u, PicturePixel(swatch, 20, 0));

    // Half transparent blue over the checkerboard's white ground: a light blue.
    swatch.SetColour(kPlainButton, RGB(0, 0, 255), 128);
    const uint32_t light = PicturePixel(swatch, 25, 15); // on a white square
    EXPECT_EQ(0xFFu, light >> 24);
    EXPECT_EQ(0xFFu, light & 0xFF);
    EXPECT_NEAR(127, static_cast<int>((light >> 16) & 0xFF), 40);

    // With a label the colour takes the upper half; the lower half is clear but for the label.
    ASSERT_TRUE(swatch.SetLabel(kPlainButton, L"Stroke"));
    swatch.SetColour(kPlainButton, RGB(0, 255, 0), 255);
    EXPECT_EQ(0xFF00FF00u, PicturePixel(swatch, 20, 10));
    EXPECT_EQ(0u, PicturePixel(swatch, 1, 38) >> 24);
    int inked = 0;
    for (int y = 24; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            inked += (PicturePixel(swatch, x, y) >> 24) != 0 ? 1 : 0;
    EXPECT_GT(inked, 10);

    // On a dark skinned owner the ink is white.
    window.object.SetSkinned(true);
    swatch.SetColour(kPlainButton, RGB(0, 255, 0), 255);
    EXPECT_EQ(0xFFFFFFFFu, PicturePixel(swatch, 0, 10));

    // An image entry tiles the image in the colour area.
    LImage tile;
    tile.Create(0, 4, 4);
    tile.Fill(0xFF0000FFu);
    swatch.DrawImageEntry(kPlainButton, tile);
    EXPECT_EQ(0xFF0000FFu, PicturePixel(swatch, 20, 10));
    EXPECT_EQ((LColor{RGB(0, 255, 0), 255}), swatch.GetColour(kPlainButton));
}

TEST(ColourSwatch, ButtonsShowThePictureAndRedrawsDoNotPileUp)
{
    SwatchWindow window;
    ColourSwatch swatch(40, 20);
    ASSERT_TRUE(swatch.AddToWindow(&window.object, kPlainButton, L"Fill", LColor{RGB(0, 0, 255), 255}));
    HWND button = GetDlgItem(window.handle, kPlainButton);
    const LRESULT shown = SendMessageW(button, BM_GETIMAGE, IsRunningOnWine() ? IMAGE_ICON : IMAGE_BITMAP, 0);
    BUTTON_IMAGELIST images = {};
    SendMessageW(button, BCM_GETIMAGELIST, 0, reinterpret_cast<LPARAM>(&images));
    EXPECT_TRUE(shown != 0 || images.himl != nullptr);

    // Every redraw hands the button a new picture; the one it replaces is freed at once.
    const int records = CountDestroyRecords(window.object);
    for (int i = 0; i < 20; ++i)
        swatch.SetColour(kPlainButton, RGB(i, 0, 0), 255);
    EXPECT_EQ(records, CountDestroyRecords(window.object));
}

TEST(ColourSwatch, OwnerDrawnButtonIsPaintedFromTheSwatch)
{
    SwatchWindow window;
    window.object.SetSkinned(false);
    {
        ColourSwatch swatch(40, 20);
        ASSERT_TRUE(swatch.AddToWindow(&window.object, kDrawnButton, nullptr, LColor{RGB(0, 128, 255), 255}));
        // Paint the button into a memory DC through the owner's WM_DRAWITEM.
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP target = CreateCompatibleBitmap(screen, 60, 40);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(memory, target);
        DRAWITEMSTRUCT item = {};
        item.CtlType = ODT_BUTTON;
        item.CtlID = kDrawnButton;
        item.itemAction = ODA_DRAWENTIRE;
        item.hwndItem = GetDlgItem(window.handle, kDrawnButton);
        item.hDC = memory;
        item.rcItem = {0, 0, 60, 40};
        SendMessageW(window.handle, WM_DRAWITEM, kDrawnButton, reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(RGB(0, 128, 255), GetPixel(memory, 30, 20));
        SelectObject(memory, old);
        DeleteObject(target);
        DeleteDC(memory);
    }
    // A swatch that is gone leaves no painting behind on its owner.
    for (LMessageRecord* record = window.object.Messages().First(); record; record = record->next)
        EXPECT_TRUE(record->removed || record->message != WM_DRAWITEM);
}
