// Property commands on selected elements: a panel change over a selection as one undo step, the
// record of the edited element, the effect panels a record shows, and shapes made pens.
#include "document/paths/PathPoint.h"
#include "document/project/EditedElement.h"
#include "elements/RectangleElement.h"
#include "elements/commands/FreehandPanelCommands.h"
#include "elements/commands/PropertyPanels.h"
#include "elements/freehand/PaintedStrokes.h"

#include "testsupport/GdiplusSession.h"
#include "testsupport/RecoveryFolderSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Edits in this test program write recovery copies: they go to a scratch folder of its own.
const bool kRecoveryFolderPropertyCommands = RegisterRecoveryFolderSession();

const bool kGdiplusPropertyCommands = RegisterGdiplusSession();

// A host whose panels hold a stroke width of 7 and which logs the effect panels it shows or hides.
class WidthPanelHost : public ElementPanelHost {
public:
    std::string log;
    void MergeRectanglePanels(const RectangleProperties& record, RectangleProperties& out) override
    {
        out = record;
        out.strokeWidth = 7;
    }
    void LoadRectanglePanel(const RectangleProperties&) override { log += "R"; }
    void LoadLinePanel(const LineProperties&) override { log += "L"; }
    void ShowDropShadowPanel(const ShadowStyle&) override { log += "+S"; }
    void ShowInnerGlowPanel(const GlowStyle&) override { log += "+I"; }
    void ShowOuterGlowPanel(const GlowStyle&) override { log += "+O"; }
    void ShowBevelEmbossPanel(float) override { log += "+B"; }
    void HideDropShadowPanel() override { log += "-S"; }
    void HideInnerGlowPanel() override { log += "-I"; }
    void HideOuterGlowPanel() override { log += "-O"; }
    void HideBevelEmbossPanel() override { log += "-B"; }
};

int g_commitsPropertyCommands = 0;

struct SelectionFixture {
    ProjectDocument document{L"d.qvl"};
    Project* project = nullptr;
    std::vector<RectangleElement*> rectangles;
    std::vector<std::unique_ptr<Tool>> ownedTools;
    std::vector<Tool*> tools;

    SelectionFixture()
    {
        project = new Project(L"P", 400, 300, 72, 0xFF000000u, true);
        document.AddProject(project);
        for (int i = 0; i < 3; ++i) {
            RectangleProperties record;
            record.SetBounds(10.0f * i, 10, 10.0f * i + 30, 40);
            auto* rectangle = new RectangleElement(record);
            project->layers->AppendElement(rectangle);
            rectangles.push_back(rectangle);
            // The selection's tool for each rectangle: the base tool bound to it.
            ownedTools.emplace_back(new Tool(rectangle, 0, 0, false, false, 1, true));
            tools.push_back(ownedTools.back().get());
        }
    }
};

TEST(PropertyCommands, PanelChangeOverASelectionIsOneStep)
{
    SelectionFixture f;
    WidthPanelHost host;
    void* previousContext = nullptr;
    const EditCommitHook previous =
            SetEditCommitHook([](void*) { ++g_commitsPropertyCommands; }, nullptr, &previousContext);
    g_commitsPropertyCommands = 0;
    const uint32_t before = f.project->history.GetCount();
    ASSERT_TRUE(ApplyPanelChangeToSelection<RectangleProperties>(
            f.document, f.project->layers, f.tools,
            [&](const RectangleProperties& in, RectangleProperties& out) { MergePanelsIntoRecord(host, in, out); }));
    SetEditCommitHook(previous, previousContext);
    EXPECT_EQ(1, g_commitsPropertyCommands);

    ASSERT_EQ(before + 1, f.project->history.GetCount());
    auto* step = dynamic_cast<UndoActionGroup*>(f.project->history.head);
    ASSERT_NE(nullptr, step);
    wchar_t name[kUndoNameSize];
    step->GetName(name);
    EXPECT_STREQ(L"Multiple Selection modification", name);
    int children = 0;
    for (const UndoAction* action = step->head; action; action = action->next)
        ++children;
    EXPECT_EQ(3, children);
    for (RectangleElement* rectangle : f.rectangles)
        EXPECT_EQ(7.0f, rectangle->GetProperties().strokeWidth);

    f.document.Undo();
    for (RectangleElement* rectangle : f.rectangles)
        EXPECT_EQ(1.0f, rectangle->GetProperties().strokeWidth);
}

