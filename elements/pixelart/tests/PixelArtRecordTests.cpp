// The pixel-art record, its sorted list and the element: copies, erasing, moves and scaling, bounds,
// the edit tool's round trip and the project-file record.
#include "document/bases/ElementGroup.h"
#include "document/bases/ElementFactory.h"
#include "document/history/UndoAction.h"
#include "document/paths/PathPoint.h"
#include "elements/pixelart/PixelArtBrushElement.h"
#include "elements/pixelart/PixelBrushTool.h"
#include "elements/tests/ElementStreams.h"

#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

const bool kGdiplusPixelArtRecord = RegisterGdiplusSession();

using ChainCellList = std::vector<std::pair<int32_t, int32_t>>;

ChainCellList ChainPositionsOf(const PixelCell* chain)
{
    ChainCellList out;
    for (; chain; chain = chain->next)
        out.emplace_back(chain->x, chain->y);
    return out;
}

// A record whose chain lists the positions in the given order.
PixelArtProperties PixelRecordWithCells(const ChainCellList& positions, uint32_t colour = 0x0000FF)
{
    PixelArtProperties record;
    PixelCell* chain = nullptr;
    for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
        auto* cell = new PixelCell(it->first, it->second, colour, 200);
        cell->next = chain;
        chain = cell;
    }
    record.TakeCells(chain);
    return record;
}

EraseStroke EraseStrokeAcross(float x1, float y1, float x2, float y2, float width)
{
    EditablePath centre(100, 100);
    centre.AddPoint(PathPoint::NewAt({x1, y1}), false, false);
    centre.AddPoint(PathPoint::NewAt({x2, y2}), false, false);
    return EraseStroke(centre, width, 0, 0, 255, nullptr, nullptr, false, false);
}

TEST(PixelCellSortedList, KeepsKeysRisingAndIgnoresRepeats)
{
    PixelCellSortedList list;
    list.Reset(100);
    list.Insert(5, 1, 0x0000FF, 255);
    list.Insert(3, 1, 0x00FF00, 255);
    list.Insert(5, 1, 0xFF0000, 10); // the key of the last insertion: nothing
    list.Insert(4, 0, 0x00FF00, 255);
    list.Insert(5, 1, 0xFF0000, 10); // already listed: keeps its colour
    std::vector<int32_t> keys;
    for (const PixelCell* cell = list.head; cell; cell = cell->next)
        keys.push_back(cell->x + cell->y * 100);
    EXPECT_EQ((std::vector<int32_t>{4, 103, 105}), keys);
    EXPECT_EQ(0x0000FFu, list.head->next->next->colour);
    EXPECT_EQ(255, list.head->next->next->alpha);

    PixelArtProperties record;
    PixelCell* chain = list.Release();
    record.TakeCells(chain);
    EXPECT_EQ(nullptr, chain);
    EXPECT_EQ(3u, CountPixelCells(record.cells));
}

TEST(PixelArtProperties, CopiesListCellsInReverseOrder)
{
    const PixelArtProperties record = PixelRecordWithCells({{1, 1}, {2, 2}, {3, 3}});
    const PixelArtProperties copy(record);
    EXPECT_EQ((ChainCellList{{3, 3}, {2, 2}, {1, 1}}), ChainPositionsOf(copy.cells));
    PixelArtProperties assigned;
    assigned = copy;
    EXPECT_EQ((ChainCellList{{1, 1}, {2, 2}, {3, 3}}), ChainPositionsOf(assigned.cells));
}

TEST(PixelArtProperties, EraseDeletesCoveredCellsOrKeepsTheStroke)
{
    // Only (2, 2) lies under the stroke: it goes, and the stroke is not kept.
    PixelArtProperties record = PixelRecordWithCells({{0, 0}, {2, 2}});
    record.AddStroke(EraseStrokeAcross(1.5f, 2.5f, 3.5f, 2.5f, 2.0f));
    EXPECT_EQ((ChainCellList{{0, 0}}), ChainPositionsOf(record.cells));
    EXPECT_EQ(0u, record.GetCount());

    // Without cells nothing happens.
    PixelArtProperties empty;
    empty.AddStroke(EraseStrokeAcross(1.5f, 2.5f, 3.5f, 2.5f, 2.0f));
    EXPECT_EQ(0u, empty.GetCount());

    struct Case {
        const char* name;
        ChainCellList cells;
        ChainCellList left;
    };
    const Case kept[] = {
            // A cell outside the work image ends the walk; the cell before it is already gone.
            {"negative cell", {{2, 2}, {-3, 1}, {0, 0}}, {{-3, 1}, {0, 0}}},
            // 5001 x 5001 pixels would pass the work image's limit: nothing is deleted.
            {"huge image", {{2, 2}, {5000, 5000}}, {{2, 2}, {5000, 5000}}},
    };
    for (const Case& c : kept) {
        SCOPED_TRACE(c.name);
        PixelArtProperties keeps = PixelRecordWithCells(c.cells);
        keeps.AddStroke(EraseStrokeAcross(1.5f, 2.5f, 3.5f, 2.5f, 2.0f));
        EXPECT_EQ(c.left, ChainPositionsOf(keeps.cells));
        EXPECT_EQ(1u, keeps.GetCount());
    }
}

