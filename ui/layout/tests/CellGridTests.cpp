#include "ui/layout/LDialogCellGrid.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

// A leaf that records where it was placed and how often it was shown or hidden.
class RecordingCell : public LLayoutCell {
public:
    RecordingCell(int minWidth, int minHeight, int horizontalStretch = 0, int verticalStretch = 0, int align = 0)
            : LLayoutCell(minWidth, minHeight, horizontalStretch, verticalStretch, align, align)
    {}
    void Place(LWindow*, int x, int y, int width, int height) override
    {
        placed = {x, y, x + width, y + height};
        ++placements;
    }
    void Show(LWindow*, bool show) override { (show ? shows : hides)++; }
    LLayoutCell* Clone() const override { return new RecordingCell(*this); }

    RECT placed = {};
    int placements = 0;
    int shows = 0;
    int hides = 0;
};

RecordingCell* Add(LCellGrid& grid, int minWidth, int minHeight, int horizontalStretch = 0, int verticalStretch = 0,
                   int align = 0)
{
    return static_cast<RecordingCell*>(
            grid.AddCell(new RecordingCell(minWidth, minHeight, horizontalStretch, verticalStretch, align)));
}

void ExpectRect(const RECT& rect, int left, int top, int right, int bottom)
{
    EXPECT_EQ(left, rect.left);
    EXPECT_EQ(top, rect.top);
    EXPECT_EQ(right, rect.right);
    EXPECT_EQ(bottom, rect.bottom);
}

} // namespace

TEST(FontScale, FollowsTheWidthInCharacters)
{
    struct Case {
        int charWidth;
        int width;
        double scale;
    } cases[] = {
            {0, 1000, 0.3}, {6, 150, 0.3}, {6, 180, 0.3},  {6, 186, 0.6}, {6, 360, 0.6}, {6, 480, 1.0},
            {6, 600, 1.0},  {6, 605, 1.0}, {6, 750, 1.25}, {6, 756, 1.5}, {-3, 90, 0.3},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.scale, FontScaleForCharWidth(c.charWidth, c.width)) << c.charWidth << " " << c.width;
}

TEST(CellGrid, AddCellBuildsRowsAndNullBecomesSpacer)
{
    LCellGrid grid(nullptr);
    LLayoutCell* first = Add(grid, 10, 10);
    EXPECT_FALSE(first->AutoScale());
    LLayoutCell* spacer = grid.AddCell(nullptr);
    ASSERT_NE(nullptr, spacer);
    EXPECT_EQ(0, spacer->Record().minWidth);
    grid.BeginRow();
    Add(grid, 5, 5);
    grid.MeasureFull();
    EXPECT_EQ(2, grid.RowCount());
    EXPECT_EQ(2, grid.ColumnCount());
    EXPECT_EQ(first, grid.FirstRow()->First());
    EXPECT_EQ(spacer, first->Next());
}

TEST(CellGrid, MeasuresMinimumMaximumAndStretch)
{
    LCellGrid grid(nullptr);
    Add(grid, 40, 20);
    Add(grid, 60, 10, 100)->Record().maxWidth = 200;
    grid.BeginRow();
    Add(grid, 30, 15, 0, 50);
    grid.MeasureFull();
    EXPECT_EQ(100, grid.Record().minWidth);
    EXPECT_EQ(35, grid.Record().minHeight);
    EXPECT_EQ(240, grid.Record().maxWidth);
    EXPECT_EQ(100, grid.Record().horizontalStretch);
    EXPECT_EQ(50, grid.Record().verticalStretch);
    EXPECT_EQ(40, grid.ColumnStart(1));
    EXPECT_EQ(20, grid.RowStart(1));

    // One unbounded stretching cell makes the whole width unbounded.
    grid.BeginRow();
    Add(grid, 1, 1, 100);
    grid.MeasureFull();
    EXPECT_EQ(INT_MAX, grid.Record().maxWidth);
}

TEST(CellGrid, SpanningCellWidensOnlyItsLastColumn)
{
    LCellGrid grid(nullptr);
    Add(grid, 30, 10);
    Add(grid, 20, 10);
    Add(grid, 10, 10);
    grid.BeginRow();
    Add(grid, 80, 10)->Record().columnSpan = 2;
    grid.MeasureFull();
    EXPECT_EQ(30, grid.ColumnStart(1));
    EXPECT_EQ(80, grid.ColumnStart(2));
    EXPECT_EQ(90, grid.ColumnStart(3));
}

TEST(CellGrid, ZeroStretchKeepsMinimumColumns)
{
    LCellGrid grid(nullptr);
    RecordingCell* left = Add(grid, 30, 10);
    RecordingCell* right = Add(grid, 20, 10);
    grid.Place(nullptr, 5, 7, 300, 100);
    ExpectRect(left->placed, 5, 7, 35, 17);
    ExpectRect(right->placed, 35, 7, 55, 17);
}

TEST(CellGrid, ExtraRoomGoesByStretchAndCellsAlign)
{
    LCellGrid grid(nullptr);
    grid.SetAutoScale(false);
    RecordingCell* fixed = Add(grid, 20, 10, 0, 100, 1);
    fixed->Record().maxHeight = 10;
    RecordingCell* wide = Add(grid, 20, 10, 100, 100);
    RecordingCell* wider = Add(grid, 20, 10, 300, 100, 2);
    wider->Record().maxWidth = 50;
    wider->Record().maxHeight = 20;
    grid.Place(nullptr, 0, 0, 460, 40);
    // 400 extra pixels: column 1 takes a quarter, column 2 three quarters.
    EXPECT_EQ(20, grid.ColumnPosition(1));
    EXPECT_EQ(140, grid.ColumnPosition(2));
    EXPECT_EQ(460, grid.ColumnPosition(3));
    ExpectRect(fixed->placed, 0, 15, 20, 25);
    ExpectRect(wide->placed, 20, 0, 140, 40);
    ExpectRect(wider->placed, 410, 20, 460, 40);
}

