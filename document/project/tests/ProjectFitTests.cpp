#include "document/bases/ElementGroup.h"
#include "document/bases/Tool.h"
#include "document/project/BannerLayout.h"
#include "document/project/FitGeometry.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "testsupport/LayerTestElement.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

void ExpectRectProjectFit(const LRectF& actual, float left, float top, float right, float bottom)
{
    EXPECT_NEAR(actual.left, left, 1e-3f);
    EXPECT_NEAR(actual.top, top, 1e-3f);
    EXPECT_NEAR(actual.right, right, 1e-3f);
    EXPECT_NEAR(actual.bottom, bottom, 1e-3f);
}

TEST(FitGeometry, SplitIntoSlots)
{
    struct Case {
        int32_t count;
        int32_t index;
        bool alongX;
        LRectF expected;
    };
    const LRectF rect{10, 20, 110, 60};
    const Case cases[] = {
            {1, 0, true, {10, 20, 110, 60}},  {2, 0, true, {10, 20, 60, 60}},   {2, 1, true, {60, 20, 110, 60}},
            {4, 3, false, {10, 50, 110, 60}}, {4, 1, false, {10, 30, 110, 40}}, {0, 5, true, {10, 20, 110, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.index << " " << c.alongX);
        const LRectF& e = c.expected;
        ExpectRectProjectFit(SplitIntoSlots(rect, c.count, c.index, c.alongX), e.left, e.top, e.right, e.bottom);
    }
}

TEST(FitGeometry, OffsetBoxForRound)
{
    struct Case {
        int32_t anchor;
        int32_t round;
        bool wide;
        float dx; // in tenths of the container width and height
        float dy;
    };
    const Case cases[] = {
            {0, 1, true, 1, 1},  {2, 2, true, 2, 1},  {3, 1, true, -1, 1}, {3, 1, false, 1, -1},
            {3, 2, true, 2, 1},  {3, 2, false, 1, 2}, {4, 3, true, 1, 3},  {5, 2, false, 1, -2},
            {6, 1, true, -1, 1}, {8, 2, true, -2, 1}, {9, 1, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor << " round " << c.round << " wide " << c.wide);
        const LRectF container = c.wide ? LRectF{0, 0, 600, 300} : LRectF{0, 0, 300, 600};
        LRectF box{5, 5, 15, 25};
        OffsetBoxForRound(c.anchor, c.round, container, box);
        const float dx = c.dx * 0.1f * container.Width();
        const float dy = c.dy * 0.1f * container.Height();
        ExpectRectProjectFit(box, 5 + dx, 5 + dy, 15 + dx, 25 + dy);
    }
}

TEST(FitGeometry, PlaceBoxAnchors)
{
    // A 40 x 20 box in (0, 0, 200, 100) with margin 5.
    const float xs[3] = {5, 80, 155};
    const float ys[3] = {40, 5, 75};
    for (int32_t anchor = 0; anchor <= 8; ++anchor) {
        SCOPED_TRACE(anchor);
        const float x = xs[anchor / 3];
        const float y = ys[anchor % 3];
        ExpectRectProjectFit(PlaceBoxAtAnchor(anchor, 5, 40, 20, 0, 0, 200, 100), x, y, x + 40, y + 20);
    }
    // Unknown codes put the box at the corner, then the margin clips it.
    ExpectRectProjectFit(PlaceBoxAtAnchor(9, 5, 40, 20, 0, 0, 200, 100), 5, 5, 40, 20);
    // A box larger than the container is clipped to it, less the margin.
    ExpectRectProjectFit(PlaceBoxAtAnchor(4, 10, 300, 50, 0, 0, 200, 100), 10, 10, 190, 60);
}

// An element of any type id whose geometry is a box: scaled about the origin and moved by its corner.
class FitElement : public LayerTestElement {
public:
    class FitTool : public Tool {
    public:
        explicit FitTool(const Element* element) : m_element(element) {}
        bool IsForElement(const Element* element) const override { return element == m_element; }
        int32_t GetKind() const override { return static_cast<int32_t>(m_element->GetTypeId()); }

    private:
        const Element* m_element;
    };

    bool makesTool = false;

    FitElement(int32_t type, LRectF box, bool withTool = false)
    {
        typeId = static_cast<ElementTypeId>(type);
        bounds = box;
        makesTool = withTool;
    }
    Tool* CreateEditTool() override { return makesTool ? new FitTool(this) : nullptr; }
    void ScaleBy(float sx, float sy, bool) override
    {
        bounds = LRectF{bounds.left * sx, bounds.top * sy, bounds.right * sx, bounds.bottom * sy};
    }
    void SetPosition(float x, float y, bool relative, bool) override
    {
        if (relative)
            bounds.Offset(x, y);
        else
            bounds.MoveTo(x, y);
    }
};

// A 600 x 300 layout: text at the top centre (half the width, a fifth of the height), pictures at the
// left bottom (half of both). The design was made on a 1000 x 500 canvas.
struct FitFixture {
    BannerLayout layout;
    ProjectDocument document{L"d.qvl"};
    Project* project = nullptr;

    FitFixture()
    {
        layout.width = 600;
        layout.height = 300;
        layout.textAnchor = 4;
        layout.textWidthRatio = 0.5f;
        layout.textHeightRatio = 0.2f;
        layout.pictureAnchor = 2;
        layout.pictureWidthRatio = 0.5f;
        layout.pictureHeightRatio = 0.5f;
        project = new Project(L"P", 600, 300, 72, 0xFF000000u, true);
        document.AddProject(project);
    }
    FitElement* Add(int32_t type, LRectF box, bool withTool = false, ElementGroup* group = nullptr)
    {
        auto* element = new FitElement(type, box, withTool);
        element->group = group;
        project->layers->AppendElement(element);
        return element;
    }
    void Fit() { document.FitToSize(layout, 0, 0, 1000, 500); }
};

TEST(ProjectFit, LargeScaledAndCentredSmallInAnchorBoxesGroupsFollow)
{
    FitFixture f;
    FitElement* big = f.Add(2, {0, 0, 900, 400});
    FitElement* a = f.Add(2, {10, 10, 60, 30});
    FitElement* b = f.Add(1, {0, 0, 20, 20});
    ElementGroup* group = f.project->CreateGroup(false, false, L"G", nullptr);
    FitElement* c = f.Add(2, {100, 100, 150, 150}, false, group);
    FitElement* d = f.Add(2, {150, 100, 200, 120}, false, group);
    f.Fit();

    // Covering 90 percent of the old width: scaled by min(600 / 1000, 300 / 500) and centred.
    ExpectRectProjectFit(big->bounds, 30, 30, 570, 270);
    // Small elements take half their anchor box (0.35 of the canvas), anchors left bottom, then
    // centre bottom, then right bottom.
    ExpectRectProjectFit(a->bounds, 52.5f, 226.5f, 157.5f, 268.5f);
    ExpectRectProjectFit(b->bounds, 273.75f, 221.25f, 326.25f, 273.75f);
    ExpectRectProjectFit(c->bounds, 468.75f, 221.25f, 521.25f, 273.75f);
    // The rest of the group keeps its place beside the first element, at the same scale.
    ExpectRectProjectFit(d->bounds, 521.25f, 221.25f, 573.75f, 242.25f);
}

TEST(ProjectFit, AnchorOrderAndRounds)
{
    FitFixture f;
    std::vector<FitElement*> elements;
    for (int i = 0; i < 10; ++i)
        elements.push_back(f.Add(2, {0, 0, 20, 20}));
    f.Fit();
    const int32_t order[10] = {2, 5, 8, 0, 3, 6, 1, 4, 7, 2};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        LRectF box = PlaceBoxAtAnchor(order[i], 0, 210, 105, 0, 0, 600, 300);
        if (i == 9)
            box.Offset(60, 30); // the second round moves the left column right and down
        const LRectF& placed = elements[i]->bounds;
        EXPECT_NEAR((placed.left + placed.right) / 2, (box.left + box.right) / 2, 1e-3f);
        EXPECT_NEAR((placed.top + placed.bottom) / 2, (box.top + box.bottom) / 2, 1e-3f);
    }
}

