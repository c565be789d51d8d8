#include "testsupport/DialogFixture.h"
#include "ui/layout/LLayoutWidget.h"
#include "ui/layout/LayoutBuilders.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A widget that records the layout requests sent to its children; child 7 does not exist.
class FakeWidget : public LLayoutWidget {
public:
    struct Request {
        int32_t child;
        uint32_t code;
        LLayoutRectF rect;
        uintptr_t data;
    };

    int LayoutCharWidth() const override { return charWidth; }
    bool SendChildRequest(int32_t child, uint32_t code, uintptr_t data, intptr_t& answer) override
    {
        if (child == 7)
            return false;
        Request request = {child, code, {}, data};
        if (code == kWidgetPlaceRequest)
            request.rect = *reinterpret_cast<const LLayoutRectF*>(data);
        if (code == kWidgetIsShownRequest)
            answer = 0;
        requests.push_back(request);
        return true;
    }

    int charWidth = 8;
    std::vector<Request> requests;
};

} // namespace

TEST(LayoutBuilders, DialogFramePlacesControlsInsideMargins)
{
    uitest::Demo<> demo;
    LWindow& dialog = demo.object;
    const int margin = dialog.DialogUnitsToPixelsX(7);
    const int top = dialog.DialogUnitsToPixelsY(7);
    LDialogCellGrid& root = demo.object.RootGrid();
    LCellGrid* inner = BuildDialogFrame(root, &dialog);
    ASSERT_NE(nullptr, inner);
    EXPECT_EQ(&dialog, inner->Owner());
    AddControl(*inner, uitest::kEdit, 100, 20);
    AddSpacer(*inner);
    AddStretchingControl(*inner, uitest::kEditTwo, 50, 20, 0);
    AddStretchingControlInNewRow(*inner, uitest::kCombo, 40, 30, 100)->Record().columnSpan = 3;

    demo.object.Layout(0, 0, 600, 300);
    const int gap = dialog.DialogUnitsToPixelsX(4);
    const LItemRect edit = dialog.GetItemRect(uitest::kEdit);
    EXPECT_EQ(margin, edit.x);
    EXPECT_EQ(top, edit.y);
    EXPECT_EQ(100, edit.width);
    const LItemRect second = dialog.GetItemRect(uitest::kEditTwo);
    EXPECT_EQ(margin + 100 + gap, second.x);
    EXPECT_EQ(600 - margin, second.x + second.width);
    const LItemRect combo = dialog.GetItemRect(uitest::kCombo);
    EXPECT_EQ(top + 20, combo.y);
    EXPECT_EQ(margin, combo.x);
    EXPECT_EQ(600 - 2 * margin, combo.width);

    EXPECT_EQ(uitest::kCombo, root.FindById(uitest::kCombo)->GetId());
    EXPECT_EQ(nullptr, root.FindById(999));
    LArray<int> ids;
    root.CollectIds(ids);
    EXPECT_EQ(3u, ids.count);
}

TEST(LayoutBuilders, SpacersUseDialogUnits)
{
    uitest::Demo<> demo;
    LCellGrid& grid = demo.object.RootGrid();
    LLayoutCell* spacer = AddSpacer(grid);
    EXPECT_EQ(demo.object.DialogUnitsToPixelsX(4), spacer->Record().minWidth);
    LLayoutCell* row = AddRowSpacer(grid);
    EXPECT_EQ(demo.object.DialogUnitsToPixelsY(4), row->Record().minHeight);
    EXPECT_EQ(100, row->Record().horizontalStretch);
    LLayoutCell* margin = AddMarginColumn(grid, 9);
    EXPECT_EQ(9, margin->Record().minWidth);
    EXPECT_EQ(100, margin->Record().verticalStretch);
    EXPECT_EQ(100, AddHorizontalStretch(grid)->Record().horizontalStretch);
    // The row spacer closed the first row and took one of its own; the margin opened a third.
    grid.MeasureFull();
    EXPECT_EQ(3, grid.RowCount());
}