TEST(PropertyCommands, ALayerOutsideTheProjectFindsNothing)
{
    SelectionFixture f;
    Layer loose(L"Loose");
    const uint32_t before = f.project->history.GetCount();
    EXPECT_FALSE(ApplyPanelChangeToSelection<RectangleProperties>(
            f.document, &loose, f.tools, [](const RectangleProperties& in, RectangleProperties& out) { out = in; }));
    EXPECT_EQ(before, f.project->history.GetCount());
    EXPECT_EQ(nullptr, FindEditedElement(&f.document, f.tools[0], &loose));

    // Nothing found: defaults, and a record given to copy into stays as it was.
    RectangleProperties record;
    record.strokeWidth = 9;
    EXPECT_FALSE(CopyEditedProperties(&f.document, f.tools[0], &loose, record));
    EXPECT_EQ(9.0f, record.strokeWidth);
    EXPECT_TRUE(CopyEditedProperties(&f.document, f.tools[1], f.project->layers, record));
    EXPECT_EQ(10.0f, record.bounds.left);
    EXPECT_EQ(1.0f, GetEditedProperties<RectangleProperties>(nullptr, f.tools[0], f.project->layers).strokeWidth);
}

TEST(PropertyCommands, EffectPanelsFollowTheRecord)
{
    WidthPanelHost host;
    RectangleProperties record;
    ShadowStyle shadow;
    record.ShadowHolder::Set(&shadow);
    record.LOptionalValue::Set(3);
    ShowPropertiesInPanels(host, record);
    EXPECT_EQ("R+S-I-O+B", host.log);
    host.log.clear();
    ShowPropertiesInPanels(host, LineProperties());
    EXPECT_EQ("L-S-I-O-B", host.log);
}

TEST(PropertyCommands, ARectangleMadeAPenKeepsShadowBevelAndEraseStrokes)
{
    RectangleProperties shape;
    shape.strokeWidth = 6;
    shape.stroke = PaintValue::FromColour(LColor{0x336699, 200});
    ShadowStyle shadow;
    shape.ShadowHolder::Set(&shadow);
    shape.LOptionalValue::Set(4);
    GlowStyle glow;
    shape.SetFirst(&glow);
    shape.SetSecond(&glow);
    for (float x : {1.0f, 5.0f}) {
        EditablePath centre(100, 100);
        centre.AddPoint(PathPoint::NewAt({x, 2}), false, false);
        centre.AddPoint(PathPoint::NewAt({x + 10, 12}), false, false);
        shape.EraseMaskList::AddStroke(EraseStroke(centre, 3, 0, 0, 255, nullptr, nullptr, false, false));
    }

    PenProperties pen;
    PenRecordFromShape(shape, pen);
    EXPECT_EQ(6.0f, pen.width);
    EXPECT_EQ(0x336699u, pen.stroke.colour);
    EXPECT_EQ(nullptr, pen.fill);
    EXPECT_NE(nullptr, pen.shadow);
    ASSERT_TRUE(pen.HasValue());
    EXPECT_EQ(4.0f, pen.LOptionalValue::Get());
    EXPECT_EQ(2u, pen.GetCount());
    EXPECT_EQ(nullptr, pen.first);
    EXPECT_EQ(nullptr, pen.second);
}

TEST(PropertyCommands, APencilWidthFromThePanelsMovesWhereTheToolPicksTheStroke)
{
    SelectionFixture f;
    auto* pencil = new PencilStroke(PencilProperties());
    f.project->layers->AppendElement(pencil);
    std::unique_ptr<Tool> tool(pencil->CreateEditTool());
    auto* strokeTool = dynamic_cast<StrokeEditTool*>(tool.get());
    ASSERT_NE(nullptr, strokeTool);
    strokeTool->changed = 0;
    UndoActionGroup group(L"Panel");
    ASSERT_TRUE(ApplyPanelsToFreehandStroke<PencilProperties>(
            &f.document, strokeTool, f.project->layers,
            [](const PencilProperties& in, PencilProperties& out) {
                out = in;
                out.size = 30;
            },
            &group));
    EXPECT_EQ(30.0f, pencil->GetProperties().size);
    EXPECT_NE(nullptr, group.head);
    EXPECT_EQ(pencil->GetProperties().GetEffectMargin() + 15.0f, strokeTool->strokeHalfWidth);
    EXPECT_EQ(1, strokeTool->changed);

    // A tool whose element is not in the layer changes nothing; its record reads as the defaults.
    Layer loose(L"Loose");
    EXPECT_FALSE(ApplyPanelsToFreehandStroke<PencilProperties>(
            &f.document, strokeTool, &loose, [](const PencilProperties& in, PencilProperties& out) { out = in; },
            nullptr));
    EXPECT_EQ(10.0f, GetEditedProperties<PencilProperties>(&f.document, strokeTool, &loose).size);
}

} // namespace
