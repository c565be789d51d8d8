#include "testsupport/CpuScalerScope.h"
#include "testsupport/DialogFixture.h"

#include "ui/mainwindow/LThumbnailList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

using uitest::Demo;
using uitest::Pump;

// A 40 x 30 picture of format 0.
void MakePictureThumbnailList(LImage& image, int width = 40, int height = 30)
{
    image.Create(0, width, height);
    ASSERT_TRUE(image.IsValid());
}

TEST(ThumbnailListControl, TwelveItemsAtFiveHundredPixelsMakeFourColumnsOfOneHundredTwentyFive)
{
    CpuScalerScope scaler; // the thumbnails are resampled as the program's start-up scaler would
    LThumbnailListControl control;
    control.SetMinimumItemWidth(120);
    control.SetMargin(5);
    for (int i = 0; i < 12; ++i) {
        LImage picture;
        MakePictureThumbnailList(picture);
        ASSERT_TRUE(control.AddItem(picture, 100 + i, nullptr));
        EXPECT_FALSE(picture.IsValid()); // taken over
    }
    const int height = control.Layout(500);
    EXPECT_EQ(4, control.Columns());
    std::set<float> tops;
    int index = 0;
    for (ThumbnailItem* item = control.First(); item; item = item->next, ++index) {
        const int column = index % 4;
        EXPECT_FLOAT_EQ(column * 125.0f + 5, item->left);
        EXPECT_FLOAT_EQ(column * 125.0f + 120, item->right);
        // The picture keeps its aspect: 115 wide, 86.25 high.
        EXPECT_FLOAT_EQ(item->top + 115.0f * 30 / 40, item->bottom);
        EXPECT_EQ(115, item->scaled.format.width);
        tops.insert(item->top);
    }
    EXPECT_EQ(3u, tops.size());
    // Each row is 2 x 5 + 86 high without captions.
    EXPECT_EQ(3 * 96, height);
}

TEST(ThumbnailListControl, ColumnRulesAndCaptionRows)
{
    struct Case {
        int width, minimum, columns;
    } cases[] = {{1000, 120, 5}, {600, 120, 5}, {599, 120, 4}, {100, 120, 1}, {0, 120, 1}};
    for (const Case& c : cases) {
        LThumbnailListControl control;
        control.SetMinimumItemWidth(c.minimum);
        control.Layout(c.width);
        EXPECT_EQ(c.columns, control.Columns()) << c.width;
    }
    // A caption adds two text lines (13 pixels each without an owner) to its row.
    LThumbnailListControl control;
    control.SetMargin(0);
    control.SetMinimumItemWidth(100);
    LImage a, b;
    MakePictureThumbnailList(a, 100, 100);
    MakePictureThumbnailList(b, 100, 50);
    control.AddItem(a, 1, nullptr);
    control.AddItem(b, 2, L"Wide");
    const int height = control.Layout(500); // 5 columns of 100
    EXPECT_EQ(100, height);                 // max(100, 50 + 26)
    LImage empty;
    control.AddItem(empty, 3, nullptr); // a picture without pixels takes no height
    EXPECT_EQ(100, control.Layout(500));
}