TEST(LayoutBuilders, ControlItemsShowAndHideTheirItems)
{
    uitest::Demo<> demo;
    LCellGrid& grid = demo.object.RootGrid();
    AddControl(grid, uitest::kCheck, 60, 12);
    ASSERT_TRUE(grid.SetColumnThreshold(0, 1.0));
    const int unit = demo.object.DialogUnitsToPixelsX(4);
    HWND check = demo.object.Item(uitest::kCheck);
    // 50 characters: scale 0.6 hides the column and its control; 90 characters show it again.
    grid.Place(&demo.object, 0, 0, unit * 50, 100);
    EXPECT_FALSE(GetWindowLongW(check, GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(grid.IsShown(&demo.object));
    grid.Place(&demo.object, 0, 0, unit * 90, 100);
    EXPECT_TRUE(GetWindowLongW(check, GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(grid.IsShown(&demo.object));
}

TEST(LayoutBuilders, SpinEditItemPlacesThePair)
{
    uitest::Demo<> demo;
    LWindow& dialog = demo.object;
    LSpinEditLayoutItem* item = CreateSpinEditLayoutItem(&dialog, uitest::kSpin, 80);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(dialog.DialogUnitsToPixelsY(12) + 2, item->Record().minHeight);
    LCellGrid& grid = demo.object.RootGrid();
    grid.AddCell(item);
    grid.Place(&dialog, 5, 6, 300, 100);
    const LItemRect edit = dialog.GetItemRect(uitest::kSpinEdit);
    const LItemRect arrows = dialog.GetItemRect(uitest::kSpin);
    EXPECT_EQ(5, edit.x);
    EXPECT_EQ(5 + 80, arrows.x + arrows.width);
    EXPECT_EQ(item->Record().minHeight, edit.height);
    item->Show(&dialog, false);
    EXPECT_FALSE(item->IsShown(&dialog));
    EXPECT_FALSE(GetWindowLongW(dialog.Item(uitest::kSpinEdit), GWL_STYLE) & WS_VISIBLE);
}

TEST(LayoutBuilders, BoxLayoutsStackOrRunOn)
{
    LBoxLayout box(static_cast<LWindow*>(nullptr));
    box.AddCell(new LCellSpacer(10, 10, 0, 0));
    LLayoutCell* empty = box.AddCell(nullptr);
    ASSERT_NE(nullptr, empty);
    box.MeasureFull();
    EXPECT_EQ(2, box.RowCount());
    EXPECT_EQ(1, box.ColumnCount());

    LBoxLayoutEmbedded runOn(static_cast<LWindow*>(nullptr));
    runOn.BeginRow();
    runOn.AddCell(new LCellSpacer(10, 10, 0, 0));
    runOn.EndRow();
    runOn.AddCell(new LCellSpacer(10, 10, 0, 0));
    runOn.BeginRow();
    runOn.AddCell(new LCellSpacer(10, 10, 0, 0));
    runOn.MeasureFull();
    EXPECT_EQ(2, runOn.RowCount());
    EXPECT_EQ(2, runOn.ColumnCount());

    LLayoutCell* copy = runOn.Clone();
    ASSERT_NE(nullptr, dynamic_cast<LBoxLayoutEmbedded*>(copy));
    copy->MeasureFull();
    EXPECT_EQ(20, copy->Record().minWidth);
    delete copy;
}

TEST(LayoutBuilders, WidgetItemsSendRequestsToChildren)
{
    FakeWidget widget;
    LWidgetBoxLayout layout(&widget);
    LCellRecord record;
    record.minWidth = 30;
    record.minHeight = 12;
    AddWidget(layout, 3, record);
    AddWidgetSpacer(layout);
    AddWidget(layout, 7, record);
    LCellList* row = AddRow(layout);
    ASSERT_NE(nullptr, row);
    LLayoutCell* direct = AddWidgetToRow(*row, 4, record);
    EXPECT_FALSE(direct->AutoScale());
    AddSpacerToRow(*row, 5);
    LGridLayout* nested = AddGridToRow(*row);
    ASSERT_NE(nullptr, nested);
    EXPECT_EQ(nullptr, nested->WidgetOwner());

    layout.Place(nullptr, 10, 20, 200, 50);
    ASSERT_EQ(2u, widget.requests.size());
    EXPECT_EQ(3, widget.requests[0].child);
    EXPECT_EQ(kWidgetPlaceRequest, widget.requests[0].code);
    EXPECT_FLOAT_EQ(10.0f, widget.requests[0].rect.left);
    EXPECT_FLOAT_EQ(20.0f, widget.requests[0].rect.top);
    EXPECT_FLOAT_EQ(40.0f, widget.requests[0].rect.right);
    EXPECT_FLOAT_EQ(32.0f, widget.requests[0].rect.bottom);
    EXPECT_EQ(4, widget.requests[1].child);

    // A child that does not answer counts as shown; one that answers 0 is hidden.
    LWidgetLayoutItem missing(&widget, 7, record);
    EXPECT_TRUE(missing.IsShown(nullptr));
    LWidgetLayoutItem hidden(&widget, 3, record);
    EXPECT_FALSE(hidden.IsShown(nullptr));
    hidden.Show(nullptr, true);
    EXPECT_EQ(kWidgetShowRequest, widget.requests.back().code);
    EXPECT_EQ(1u, widget.requests.back().data);
}

TEST(LayoutBuilders, WidgetRuleScalesByCharacterWidth)
{
    FakeWidget widget;
    LGridLayout layout(&widget);
    EXPECT_DOUBLE_EQ(1.0, layout.FontScale(nullptr, 8 * 100));
    widget.charWidth = 0;
    EXPECT_DOUBLE_EQ(0.3, layout.FontScale(nullptr, 8 * 100));
    LWidgetLayoutItem item(&widget, 1, LCellRecord());
    widget.charWidth = 4;
    EXPECT_DOUBLE_EQ(1.5, item.FontScale(nullptr, 4 * 126));
}

// A box layout gives every cell a row of its own: an empty cell becomes a spacer without size or
// stretch, a row spacer stretches across with the vertical weight given (100: the filler). Its
// clone is a box layout of the same rows.
TEST(LayoutBuilders, BoxLayoutRowsAndItsClone)
{
    LBoxLayout box(static_cast<LWindow*>(nullptr));
    struct Row {
        LLayoutCell* cell;
        LCellRecord expected; // width, height, horizontal and vertical stretch
    } rows[] = {
            {box.AddCell(nullptr), {0, 0, 0, 0}},
            {AddRowSpacer(box, 12), {0, 12, 100, 0}},
            {box.AddCell(new LCellSpacer(10, 10, 0, 0)), {10, 10, 0, 0}},
            {AddRowSpacer(box, 0, 100), {0, 0, 100, 100}},
    };
    for (const Row& row : rows) {
        ASSERT_NE(nullptr, row.cell);
        const LCellRecord& record = row.cell->Record();
        EXPECT_EQ(row.expected.minWidth, record.minWidth);
        EXPECT_EQ(row.expected.minHeight, record.minHeight);
        EXPECT_EQ(row.expected.horizontalStretch, record.horizontalStretch);
        EXPECT_EQ(row.expected.verticalStretch, record.verticalStretch);
    }
    box.MeasureFull();
    EXPECT_EQ(4, box.RowCount());
    EXPECT_EQ(1, box.ColumnCount());
    EXPECT_EQ(22, box.Record().minHeight);

    LLayoutCell* copy = box.Clone();
    auto* copiedBox = dynamic_cast<LBoxLayout*>(copy);
    ASSERT_NE(nullptr, copiedBox);
    copiedBox->MeasureFull();
    EXPECT_EQ(4, copiedBox->RowCount());
    EXPECT_EQ(22, copiedBox->Record().minHeight);
    EXPECT_EQ(10, copiedBox->Record().minWidth);
    delete copy;
}
