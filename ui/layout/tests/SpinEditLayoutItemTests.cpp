#include "testsupport/DialogFixture.h"
#include "ui/layout/LayoutBuilders.h"

#include <gtest/gtest.h>

TEST(SpinEditLayoutItem, MovesAndShowsBothItemsBesideOtherColumns)
{
    uitest::Demo<> demo;
    LWindow& dialog = demo.object;
    LCellGrid& grid = demo.object.RootGrid();
    AddControl(grid, uitest::kEdit, 100, 20);
    LSpinEditLayoutItem* spin = CreateSpinEditLayoutItem(&dialog, uitest::kSpin, 80);
    ASSERT_NE(nullptr, spin);
    ASSERT_EQ(spin, grid.AddCell(spin));
    grid.FlushRow();
    EXPECT_EQ(spin, grid.FindById(uitest::kSpin));

    // The edit (id + 1) takes the width less the arrows, the up-down the arrows at its right.
    const int unit = dialog.DialogUnitsToPixelsX(4);
    grid.Place(&dialog, 0, 0, unit * 90, 100);
    const int arrows = GetSystemMetrics(SM_CXVSCROLL);
    const LItemRect edit = dialog.GetItemRect(uitest::kSpinEdit);
    const LItemRect updown = dialog.GetItemRect(uitest::kSpin);
    EXPECT_EQ(100, edit.x);
    EXPECT_EQ(80 - arrows, edit.width);
    EXPECT_EQ(dialog.DialogUnitsToPixelsY(12) + 2, edit.height);
    EXPECT_EQ(edit.x + edit.width, updown.x);
    EXPECT_EQ(arrows, updown.width);
    EXPECT_EQ(edit.y, updown.y);
    EXPECT_TRUE(spin->IsShown(&dialog));

    // Shown only while both items are; a hidden column hides both.
    dialog.HideItem(uitest::kSpinEdit, true);
    EXPECT_FALSE(spin->IsShown(&dialog));
    spin->Show(&dialog, true);
    EXPECT_TRUE(spin->IsShown(&dialog));
    ASSERT_TRUE(grid.SetColumnThreshold(1, 1.0));
    grid.Place(&dialog, 0, 0, unit * 50, 100);
    EXPECT_FALSE(dialog.IsItemVisible(uitest::kSpin));
    EXPECT_FALSE(dialog.IsItemVisible(uitest::kSpinEdit));
    grid.Place(&dialog, 0, 0, unit * 90, 100);
    EXPECT_TRUE(spin->IsShown(&dialog));

    LLayoutCell* copy = spin->Clone();
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(uitest::kSpin, copy->GetId());
    EXPECT_TRUE(copy->IsShown(&dialog));
    delete copy;
}
