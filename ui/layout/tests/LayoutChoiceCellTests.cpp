#include "testsupport/DialogFixture.h"
#include "ui/layout/DialogButtonRow.h"
#include "ui/layout/LLayoutChoiceCell.h"
#include "ui/layout/LayoutBuilders.h"

#include <gtest/gtest.h>

namespace {

int g_deleted = 0;

class CountedSpacer : public LCellSpacer {
public:
    CountedSpacer(int width, int height) : LCellSpacer(width, height, 0, 0) {}
    ~CountedSpacer() override { ++g_deleted; }
};

} // namespace

TEST(LLayoutChoiceCell, NarrowScalesUseTheSecondArrangement)
{
    g_deleted = 0;
    {
        LLayoutChoiceCell choice;
        EXPECT_EQ(0.3, choice.Threshold());
        EXPECT_TRUE(choice.SetFirst(new CountedSpacer(300, 20)));
        EXPECT_TRUE(choice.SetSecond(new CountedSpacer(100, 60)));
        EXPECT_FALSE(choice.SetFirst(new CountedSpacer(1, 1))); // the offered one is deleted
        EXPECT_EQ(1, g_deleted);
        choice.Measure(0.3);
        EXPECT_EQ(choice.Second(), choice.Chosen());
        EXPECT_EQ(100, choice.Record().minWidth);
        EXPECT_EQ(60, choice.Record().minHeight);
        choice.Measure(0.6);
        EXPECT_EQ(choice.First(), choice.Chosen());
        EXPECT_EQ(300, choice.Record().minWidth);
        // A hidden arrangement takes no room.
        choice.First()->SetVisible(false);
        choice.Measure(1.0);
        EXPECT_EQ(0, choice.Record().minWidth);
    }
    EXPECT_EQ(3, g_deleted);
}

TEST(LLayoutChoiceCell, TheDialogButtonRowPlacesOkCancelAndHelpRightAligned)
{
    uitest::Demo<> demo;
    LDialog& dialog = demo.object;
    dialog.CreatePushButton(L"Help", IDC_DIALOG_HELP);
    LCellGrid grid(&dialog);
    LLayoutChoiceCell* row = AddDialogButtonRow(grid);
    ASSERT_NE(nullptr, row);
    LArray<int> ids;
    row->CollectIds(ids);
    EXPECT_EQ(6u, ids.count); // both arrangements hold the three buttons
    const int width = dialog.CharWidthsToPixels(80.0f);
    grid.FitToWidth(1.0, width);
    grid.Place(&dialog, 0, 0, width, dialog.DialogUnitsToPixelsY(14));
    const LItemRect ok = dialog.GetItemRect(IDOK);
    const LItemRect cancel = dialog.GetItemRect(IDCANCEL);
    const LItemRect help = dialog.GetItemRect(IDC_DIALOG_HELP);
    EXPECT_EQ(dialog.CharWidthsToPixels(12.0f), ok.width);
    EXPECT_EQ(dialog.DialogUnitsToPixelsY(14), ok.height);
    EXPECT_EQ(ok.y, help.y);
    EXPECT_LT(ok.x, cancel.x);
    EXPECT_LT(cancel.x, help.x);
    EXPECT_EQ(width, help.x + help.width);
}
