// The preset commands on the frame: a copy of the project at a banner size, presets added from their
// lists (several elements on a layer and group of their own, one on the current layer), the template
// wizard, and the crop tool's rectangle handed to the editor.
#include "shell/documents/tests/DocumentFrameFixture.h"
#include "shell/tests/ShellFrameFixture.h"

#include "document/bases/Element.h"
#include "document/bases/ElementGroup.h"
#include "document/bases/ElementPreset.h"
#include "document/history/UndoAction.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/records/PaintValue.h"
#include "editor/canvas/CanvasView.h"
#include "editor/galleries/PresetGalleries.h"
#include "elements/RectangleElement.h"
#include "foundation/settings/LSettings.h"
#include "imaging/brush/CustomBrushStyle.h"
#include "panels/ToolPanelMakers.h"
#include "panels/brushes/CustomBrushOptionsPanel.h"
#include "shell/EditorTools.h"
#include "tools/ToolPanelHost.h"
#include "tools/ToolPanelTable.h"
#include "shell/canvas/EditorBackground.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using doctest::CountDocuments;
using doctest::CountElements;

namespace {

RectangleElement* NewRectangle(float left, float top, float right, float bottom)
{
    RectangleProperties record;
    record.bounds = LRectF{left, top, right, bottom};
    record.strokeWidth = 0.0f;
    return new RectangleElement(record);
}

// Preset lists of the test: 3001's first entry holds two rectangles, 3201's first one; the third
// preset brush (3403) is a stamp turned by 21 degrees.
class TestPresets : public PresetGallerySource {
public:
    TestPresets()
            : pair(200, 100, NewRectangle(0, 0, 40, 20), L"Twins"), single(100, 100, NewRectangle(0, 0, 30, 30), L"One")
    {
        pair.Append(NewRectangle(60, 0, 100, 20));
        LImage stamp;
        stamp.Create(0, 8, 8);
        stamp.Fill(0xFF000000u);
        brush.SetStampImage(stamp);
        brush.angle = 21.0f;
        brush.SetSize(12.0f);
    }
    const CustomBrushStyle* PresetBrushOf(int index) const override { return index == 2 ? &brush : nullptr; }
    CustomBrushStyle brush;
    std::vector<PresetGalleryItem> PresetsOf(int) const override { return {}; }
    const ElementPreset* PresetOf(int firstCommand, int index) const override
    {
        if (index != 0)
            return nullptr;
        return firstCommand == kCmdCallToActionFirst ? &pair : firstCommand == kCmdShapeButtonFirst ? &single : nullptr;
    }
    ElementPreset pair;
    ElementPreset single;
};

std::vector<std::wstring> PresetLayerNames(const Project& project)
{
    std::vector<std::wstring> names;
    for (const Layer* layer = project.layers; layer; layer = layer->next)
        names.push_back(layer->name);
    return names;
}

std::wstring StepName(Project& project, uint32_t index)
{
    wchar_t name[kUndoNameSize] = {};
    if (UndoAction* action = project.history.GetAt(index))
        action->GetName(name);
    return name;
}

ProjectDocument* g_wizardDocument = nullptr;
int g_wizardRuns = 0;

ProjectDocument* RunTestWizard(HWND)
{
    ++g_wizardRuns;
    ProjectDocument* document = g_wizardDocument;
    g_wizardDocument = nullptr;
    return document;
}

class PresetCommandsTest : public doctest::DocumentFrameTest {
protected:
    void SetUp() override
    {
        DocumentFrameTest::SetUp();
        m_previousWizard = SetTemplateWizardRunner(nullptr);
    }
    void TearDown() override
    {
        SetTemplateWizardRunner(m_previousWizard);
        DocumentFrameTest::TearDown();
    }

private:
    TemplateWizardRunner m_previousWizard = nullptr;
};

// With the option panels of the program, so that the custom brush has its panel.
class PresetBrushTest : public PresetCommandsTest {
protected:
    void SetUp() override
    {
        m_previousMaker = GetToolPanelMaker();
        InstallToolPanelMakers();
        PresetCommandsTest::SetUp();
    }
    void TearDown() override
    {
        PresetCommandsTest::TearDown();
        SetToolPanelMaker(m_previousMaker);
    }

private:
    ToolPanelMaker m_previousMaker = nullptr;
};

} // namespace