TEST(ProjectFit, ASkipPastTheLastAnchorStartsANewRound)
{
    // The picture area sits at anchor 7, the last of the order, and a picture block takes it.
    FitFixture f;
    f.layout.pictureAnchor = 7;
    ElementGroup* kept = f.project->CreateGroup(false, true, L"K", nullptr);
    f.Add(2, {0, 0, 100, 50}, true, kept);
    std::vector<FitElement*> elements;
    for (int i = 0; i < 9; ++i)
        elements.push_back(f.Add(2, {0, 0, 20, 20}));
    f.Fit();
    const int32_t order[9] = {2, 5, 8, 0, 3, 6, 1, 4, 2};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        LRectF box = PlaceBoxAtAnchor(order[i], 0, 210, 105, 0, 0, 600, 300);
        if (i == 8)
            box.Offset(60, 30);
        const LRectF& placed = elements[i]->bounds;
        EXPECT_NEAR((placed.left + placed.right) / 2, (box.left + box.right) / 2, 1e-3f);
        EXPECT_NEAR((placed.top + placed.bottom) / 2, (box.top + box.bottom) / 2, 1e-3f);
    }
}

TEST(ProjectFit, BlocksAreMeasuredByTheirEditToolsBoxes)
{
    // The tool holds a box twice the element's size: the group is fitted by the tool's box.
    class BoxTool : public Tool {
    public:
        BoxTool() { SetBox(0, 0, 200, 100, true); }
    };
    class BoxedElement : public FitElement {
    public:
        using FitElement::FitElement;
        Tool* CreateEditTool() override { return new BoxTool(); }
    };
    FitFixture f;
    ElementGroup* kept = f.project->CreateGroup(false, true, L"K", nullptr);
    auto* picture = new BoxedElement(2, {0, 0, 100, 50});
    picture->group = kept;
    f.project->layers->AppendElement(picture);
    f.Fit();
    // The picture area (10, 140, 310, 290) over the tool's 200 x 100 box: scale 1.5.
    ExpectRectProjectFit(picture->bounds, 10, 140, 160, 215);
}

