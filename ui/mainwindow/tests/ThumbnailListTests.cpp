#include "testsupport/CpuScalerScope.h"
#include "testsupport/DialogFixture.h"

#include "ui/mainwindow/LThumbnailList.h"

#include <gtest/gtest.h>

#include <set>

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

} // namespace
