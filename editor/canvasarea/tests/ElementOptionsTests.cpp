// The object toolbar beside a selected element: which actions an element supports and how item 0 is
// named, the greyed icons, the hit test of the strip, the notification a click sends (with the reason
// for a greyed item) and the popup that closes itself unless the pointer rests on its icons.
#include "document/bases/Tool.h"
#include "editor/canvasarea/ElementOptionsPopup.h"
#include "testsupport/DialogFixture.h"
#include "testsupport/DibCanvas.h"
#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

const bool kGdiplusElementOptions = RegisterGdiplusSession();

class KindTool : public Tool {
public:
    KindTool(int32_t toolKind, bool path) : Tool(L"kind")
    {
        kind = toolKind;
        editsPath = path ? 1 : 0;
    }
};

std::wstring NameOf(const ElementOptionsStrip& strip, int item)
{
    return strip.Item(item).name;
}

TEST(ElementOptionsStripTest, ItemsFollowWhatTheElementSupports)
{
    struct Case {
        const char* what;
        int32_t kind;
        bool path;
        bool top;
        bool bottom;
        const wchar_t* colourName;
        bool colour, fill, flip, front, back;
    };
    const Case cases[] = {
            {"rectangle", 2, false, false, false, L"Border Color", true, true, false, true, true},
            {"pen stroke", 15, true, true, false, L"Stroke Color", true, true, true, false, true},
            {"image", 11, false, false, true, L"Border Color", false, false, true, true, false},
            {"rich text", 16, false, true, true, L"Font Color", true, false, false, false, false},
            {"curved text", 13, false, false, false, L"Font Color", true, true, false, true, true},
    };
    ElementOptionsStrip strip;
    for (const Case& c : cases) {
        KindTool tool(c.kind, c.path);
        strip.UpdateItems(tool, c.top, c.bottom);
        EXPECT_EQ(c.colourName, NameOf(strip, kOptionBorderColour)) << c.what;
        EXPECT_EQ(c.colour, strip.Item(kOptionBorderColour).enabled) << c.what;
        EXPECT_EQ(c.fill, strip.Item(kOptionFillColour).enabled) << c.what;
        EXPECT_EQ(c.flip, strip.Item(kOptionFlipHorizontal).enabled) << c.what;
        EXPECT_EQ(c.flip, strip.Item(kOptionFlipVertical).enabled) << c.what;
        EXPECT_EQ(c.front, strip.Item(kOptionBringToFront).enabled) << c.what;
        EXPECT_EQ(c.back, strip.Item(kOptionSendToBack).enabled) << c.what;
        for (int i = kOptionVisibility; i <= kOptionDelete; ++i)
            EXPECT_TRUE(strip.Item(i).enabled) << c.what << " " << i;
        EXPECT_EQ(-1, strip.HoverIndex());
    }
    EXPECT_EQ(L"Fill Color", NameOf(strip, kOptionFillColour));
    EXPECT_EQ(L"Delete", NameOf(strip, kOptionDelete));
}

TEST(ElementOptionsStripTest, TheHitTestSkipsHalfAGapAboveTheFirstIcon)
{
    ElementOptionsStrip strip; // no owner: a line is 13 pixels
    ASSERT_EQ(13, strip.Gap());
    ASSERT_EQ(24, strip.IconSize());
    const int rows[][2] = {{5, -1}, {6, 0}, {42, 0}, {43, 1}, {6 + 8 * 37, 8}, {6 + 9 * 37, 9}};
    for (const auto& row : rows)
        EXPECT_EQ(row[1], strip.HitTest(row[0])) << row[0];
}

TEST(ElementOptionsStripTest, AGreyedIconHasHalfTheAlphaAndTheWeightedGrey)
{
    LImage icon;
    icon.Create(0, 2, 1);
    // (B, G, R, A): blue opaque, and a half-transparent white.
    const uint8_t pixels[8] = {255, 0, 0, 255, 255, 255, 255, 100};
    std::memcpy(icon.GetPixels(), pixels, sizeof(pixels));
    LImage grey;
    ASSERT_TRUE(MakeDisabledIcon(icon, grey));
    const uint8_t* out = grey.GetPixels();
    // Alpha 127; grey = trunc(255 x 0.11 x 127 / 255) = 13.
    EXPECT_EQ(127, out[3]);
    EXPECT_EQ(13, out[0]);
    EXPECT_EQ(13, out[2]);
    // Alpha 50; grey = trunc(255 x 1.0 x 50 / 255) = 49 or 50 (the weights sum to 1 in doubles).
    EXPECT_EQ(50, out[7]);
    EXPECT_NEAR(50, out[4], 1);
    LImage none;
    EXPECT_FALSE(MakeDisabledIcon(none, grey));
    EXPECT_FALSE(grey.IsValid());
}