TEST(ProjectFit, BlocksFillTheAreasAndTheirAnchorsArePassedOver)
{
    FitFixture f;
    ElementGroup* kept = f.project->CreateGroup(false, true, L"K", nullptr);
    FitElement* picture = f.Add(2, {0, 0, 100, 50}, true, kept);
    FitElement* text1 = f.Add(13, {0, 0, 50, 20}, true);
    FitElement* text2 = f.Add(13, {0, 0, 30, 30}, true);
    FitElement* noTool = f.Add(13, {1, 2, 3, 4});
    FitElement* small = f.Add(2, {0, 0, 20, 20});

    int32_t textBlocks = 0;
    int32_t pictureBlocks = 0;
    f.project->CountFitItems(textBlocks, pictureBlocks);
    EXPECT_EQ(textBlocks, 3);
    EXPECT_EQ(pictureBlocks, 1);
    f.Fit();

    // The picture area (10, 140, 310, 290) takes the group at the scale of the group's box.
    ExpectRectProjectFit(picture->bounds, 10, 140, 310, 290);
    // Three text blocks share the text area (150, 10, 450, 70) side by side; a text whose edit tool
    // cannot be made keeps its place and its slot stays empty.
    ExpectRectProjectFit(text1->bounds, 150, 20, 250, 60);
    ExpectRectProjectFit(text2->bounds, 270, 10, 330, 70);
    ExpectRectProjectFit(noTool->bounds, 1, 2, 3, 4);
    // The first anchor (left bottom) is the picture area's: the small element goes to the centre bottom.
    ExpectRectProjectFit(small->bounds, 273.75f, 221.25f, 326.25f, 273.75f);
}

TEST(ProjectFit, LayerOfTheEditedElementKeepsItsPlace)
{
    FitFixture f;
    FitElement* edited = f.Add(2, {0, 0, 20, 20});
    FitElement* beside = f.Add(2, {5, 5, 25, 25});
    auto* top = new Layer(L"Top");
    f.project->AppendLayer(top);
    auto* above = new FitElement(2, {0, 0, 20, 20});
    top->AppendElement(above);
    FitElement::FitTool tool(edited);
    f.project->editTool = &tool;
    f.Fit();
    f.project->editTool = nullptr;

    ExpectRectProjectFit(edited->bounds, 0, 0, 20, 20);
    ExpectRectProjectFit(beside->bounds, 5, 5, 25, 25);
    // The other layer's element takes the first anchor box (left bottom).
    ExpectRectProjectFit(above->bounds, 78.75f, 221.25f, 131.25f, 273.75f);
}

TEST(ProjectFit, NothingWithoutProject)
{
    ProjectDocument document(L"d.qvl");
    BannerLayout layout;
    document.FitToSize(layout, 0, 0, 100, 100);
    EXPECT_EQ(document.currentProject, nullptr);
}

} // namespace
