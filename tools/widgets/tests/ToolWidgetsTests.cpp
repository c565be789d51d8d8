// The element-select rubber band and the fill tool: the band's box from any corner, and the fill
// request only after a press, inside an area selection or where the wand finds a region.
#include "tools/widgets/ElementSelectWidget.h"
#include "tools/widgets/FillToolWidget.h"

#include "testsupport/DialogFixture.h"
#include "ui/controls/LCustomControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(ElementSelectWidgetTest, TheBandHasOneBoxWhicheverCornerItStartedFrom)
{
    const struct {
        LPointF start, end;
    } drags[] = {{{10, 20}, {60, 80}}, {{60, 80}, {10, 20}}, {{10, 80}, {60, 20}}, {{60, 20}, {10, 80}}};
    for (const auto& drag : drags) {
        // Made as the canvas makes its marquee.
        std::unique_ptr<Tool> made(MakeElementSelectWidget(drag.start));
        ASSERT_NE(nullptr, made);
        auto& band = static_cast<ElementSelectWidget&>(*made);
        bool redraw = false;
        bool changed = true;
        EXPECT_TRUE(band.OnMouseMove(drag.end.x, drag.end.y, redraw, changed, nullptr, nullptr, nullptr));
        EXPECT_TRUE(redraw);
        EXPECT_FALSE(changed);
        const LRectF box = band.GetBox();
        EXPECT_FLOAT_EQ(10.0f, box.left);
        EXPECT_FLOAT_EQ(20.0f, box.top);
        EXPECT_FLOAT_EQ(60.0f, box.right);
        EXPECT_FLOAT_EQ(80.0f, box.bottom);
        // The canvas reads the box as the tool's bounds when the drag ends.
        const LRectF bounds = band.GetBounds();
        EXPECT_FLOAT_EQ(box.left, bounds.left);
        EXPECT_FLOAT_EQ(box.top, bounds.top);
        EXPECT_FLOAT_EQ(box.right, bounds.right);
        EXPECT_FLOAT_EQ(box.bottom, bounds.bottom);
    }
    ElementSelectWidget band(5, 5);
    EXPECT_EQ(22, band.GetKind());
    EXPECT_STREQ(L"elementselectwidget", band.GetName());
    EXPECT_EQ(2147483647, band.stackIndex);
}

// A wand that records what the fill tool asked of it.
class FakeWand : public WandSelection {
public:
    bool outline = false;
    LRectF area = {0, 0, 0, 0};
    bool wandAnswer = true;
    std::vector<int> tolerances;
    int copies = 0;
    bool HasOutline() const override { return outline; }
    bool OutlineContains(float x, float y) const override
    {
        return x >= area.left && x < area.right && y >= area.top && y < area.bottom;
    }
    void KeepOutlineCopy() override { ++copies; }
    bool SelectAt(float, float, int tolerance) override
    {
        tolerances.push_back(tolerance);
        return wandAnswer;
    }
    void PaintOutline(LGraphics&) override {}
};

// The canvas stand-in the request is sent from, in a dialog that counts the requests.
class Target : public LCustomControl {
public:
    void Paint(LGraphics&) override {}
};
class Host : public LDialog {
public:
    std::vector<WPARAM> requests;
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        if (message == WM_APP_NOTIFY_BASE + kNotifyFillRequest) {
            requests.push_back(wparam);
            return TRUE;
        }
        return LDialog::HandleMessage(message, wparam, lparam);
    }
};

class FillToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::InitControls();
        LCustomControl::RegisterWindowClass();
        dialog = uitest::CreateDemo(host, demo);
        ASSERT_NE(nullptr, dialog);
        HWND item = CreateWindowExW(0, L"LPC", L"", WS_CHILD, 0, 0, 50, 50, dialog,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(500)), nullptr, nullptr);
        ASSERT_NE(nullptr, item);
        target.AttachToDialogItem(&host, 500);
    }
    void TearDown() override { DestroyWindow(dialog); }
    bool Click(FillToolWidget& fill, float x, float y)
    {
        bool redraw = false;
        bool changed = false;
        fill.OnMouseDown(x, y, redraw, changed);
        return fill.OnMouseUp(x, y, redraw, changed);
    }

    Host host;
    uitest::DialogTemplate demo{8, L"Fill"};
    HWND dialog = nullptr;
    Target target;
    FakeWand wand;
};

TEST_F(FillToolTest, ARequestComesOnlyAfterAPressWhereTheFillCounts)
{
    FillToolWidget fill(&wand, &target);
    EXPECT_EQ(24, fill.GetKind());
    EXPECT_EQ(4021, fill.OptionPanelId());
    bool redraw = false;
    bool changed = false;
    // A release without a press does nothing.
    EXPECT_FALSE(fill.OnMouseUp(10, 10, redraw, changed));
    EXPECT_TRUE(host.requests.empty());
    EXPECT_TRUE(wand.tolerances.empty());

    // Without a selection the wand finds the region with the fill tool's tolerance.
    EXPECT_TRUE(Click(fill, 10, 10));
    EXPECT_EQ(std::vector<int>{64}, wand.tolerances);
    ASSERT_EQ(1u, host.requests.size());
    EXPECT_EQ(reinterpret_cast<WPARAM>(&fill), host.requests[0]);
    EXPECT_EQ(1, wand.copies);
    wand.wandAnswer = false;
    EXPECT_FALSE(Click(fill, 10, 10));
    EXPECT_EQ(1u, host.requests.size());

    // With a selection: outside no request, inside one, and the wand is not asked.
    wand.outline = true;
    wand.area = LRectF{20, 20, 40, 40};
    wand.tolerances.clear();
    EXPECT_FALSE(Click(fill, 50, 50));
    EXPECT_EQ(1u, host.requests.size());
    EXPECT_TRUE(Click(fill, 30, 30));
    EXPECT_EQ(2u, host.requests.size());
    EXPECT_TRUE(wand.tolerances.empty());
    EXPECT_FALSE(fill.IsPressed());
}

} // namespace