TEST(ElementOptionsStripTest, WhichElementTypesShowTheToolbar)
{
    for (int32_t type : {20, 21, 22, 23, 24, 25, 26, 28, 29, 31, 33, 34})
        EXPECT_FALSE(ElementTypeHasOptionsPopup(type)) << type;
    for (int32_t type : {27, 30, 32, 35, 40})
        EXPECT_TRUE(ElementTypeHasOptionsPopup(type)) << type;
}

struct PopupFixture : ::testing::Test {
    void SetUp() override
    {
        owner.object.Listen(kElementOptionsNotify);
        popup = std::make_unique<ElementOptionsPopup>(owner.handle);
    }
    void TearDown() override
    {
        popup.reset();
        uitest::Pump();
    }
    uitest::Demo<uitest::NotingDialog> owner;
    std::unique_ptr<ElementOptionsPopup> popup;
};

TEST_F(PopupFixture, AClickSendsTheItemOrTheReasonItIsGreyed)
{
    KindTool tool(2, false);
    ASSERT_TRUE(popup->Show(&tool, true, false, 10, 10));
    EXPECT_EQ(&tool, popup->ShownTool());
    ElementOptionsStrip& strip = popup->Strip();
    ASSERT_NE(nullptr, strip.Handle());
    auto rowOf = [&](int item) { return strip.Gap() + item * (strip.Gap() + strip.IconSize()) + 2; };
    SendMessageW(strip.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, rowOf(kOptionVisibility)));
    ASSERT_EQ(1u, owner.object.notes.size());
    EXPECT_EQ(static_cast<WPARAM>(kOptionVisibility), owner.object.notes[0].wparam);
    EXPECT_EQ(0, owner.object.notes[0].lparam);
    // The element is already the top-most: "Bring to Front" explains itself.
    SendMessageW(strip.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, rowOf(kOptionBringToFront)));
    ASSERT_EQ(2u, owner.object.notes.size());
    EXPECT_EQ(static_cast<WPARAM>(-1), owner.object.notes[1].wparam);
    EXPECT_STREQ(L"Selected element is already the top-most element in this layer.",
                 reinterpret_cast<const wchar_t*>(owner.object.notes[1].lparam));
    // Below the last item nothing is sent.
    SendMessageW(strip.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, rowOf(9)));
    EXPECT_EQ(2u, owner.object.notes.size());
    // A second Show only moves the window.
    EXPECT_FALSE(popup->Show(&tool, false, false, 40, 40));
    EXPECT_TRUE(popup->IsShown());
}

TEST_F(PopupFixture, TheStripShowsItsIconsOnTheDarkGround)
{
    KindTool tool(2, false);
    ShowWindow(owner.handle, SW_SHOW);
    ASSERT_TRUE(popup->Show(&tool, false, false, 10, 10));
    ElementOptionsStrip& strip = popup->Strip();
    RedrawWindow(strip.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT client = {};
    GetClientRect(strip.Handle(), &client);
    DibCanvas shown(client.right, client.bottom, 0);
    HDC window = GetDC(strip.Handle());
    BitBlt(shown.dc, 0, 0, client.right, client.bottom, window, 0, 0, SRCCOPY);
    ReleaseDC(strip.Handle(), window);
    EXPECT_EQ(RGB(75, 75, 75), shown.Pixel(1, 1));
    // Somewhere in the first icon's cell a stroke of its picture shows.
    bool drawn = false;
    const int top = strip.Gap();
    for (int y = top; y < top + strip.IconSize() && !drawn; ++y)
        for (int x = 0; x < client.right && !drawn; ++x)
            drawn = shown.Pixel(x, y) != RGB(75, 75, 75);
    EXPECT_TRUE(drawn);
}

TEST_F(PopupFixture, ThePopupClosesItselfUnlessThePointerRestsOnItsIcons)
{
    KindTool tool(2, false);
    // The timer of a popup without a window waits for it.
    popup->OnCloseTimer();
    EXPECT_FALSE(popup->ClosedByTimeOut());
    ASSERT_TRUE(popup->Show(&tool, false, false, 10, 10));
    EXPECT_EQ(9 * 24 + 10 * CharHeightsToPixels(owner.handle, 1.0f), popup->GetHeight());
    // The pointer over the icons keeps it open.
    popup->Strip().OnMouseEnter();
    popup->OnCloseTimer();
    EXPECT_TRUE(popup->IsShown());
    EXPECT_FALSE(popup->ClosedByTimeOut());
    popup->Strip().OnMouseLeave();
    popup->OnCloseTimer();
    EXPECT_FALSE(popup->IsShown());
    EXPECT_TRUE(popup->ClosedByTimeOut());
    // Shown again, it counts as open.
    EXPECT_TRUE(popup->Show(&tool, false, false, 10, 10));
    EXPECT_FALSE(popup->ClosedByTimeOut());
}

} // namespace