TEST_F(PresetCommandsTest, BannerSizeCopiesTheLayersToANewProjectWithItsOwnBackground)
{
    ASSERT_TRUE(NewRenderedProject());
    Project& original = *CurrentProject();
    original.Resize(600, 500, 72, false);
    GradientStyle gradient;
    gradient.Init({0.0f, 0.0f}, {1.0f, 1.0f}, LColor{RGB(255, 0, 0), 255}, LColor{RGB(0, 0, 255), 255});
    ASSERT_TRUE(ApplyBackgroundPaint(original, PaintValue::FromGradient(gradient), true));
    ASSERT_TRUE(DrawRectangle(100, 100, 300, 200));
    const std::wstring name = original.name;
    const int documents = CountDocuments(editor);

    Command(kCmdBannerSizeFirst + 1); // "Medium Rectangle", 300 x 250
    ASSERT_EQ(documents + 1, CountDocuments(editor));
    Project& copy = *CurrentProject();
    ASSERT_NE(&original, &copy);
    EXPECT_EQ(name + L"-1", copy.name);
    EXPECT_EQ(300, copy.width);
    EXPECT_EQ(250, copy.height);
    EXPECT_EQ(72, copy.resolution);
    EXPECT_EQ(original.background, copy.background);
    // The drawing came along; the background is one canvas-sized rectangle again, and nothing is recorded.
    EXPECT_EQ((std::vector<std::wstring>{L"Background Image", L"Layer"}), PresetLayerNames(copy));
    const Layer* background = FindBackgroundImageLayer(copy);
    ASSERT_NE(nullptr, background);
    ASSERT_EQ(1, CountElements(background));
    LRectF box;
    background->elements->GetBounds(box);
    EXPECT_NEAR(300.0f, box.Width(), 1.0f);
    EXPECT_NEAR(250.0f, box.Height(), 1.0f);
    EXPECT_EQ(1, CountElements(copy.GetLastLayer()));
    EXPECT_EQ(0u, copy.history.GetCount());
    // The original is unchanged; the next copy (of the copy, now current) takes the next number.
    EXPECT_EQ(600, original.width);
    Command(kCmdBannerSizeFirst);
    EXPECT_EQ(name + L"-1-2", std::wstring(CurrentProject()->name));
    EXPECT_EQ(336, CurrentProject()->width);
}

TEST_F(PresetCommandsTest, PresetsGoOnTheirOwnLayerAndGroupOrOntoTheCurrentLayer)
{
    auto source = std::make_unique<TestPresets>();
    editor.SetPresetGallerySource(std::move(source));
    ASSERT_TRUE(NewRenderedProject());
    Project& project = *CurrentProject();

    // Two elements: a layer "<name>_<n>" with a group of its own, per insertion, each one step.
    Command(kCmdCallToActionFirst);
    Command(kCmdCallToActionFirst);
    EXPECT_EQ((std::vector<std::wstring>{L"Layer", L"Twins_1", L"Twins_2"}), PresetLayerNames(project));
    EXPECT_EQ(L"Add Twins", StepName(project, 0));
    EXPECT_EQ(2u, project.history.GetCount());
    const Layer* second = project.GetLastLayer();
    ASSERT_EQ(2, CountElements(second));
    ASSERT_NE(nullptr, second->elements->group);
    EXPECT_EQ(second->elements->group, second->elements->next->group);
    EXPECT_NE(project.layers->next->elements->group, second->elements->group);
    // The pair keeps its spacing and its box is centred in the visible area.
    const LRectF area = editor.VisibleCanvasArea();
    LRectF a, b;
    second->elements->GetBounds(a);
    second->elements->next->GetBounds(b);
    EXPECT_NEAR(60.0f, std::abs(b.left - a.left), 0.5f);
    const float centre = (std::min(a.left, b.left) + std::max(a.right, b.right)) / 2.0f;
    EXPECT_NEAR((area.left + area.right) / 2.0f, centre, 1.0f);
    EXPECT_STREQ(L"", editor.CurrentToolKey()); // the Select tool

    // One element: onto the current layer as "Create Element"; undo takes it away again.
    Command(kCmdShapeButtonFirst);
    EXPECT_EQ(3u, PresetLayerNames(project).size());
    EXPECT_EQ(3, CountElements(CurrentLayer()));
    EXPECT_EQ(L"Create Element", StepName(project, 0));
    editor.CurrentDocument()->Undo();
    EXPECT_EQ(2, CountElements(CurrentLayer()));

    // A preset missing from its list does nothing.
    const uint32_t steps = project.history.GetCount();
    Command(kCmdCallToActionFirst + 1);
    Command(kCmdPresetTextFirst);
    EXPECT_EQ(steps, project.history.GetCount());
}

TEST_F(PresetCommandsTest, TemplateWizardOpensItsDocumentOrSaysItIsMissing)
{
    // Without a wizard the command says so.
    Command(kCmdStartTemplateWizard);
    ASSERT_NE(nullptr, editor.LastHint());
    EXPECT_STREQ(L"This command is not available in this build yet.", editor.LastHint());

    SetTemplateWizardRunner(RunTestWizard);
    g_wizardRuns = 0;
    // Cancelled with no project open: the Select tool.
    Command(kCmdStartTemplateWizard);
    EXPECT_EQ(1, g_wizardRuns);
    EXPECT_EQ(nullptr, editor.CurrentDocument());

    auto* document = new ProjectDocument(L"From a template");
    document->AddProject(new Project(L"From a template", 400, 300, 72, 0xFFFFFFFFu, true));
    g_wizardDocument = document;
    Command(kCmdStartTemplateWizard);
    EXPECT_EQ(document, editor.CurrentDocument());
    EXPECT_TRUE(document->fromTemplate);
}

