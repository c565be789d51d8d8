// The banner dialog's editor callers: New Banner Ad makes a banner project, Change Background gives the
// current project a colour or a "Background Image" layer as one undo step, and an older background
// layer goes when a new background comes.
#include "shell/tests/ShellFrameFixture.h"

#include "document/bases/Element.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/records/PaintValue.h"
#include "elements/RectangleElement.h"
#include "imaging/PixelFormat.h"
#include "panels/ColourSwatch.h"
#include "shell/canvas/EditorBackground.h"
#include "testsupport/LayerTestElement.h"
#include "testsupport/ModalDialogDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::wstring> LayerNames(const Project& project)
{
    std::vector<std::wstring> names;
    for (const Layer* layer = project.layers; layer; layer = layer->next)
        names.push_back(layer->name);
    return names;
}

const std::wstring& CurrentLayerName(const Project& project)
{
    static std::wstring name;
    name.clear();
    for (const Layer* layer = project.layers; layer; layer = layer->next)
        if (layer->current)
            name = layer->name;
    return name;
}

// A copy of the fill of the background rectangle on the project's background layer; false without one.
bool BackgroundFill(const Project& project, PaintValue& fill)
{
    const Layer* layer = FindBackgroundImageLayer(project);
    if (!layer || !layer->elements || layer->elements->next)
        return false;
    const auto* rectangle = dynamic_cast<const RectangleElement*>(layer->elements);
    if (!rectangle)
        return false;
    const RectangleProperties record = rectangle->GetProperties();
    EXPECT_FLOAT_EQ(static_cast<float>(project.width), record.bounds.right);
    EXPECT_FLOAT_EQ(static_cast<float>(project.height), record.bounds.bottom);
    EXPECT_EQ(0, record.stroke.alpha); // no stroke
    if (!record.fill)
        return false;
    fill = *record.fill;
    return true;
}

PaintValue GradientPaint()
{
    GradientStyle gradient;
    gradient.Init({0.0f, 0.0f}, {1.0f, 1.0f}, LColor{RGB(255, 0, 0), 255}, LColor{RGB(0, 0, 255), 255});
    return PaintValue::FromGradient(gradient);
}

} // namespace

TEST(EditorBackground, PicturesAndGradientsGoOnABottomLayerAndColoursIntoTheCanvasAsOneStep)
{
    Project project(L"banner", 300, 250, 72, 0xFFFFFFFFu, true);
    project.layers->current = true;

    // A colour without the change flag changes nothing and records nothing.
    EXPECT_FALSE(ApplyBackgroundPaint(project, PaintValue::FromColour(LColor{RGB(10, 20, 30), 255}), false));
    EXPECT_EQ(0u, project.history.GetCount());

    // A gradient: a background rectangle on "Background Image" below the current layer, which stays current.
    ASSERT_TRUE(ApplyBackgroundPaint(project, GradientPaint(), true));
    EXPECT_EQ((std::vector<std::wstring>{L"Background Image", L"Layer"}), LayerNames(project));
    EXPECT_EQ(L"Layer", CurrentLayerName(project));
    EXPECT_EQ(L"Background image creation", NewestStepName(project.history));
    PaintValue fill;
    ASSERT_TRUE(BackgroundFill(project, fill));
    EXPECT_TRUE(fill.IsGradient());
    EXPECT_EQ(0xFFFFFFFFu, project.background);

    // A picture replaces the gradient's layer; the picture is the project's own copy.
    LImage picture;
    picture.Create(kPixelFormatBGRA32, 300, 250);
    ASSERT_TRUE(picture.IsValid());
    PaintValue pictured;
    pictured.pattern = &picture;
    ASSERT_TRUE(ApplyBackgroundPaint(project, pictured, true));
    pictured.pattern = nullptr;
    EXPECT_EQ((std::vector<std::wstring>{L"Background Image", L"Layer"}), LayerNames(project));
    ASSERT_TRUE(BackgroundFill(project, fill));
    ASSERT_NE(nullptr, fill.pattern);
    EXPECT_NE(&picture, fill.pattern);
    EXPECT_EQ(300, fill.pattern->format.width);

    // A colour with the change flag: the canvas colour, and the picture's layer goes.
    ASSERT_TRUE(ApplyBackgroundPaint(project, PaintValue::FromColour(LColor{RGB(255, 0, 0), 128}), true));
    EXPECT_EQ((std::vector<std::wstring>{L"Layer"}), LayerNames(project));
    EXPECT_EQ(0x80FF0000u, project.background);
    EXPECT_EQ(3u, project.history.GetCount());

    // Each change is one step: undo brings the picture's layer and the white canvas back.
    project.history.Undo();
    EXPECT_EQ((std::vector<std::wstring>{L"Background Image", L"Layer"}), LayerNames(project));
    EXPECT_EQ(0xFFFFFFFFu, project.background);
    project.history.Undo();
    project.history.Undo();
    EXPECT_EQ((std::vector<std::wstring>{L"Layer"}), LayerNames(project));
    project.history.Redo();
    EXPECT_EQ((std::vector<std::wstring>{L"Background Image", L"Layer"}), LayerNames(project));
}