TEST(CellGrid, HiddenCellsAndRowSpans)
{
    LCellGrid grid(nullptr);
    RecordingCell* tall = Add(grid, 10, 50);
    tall->Record().rowSpan = 2;
    Add(grid, 10, 10);
    grid.BeginRow();
    Add(grid, 10, 10);
    RecordingCell* hidden = Add(grid, 500, 500);
    hidden->SetVisible(false);
    grid.MeasureFull();
    EXPECT_EQ(2, grid.RowCount());
    EXPECT_EQ(20, grid.Record().minWidth);
    EXPECT_EQ(50, grid.Record().minHeight);
    EXPECT_EQ(10, grid.RowStart(1));
    grid.Place(nullptr, 0, 0, 20, 50);
    EXPECT_EQ(0, hidden->placements);
}

TEST(CellGrid, ColumnThresholdHidesAndShowsOnce)
{
    LCellGrid grid(nullptr);
    grid.SetAutoScale(false);
    Add(grid, 10, 10);
    RecordingCell* optional = Add(grid, 10, 10);
    ASSERT_TRUE(grid.SetColumnThreshold(1, 1.0));

    grid.Measure(0.6);
    EXPECT_FALSE(grid.IsColumnShown(1));
    EXPECT_EQ(10, grid.Record().minWidth);
    grid.Place(nullptr, 0, 0, 100, 10);
    EXPECT_EQ(1, optional->hides);
    EXPECT_EQ(0, optional->placements);

    grid.Measure(1.0);
    EXPECT_TRUE(grid.IsColumnShown(1));
    EXPECT_DOUBLE_EQ(1.0 - 0.0001, grid.Threshold());
    grid.Place(nullptr, 0, 0, 100, 10);
    grid.Place(nullptr, 0, 0, 100, 10);
    EXPECT_EQ(1, optional->shows);
    EXPECT_EQ(1, optional->hides);
}

TEST(CellGrid, FitToWidthHidesColumnsThenStacks)
{
    LCellGrid grid(nullptr);
    Add(grid, 50, 10, 0, 0, 1);
    Add(grid, 50, 20);
    Add(grid, 50, 30);
    grid.SetColumnThreshold(2, 1.25);
    grid.SetStackThreshold(0.6);

    grid.FitToWidth(1.5, 150);
    EXPECT_EQ(3, grid.ColumnCount());
    EXPECT_TRUE(grid.IsColumnShown(2));

    grid.FitToWidth(1.5, 120);
    EXPECT_FALSE(grid.IsStacked());
    EXPECT_FALSE(grid.IsColumnShown(2));
    EXPECT_EQ(100, grid.Record().minWidth);

    grid.FitToWidth(1.5, 60);
    EXPECT_TRUE(grid.IsStacked());
    EXPECT_EQ(50, grid.Record().minWidth);
    EXPECT_EQ(30, grid.Record().minHeight);
}

TEST(CellGrid, StackedCellsGoOneBelowTheOther)
{
    LCellGrid grid(nullptr);
    grid.SetAutoScale(false);
    grid.SetStackThreshold(1.0);
    RecordingCell* centred = Add(grid, 20, 10, 0, 0, 1);
    RecordingCell* full = Add(grid, 30, 15, 100);
    grid.Measure(0.6);
    ASSERT_TRUE(grid.IsStacked());
    grid.Place(nullptr, 0, 0, 100, 100);
    ExpectRect(centred->placed, 40, 0, 60, 10);
    ExpectRect(full->placed, 0, 10, 100, 25);
}

TEST(CellGrid, NestedGridsMeasureAndCloneDeeply)
{
    LCellGrid grid(nullptr);
    Add(grid, 10, 10);
    LCellGrid* inner = static_cast<LCellGrid*>(grid.AddCell(new LCellGrid(nullptr)));
    Add(*inner, 25, 5);
    inner->BeginRow();
    Add(*inner, 15, 7);
    grid.MeasureFull();
    EXPECT_EQ(25, inner->Record().minWidth);
    EXPECT_EQ(35, grid.Record().minWidth);
    EXPECT_EQ(12, grid.Record().minHeight);

    LLayoutCell* copy = grid.Clone();
    ASSERT_NE(nullptr, copy);
    copy->MeasureFull();
    EXPECT_EQ(35, copy->Record().minWidth);
    EXPECT_EQ(12, copy->Record().minHeight);
    delete copy;
}

TEST(DialogCellGrid, ModeOtherThanOneMeasuresAtFullScale)
{
    LDialogCellGrid grid(nullptr);
    EXPECT_DOUBLE_EQ(0.3, grid.FontScale(nullptr, 480));
    grid.SetMode(0);
    EXPECT_DOUBLE_EQ(2.0, grid.FontScale(nullptr, 480));
    EXPECT_FALSE(grid.HasContent());
    Add(grid, 1, 1);
    EXPECT_TRUE(grid.HasContent());
    grid.Destroy();
    EXPECT_FALSE(grid.HasContent());
}