TEST_F(PresetCommandsTest, CropRectangleIsTakenOnlyFromTheCanvasLedger)
{
    ASSERT_TRUE(NewRenderedProject());
    Project& project = *CurrentProject();
    const int32_t width = project.width;
    const HWND frame = window;
    const UINT code = WM_APP_NOTIFY_BASE + 25;

    // A rectangle the canvas never handed out changes nothing.
    LRectF stranger{10, 10, 110, 60};
    SendMessageW(frame, code, reinterpret_cast<WPARAM>(&stranger), 0);
    EXPECT_EQ(width, project.width);

    auto* box = new LRectF{-20, 10, 100, 60};
    ASSERT_TRUE(editor.Canvas()->HandOffs().Add(box, [](void* block) { delete static_cast<LRectF*>(block); }));
    SendMessageW(frame, code, reinterpret_cast<WPARAM>(box), 0);
    Settled();
    EXPECT_FALSE(editor.Canvas()->HandOffs().Holds(box));
    EXPECT_EQ(100, project.width); // the negative left was cut to 0
    EXPECT_EQ(50, project.height);
    EXPECT_EQ(L"Crop", StepName(project, 0));
}

TEST_F(PresetBrushTest, APresetBrushIsListedOnceAndBecomesTheCustomBrush)
{
    wchar_t list[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, list);
    wcscat_s(list, L"quorvel-preset-brush-list.dat");
    DeleteFileW(list);
    CustomBrushOptionsPanel::SetBrushListPathForTesting(list);
    editor.SetPresetGallerySource(std::make_unique<TestPresets>());
    ASSERT_TRUE(NewRenderedProject());
    Command(kCmdCustomBrushTool); // the custom brush: its panel is made
    auto* panel = dynamic_cast<CustomBrushOptionsPanel*>(editor.Tools()->PanelHost()->GetPanel(ToolPanel::CustomBrush));
    ASSERT_NE(panel, nullptr);
    ASSERT_STREQ(editor.CurrentToolKey(), L"custombrush");
    const int before = panel->BrushList().GetCount();

    // A preset brush not loaded does nothing.
    Command(kCmdPresetBrushFirst);
    EXPECT_EQ(panel->BrushList().GetCount(), before);
    EXPECT_EQ(ReadSettingInt(L"Brush", L"Preset_0", -1), -1);

    // The first use lists it, keeps its place and makes it the brush of the panel and the canvas.
    Command(kCmdPresetBrushFirst + 2);
    EXPECT_EQ(panel->BrushList().GetCount(), before + 1);
    EXPECT_EQ(ReadSettingInt(L"Brush", L"Preset_2", -1), before);
    EXPECT_EQ(panel->SelectedBrush(), before);
    EXPECT_EQ(panel->BrushStyle()->angle, 21.0f);
    EXPECT_EQ(editor.Canvas()->BrushTipStyle().angle, 21.0f);
    EXPECT_EQ(editor.Canvas()->BrushDiameter(), 24.0f);
    // Used again it is selected, not listed twice.
    Command(kCmdPresetBrushFirst + 2);
    EXPECT_EQ(panel->BrushList().GetCount(), before + 1);

    CustomBrushOptionsPanel::SetBrushListPathForTesting(nullptr);
    DeleteFileW(list);
}

TEST_F(PresetCommandsTest, ElementStylesSetTheSelectedElementsBlendModeAsOneStep)
{
    ASSERT_TRUE(NewRenderedProject());
    ASSERT_TRUE(DrawRectangle(40, 40, 140, 100));
    Element* element = CurrentLayer()->elements;
    ASSERT_NE(element, nullptr);
    Project& project = *CurrentProject();
    const uint32_t steps = project.history.GetCount();
    struct Case {
        int command;
        int32_t mode;   // the element's mode afterwards
        uint32_t added; // steps added
    };
    const Case cases[] = {
            {kCmdElementStyleFirst + 1, 1, 1}, // "Multiply"
            {kCmdElementStyleFirst + 1, 1, 0}, // its own mode again: nothing
            {kCmdElementStyleFirst + 9, 9, 1}, // "Dodge"
            {3710, 10, 1},                     // the plain mix
            {kCmdElementStyleFirst, 0, 1},     // "None"
            {3711, 0, 0},                      // past the styles
    };
    uint32_t expected = steps;
    for (const Case& c : cases) {
        Command(c.command);
        expected += c.added;
        EXPECT_EQ(element->GetBlendMode(), c.mode) << c.command;
        EXPECT_EQ(project.history.GetCount(), expected) << c.command;
    }
    EXPECT_EQ(StepName(project, 0), L"Rectangle Modification");

    // A locked layer, or no selected element, keeps the element as it is.
    CurrentLayer()->locked = true;
    Command(kCmdElementStyleFirst + 3);
    CurrentLayer()->locked = false;
    editor.Canvas()->EndCurrentTool();
    Command(kCmdElementStyleFirst + 3);
    EXPECT_EQ(element->GetBlendMode(), 0);
    EXPECT_EQ(project.history.GetCount(), expected);
}