TEST(ThumbnailList, SelectionValuesAndTheOwnersCommand)
{
    Demo<> demo;
    LThumbnailList list(&demo.object);
    ASSERT_TRUE(list.Create(demo.handle));
    MoveWindow(list.Handle(), 0, 0, 300, 200, TRUE);
    Pump();
    for (int i = 0; i < 3; ++i) {
        LImage picture;
        MakePictureThumbnailList(picture);
        ASSERT_TRUE(list.AddItem(picture, 10 + i, L"Caption"));
    }
    EXPECT_EQ(3, list.GetCount());
    EXPECT_EQ(-1, list.GetSelectedIndex());
    list.SelectIndex(2);
    EXPECT_EQ(2, list.GetSelectedIndex());
    list.SelectIndex(3); // past the end
    EXPECT_EQ(-1, list.GetSelectedIndex());
    EXPECT_EQ(11, list.GetItemValue(1));
    demo.object.Reset();
    EXPECT_EQ(-1, list.GetItemValue(3));
    EXPECT_EQ(-1, list.GetItemValue(-1));

    // A click on the second item selects it; the owner hears nothing until it sets a command.
    HWND control = list.Control().Handle();
    ASSERT_NE(nullptr, control);
    ThumbnailItem* second = list.Control().ItemAt(1);
    const int x = static_cast<int>((second->left + second->right) / 2);
    const int y = static_cast<int>((second->top + second->bottom) / 2);
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    EXPECT_EQ(1, list.GetSelectedIndex());
    EXPECT_TRUE(demo.object.commands.empty()) << (demo.object.commands.empty() ? 0 : demo.object.commands[0]);
    list.SetCommandValue(4321);
    list.SelectIndex(0);
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ASSERT_EQ(1u, demo.object.commands.size());
    EXPECT_EQ(4321u, demo.object.commands[0]);
    // Clicking the same item again changes nothing and sends nothing.
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    EXPECT_EQ(1u, demo.object.commands.size());
    RedrawWindow(list.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    DestroyWindow(list.Handle());
}

// A list that counts its layouts and stops laying out past a bound, so a list that keeps laying
// itself out ends the test instead of hanging it.
class CountingThumbnailList : public LThumbnailList {
public:
    static constexpr int kLayoutBound = 60;
    explicit CountingThumbnailList(LWindow* owner) : LThumbnailList(owner) {}
    void Layout(int x, int y, int width, int height) override
    {
        if (++layouts <= kLayoutBound)
            LThumbnailList::Layout(x, y, width, height);
    }
    int layouts = 0;
};

// Handles queued messages for at most a bounded count and time.
void PumpBounded()
{
    const DWORD start = GetTickCount();
    MSG message;
    for (int n = 0; n < 2000 && GetTickCount() - start < 2000; ++n) {
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            return;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void AddSquareItems(LThumbnailListControl& control, int count)
{
    for (int i = 0; i < count; ++i) {
        LImage picture;
        MakePictureThumbnailList(picture, 40, 40);
        control.AddItem(picture, i, nullptr);
    }
}

// Seven square items: wider items are taller, so at some heights the items fit beside the bar but
// not at the full width. The bar's coming and going must not lay the list out again and again.
TEST(ThumbnailList, BarDecisionSettlesAtWidthsAroundTheBar)
{
    CpuScalerScope scaler;
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    // Heights of the seven items laid at a width, measured on a control of its own.
    LThumbnailListControl measure;
    AddSquareItems(measure, 7);
    const auto heightAt = [&](int width) { return measure.Layout(width); };

    Demo<> demo;
    // Panel widths: the one that hung, and widths where the column count changes beside the bar.
    for (int width : {330, 360, 360 + bar / 2, 360 + bar, 600, 600 + bar / 2}) {
        const int full = heightAt(width);
        const int narrow = heightAt(width - bar);
        std::vector<int> heights = {full - 1, full, narrow - 1, narrow, narrow + 1, (full + narrow) / 2};
        for (int height : heights) {
            SCOPED_TRACE(testing::Message() << width << " x " << height);
            CountingThumbnailList list(&demo.object);
            ASSERT_TRUE(list.Create(demo.handle));
            MoveWindow(list.Handle(), 0, 0, 100, 100, TRUE);
            for (int i = 0; i < 7; ++i) {
                LImage picture;
                MakePictureThumbnailList(picture, 40, 40);
                ASSERT_TRUE(list.AddItem(picture, i, nullptr));
            }
            PumpBounded();
            list.layouts = 0;
            MoveWindow(list.Handle(), 0, 0, width, height, TRUE);
            PumpBounded();
            EXPECT_LE(list.layouts, 6);

            // The bar shows only when the items are taller than the panel even beside it; without it
            // the items take the full width where they fit there.
            const bool barExpected = full > height && narrow > height;
            EXPECT_EQ(barExpected, list.IsBarShown(SB_VERT));
            const int itemWidth = full <= height ? width : width - bar;
            EXPECT_EQ(itemWidth, list.ContentWidth());
            RECT control = {};
            GetClientRect(list.Control().Handle(), &control);
            EXPECT_EQ(itemWidth, control.right);
            EXPECT_EQ(std::max(height, full <= height ? full : narrow), list.ContentHeight());
            // A second size event with nothing changed lays out once and changes nothing.
            list.layouts = 0;
            SendMessageW(list.Handle(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(list.GetClientWidth(), height));
            EXPECT_LE(list.layouts, 2);
            EXPECT_EQ(barExpected, list.IsBarShown(SB_VERT));
            DestroyWindow(list.Handle());
        }
    }
}

} // namespace