TEST(PixelArtElement, GeometryOperations)
{
    PixelArtBrushElement element(PixelRecordWithCells({{0, 0}, {3, 2}}));
    EXPECT_STREQ(L"Pixel Art Brush", element.GetDisplayName());
    EXPECT_STREQ(L"pixelbrush", element.GetTypeKey());
    EXPECT_EQ(ElementTypeId::PixelArtBrush, element.GetTypeId());
    EXPECT_FALSE(element.NeedsRasterCache());
    LRectF bounds{};
    element.GetBounds(bounds);
    EXPECT_EQ(0.0f, bounds.left);
    EXPECT_EQ(0.0f, bounds.top);
    EXPECT_EQ(4.0f, bounds.right);
    EXPECT_EQ(3.0f, bounds.bottom);

    // Moves subtract the rounded offset and are recorded into the container.
    UndoActionGroup group(L"Move");
    element.MoveBy(-1.6f, 2.5f, 0, 0, &group);
    ASSERT_NE(nullptr, group.head);
    wchar_t name[kUndoNameSize];
    group.head->GetName(name);
    EXPECT_STREQ(L"Pixel Art Brush Modification", name);
    ChainCellList moved = ChainPositionsOf(element.GetProperties().cells);
    std::sort(moved.begin(), moved.end());
    EXPECT_EQ((ChainCellList{{2, -3}, {5, -1}}), moved);
    group.Undo();
    element.GetBounds(bounds);
    EXPECT_EQ(4.0f, bounds.right);

    // Scaling rounds each product; cells that meet all stay.
    PixelArtBrushElement scaled(PixelRecordWithCells({{1, 1}, {2, 2}}));
    scaled.ScaleBy(0.5f, 0.5f, false);
    EXPECT_EQ((ChainCellList{{1, 1}, {1, 1}}), ChainPositionsOf(scaled.GetProperties().cells));

    PixelArtBrushElement empty(PixelArtProperties{});
    empty.GetBounds(bounds);
    EXPECT_EQ(0.0f, bounds.right);
    EXPECT_EQ(0.0f, bounds.bottom);
}

TEST(PixelArtElement, EraserOnTheElementDeletesCells)
{
    PixelArtBrushElement element(PixelRecordWithCells({{0, 0}, {2, 2}}));
    element.AddEraseStroke(EraseStrokeAcross(1.5f, 2.5f, 3.5f, 2.5f, 2.0f), false, nullptr);
    EXPECT_EQ((ChainCellList{{0, 0}}), ChainPositionsOf(element.GetProperties().cells));
    EXPECT_FALSE(element.HasEraseStrokes());
    PixelArtBrushElement outside(PixelRecordWithCells({{-3, 0}, {2, 2}}));
    outside.AddEraseStroke(EraseStrokeAcross(1.5f, 2.5f, 3.5f, 2.5f, 2.0f), false, nullptr);
    EXPECT_TRUE(outside.HasEraseStrokes());
}

TEST(PixelArtElement, EditToolRoundTrip)
{
    PixelArtProperties record = PixelRecordWithCells({{4, 5}, {7, 9}});
    record.brushSize = 3;
    PixelArtBrushElement element(record);
    std::unique_ptr<Tool> tool(element.CreateEditTool());
    auto* pixel = dynamic_cast<PixelBrushTool*>(tool.get());
    ASSERT_NE(nullptr, pixel);
    EXPECT_EQ(3, pixel->GetBrushSize());
    LRectF box{};
    pixel->GetBox(box);
    EXPECT_EQ(3.0f, box.left);
    EXPECT_EQ(4.0f, box.top);
    EXPECT_EQ(7.0f, box.right);
    EXPECT_EQ(9.0f, box.bottom);

    pixel->SelectInRect(LRectF{7, 9, 7, 9});
    pixel->SetColour(0x00FF00, 77);
    EXPECT_FALSE(element.ApplyEditTool(nullptr, true, nullptr));
    UndoActionGroup group(L"Apply");
    EXPECT_TRUE(element.ApplyEditTool(pixel, true, &group));
    EXPECT_NE(nullptr, group.head);
    const PixelArtProperties after = element.GetProperties();
    EXPECT_EQ(3, after.brushSize);
    int recoloured = 0;
    for (const PixelCell* cell = after.cells; cell; cell = cell->next)
        recoloured += cell->x == 7 && cell->colour == 0x00FF00 && cell->alpha == 77;
    EXPECT_EQ(1, recoloured);
    EXPECT_EQ(2u, CountPixelCells(after.cells));
}