namespace {

class EditorBackgroundTest : public shelltest::ShownEditorTest {
protected:
    EditorBackgroundTest() : ShownEditorTest(L"HAgnM4ivRr2m") {} // "Untitled", plain message boxes
    void TearDown() override
    {
        SetColourPickerHook(m_oldPicker);
        ShownEditorTest::TearDown();
    }
    ColourPickerHook m_oldPicker = GetColourPickerHook();
};

LColor g_backgroundColour = {0, 255};

bool PickBackgroundColour(LWindow*, LColor& colour, bool)
{
    colour = g_backgroundColour;
    return true;
}

} // namespace

TEST_F(EditorBackgroundTest, NewBannerMakesABannerProjectOfTheChosenSizeAndFill)
{
    struct Case {
        int command;
        int radio;
        const wchar_t* name;
        uint32_t background;
        std::vector<std::wstring> layers;
        uint32_t steps;
    };
    const Case cases[] = {
            {kCmdNewBanner, 110, L"Untitled", 0x00FFFFFFu, {L"Layer"}, 0},
            {kCmdBannerTabNew, 114, L"Untitled 1", 0x00000000u, {L"Background Image", L"Layer"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        std::wstring title;
        ModalDialogDriver driver([&](HWND dialog, int) {
            title = ModalDialogDriver::Text(dialog);
            ModalDialogDriver::Choose(dialog, 103, 2); // "Medium Rectangle 300 x 250px"
            ModalDialogDriver::Press(dialog, c.radio);
            ModalDialogDriver::PostPress(dialog, IDOK);
        });
        const ProjectDocument* before = editor.CurrentDocument();
        SendMessageW(window, WM_COMMAND, c.command, 0);
        ASSERT_NE(before, editor.CurrentDocument());
        EXPECT_EQ(L"Create New Banner Ad", title);
        const Project& project = *editor.CurrentDocument()->currentProject;
        EXPECT_EQ(300, project.width);
        EXPECT_EQ(250, project.height);
        EXPECT_EQ(72, project.resolution);
        EXPECT_STREQ(c.name, project.name);
        EXPECT_EQ(c.background, project.background);
        EXPECT_EQ(c.layers, LayerNames(project));
        if (c.steps != 0) { // the background layer went below the layer the user draws on
            EXPECT_EQ(L"Layer", CurrentLayerName(project));
        }
        EXPECT_EQ(c.steps, const_cast<Project&>(project).history.GetCount());
    }
    // Cancel makes no project.
    ModalDialogDriver driver([&](HWND dialog, int) { ModalDialogDriver::PostPress(dialog, IDCANCEL); });
    const ProjectDocument* before = editor.CurrentDocument();
    SendMessageW(window, WM_COMMAND, kCmdNewBanner, 0);
    EXPECT_EQ(before, editor.CurrentDocument());
}

TEST_F(EditorBackgroundTest, ChangeBackgroundSetsTheColourOrTheBackgroundLayerOfTheCurrentProject)
{
    SetColourPickerHook(PickBackgroundColour);
    g_backgroundColour = LColor{RGB(0, 128, 255), 255};
    ASSERT_NE(nullptr, editor.NewBlankProject());
    ASSERT_NE(nullptr, editor.AddLayer(nullptr)); // "Layer 1" on top
    Project& project = *editor.CurrentDocument()->currentProject;
    editor.CurrentDocument()->SetCurrentLayer(project.layers); // the user draws on the lower "Layer"
    const uint32_t original = project.background;
    struct Step {
        int command;
        int radio;
        uint32_t background;
        std::vector<std::wstring> layers;
    };
    const Step steps[] = {
            {kCmdChangeBackground, 112, 0xFF0080FFu, {L"Layer", L"Layer 1"}},
            {kCmdEditTabBackground, 114, 0xFF0080FFu, {L"Background Image", L"Layer", L"Layer 1"}},
            // The old background's layer is made current while the dialog shows, and given back after.
            {kCmdChangeBackground, 110, 0x00FFFFFFu, {L"Layer", L"Layer 1"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.radio);
        std::wstring title;
        bool imageRadio = false, sizeList = true;
        ModalDialogDriver driver([&](HWND dialog, int) {
            title = ModalDialogDriver::Text(dialog);
            imageRadio = GetDlgItem(dialog, 116) != nullptr;
            sizeList = GetDlgItem(dialog, 103) != nullptr;
            ModalDialogDriver::Press(dialog, step.radio);
            if (step.radio == 112)
                ModalDialogDriver::Press(dialog, 113); // the colour picker
            ModalDialogDriver::PostPress(dialog, IDOK);
        });
        editor.UpdateControls();
        SendMessageW(window, WM_COMMAND, step.command, 0);
        EXPECT_EQ(L"Select Background", title);
        EXPECT_TRUE(imageRadio);
        EXPECT_FALSE(sizeList);
        EXPECT_EQ(step.background, project.background);
        EXPECT_EQ(step.layers, LayerNames(project));
        EXPECT_EQ(L"Layer", CurrentLayerName(project));
        EXPECT_EQ(L"Background image creation", NewestStepName(project.history));
    }
    editor.UndoCommand();
    EXPECT_EQ((std::vector<std::wstring>{L"Background Image", L"Layer", L"Layer 1"}), LayerNames(project));
    editor.UndoCommand();
    editor.UndoCommand();
    EXPECT_EQ(original, project.background);
    EXPECT_EQ((std::vector<std::wstring>{L"Layer", L"Layer 1"}), LayerNames(project));
}