TEST(PixelArtElement, FileRecordKeepsCellsVisibilityGroupAndStrokes)
{
    PixelArtBrushElement element(PixelRecordWithCells({{1, 2}, {3, 4}, {5, 6}}));
    element.visible = false;
    ElementGroup group(7, false, false, nullptr);
    element.group = &group;
    // An erase stroke that cannot delete cells stays with the element.
    PixelArtProperties withStroke = element.GetProperties();
    withStroke.EraseMaskList::AddStroke(EraseStrokeAcross(1, 1, 9, 9, 2));
    element.SetProperties(withStroke, false, nullptr);
    element.SetName(L"Sprite");
    const ChainCellList before = ChainPositionsOf(element.GetProperties().cells);

    int status = -1;
    const std::string stream = element_streams::SaveElement(element, &status);
    EXPECT_EQ(0, status);
    element.group = nullptr;

    InstallPixelArtElementKind();
    std::unique_ptr<Element> read(CreateElementFromTypeKey(L"pixelbrush"));
    ASSERT_NE(nullptr, read);
    ASSERT_EQ(0, element_streams::LoadElement(*read, stream));
    auto* pixel = dynamic_cast<PixelArtBrushElement*>(read.get());
    ASSERT_NE(nullptr, pixel);
    const PixelArtProperties back = pixel->GetProperties();
    EXPECT_EQ(ChainCellList(before.rbegin(), before.rend()), ChainPositionsOf(back.cells));
    EXPECT_EQ(200, back.cells->alpha);
    EXPECT_EQ(0x0000FFu, back.cells->colour);
    EXPECT_EQ(1, back.brushSize);
    EXPECT_FALSE(read->visible);
    EXPECT_EQ(7, read->fileGroupId);
    EXPECT_STREQ(L"Sprite", read->name);
    EXPECT_TRUE(read->HasEraseStrokes());

    // A cell without values takes the defaults; unknown values are passed over.
    using namespace element_streams;
    PixelArtBrushElement sparse(PixelArtProperties{});
    ASSERT_EQ(0, LoadElement(sparse, ElementStream(Container(9, Int(1011, 4) + Int(1999, 1)) + Int(1998, 3))));
    const PixelArtProperties one = sparse.GetProperties();
    ASSERT_EQ(1u, CountPixelCells(one.cells));
    EXPECT_EQ(0, one.cells->x);
    EXPECT_EQ(4, one.cells->y);
    EXPECT_EQ(255, one.cells->alpha);
}

// The tool the canvas keeps current follows its element when the cells changed under it (an undo of a
// move, say): the fresh tool's cells and box; unchanged cells keep the selection; a press in progress
// keeps the tool's own.
TEST(PixelArtElement, AToolTakesTheCellsOfAFreshToolUnlessPainting)
{
    PixelArtBrushElement element(PixelRecordWithCells({{4, 5}, {7, 9}}));
    std::unique_ptr<Tool> made(element.CreateEditTool());
    auto* shown = static_cast<PixelBrushTool*>(made.get());
    ASSERT_TRUE(shown->SelectInRect(LRectF{7, 9, 7, 9}));

    std::unique_ptr<Tool> same(element.CreateEditTool());
    ASSERT_TRUE(shown->FollowElementTool(*same));
    EXPECT_EQ(1u, shown->Selection().size());

    element.MoveBy(-10, -20, 0, 0, nullptr);
    std::unique_ptr<Tool> fresh(element.CreateEditTool());
    ASSERT_TRUE(shown->FollowElementTool(*fresh));
    EXPECT_TRUE(shown->GetBounds().Equals(LRectF{13, 24, 17, 29}));
    ChainCellList moved;
    for (const PixelCell& cell : shown->Cells())
        moved.emplace_back(cell.x, cell.y);
    std::sort(moved.begin(), moved.end());
    EXPECT_EQ((ChainCellList{{14, 25}, {17, 29}}), moved);
    EXPECT_TRUE(shown->Selection().empty());

    shown->SetScale(1.0f);
    bool redraw = false, changed = false;
    ASSERT_TRUE(shown->OnMouseDown(30.5f, 30.5f, redraw, changed));
    element.MoveBy(10, 20, 0, 0, nullptr);
    std::unique_ptr<Tool> back(element.CreateEditTool());
    EXPECT_FALSE(shown->FollowElementTool(*back));
    EXPECT_EQ(3u, shown->Cells().size()); // the two and the one being painted
}

} // namespace
