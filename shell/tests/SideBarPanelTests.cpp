// The side bar's panels in the editor frame: none of the effect panels before a project opens, the
// eraser in place of a selected shape's panel (and its presses erasing rather than resizing the shape),
// and the panels following a selected element's tool.
#include "shell/tests/ToolFrameFixture.h"

#include "document/project/Project.h"
#include "editor/canvas/CanvasToolMakers.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "editor/selection/SelectedElementSet.h"
#include "elements/RectangleElement.h"
#include "foundation/settings/LSettings.h"
#include "panels/ToolPanelMakers.h"
#include "panels/crop/CropOptionsPanel.h"
#include "panels/pictures/FrameTypePanel.h"
#include "panels/pictures/WatermarkOptionsPanel.h"
#include "elements/images/ImageKinds.h"
#include "testsupport/EditTyping.h"
#include "tools/paths/CropTool.h"
#include "panels/shapes/RectangleOptionsPanel.h"
#include "panels/text/TextOptionsPanel.h"
#include "shell/EditorTools.h"
#include "tools/ColourPanelAccess.h"
#include "tools/ToolPanelHost.h"
#include "ui/panels/OptionPanel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr ToolPanel kEffectPanels[] = {ToolPanel::DropShadow, ToolPanel::BevelEmboss, ToolPanel::InnerGlow,
                                       ToolPanel::OuterGlow, ToolPanel::Sketch};

bool PanelShows(EditorWindow& editor, ToolPanel slot)
{
    const OptionPanel* panel = editor.Tools()->PanelHost()->GetPanel(slot);
    return panel && panel->IsPanelVisible() && panel->Handle() && IsWindowVisible(panel->Handle());
}

// The frame with the real option panels, before any project.
class SideBarWithoutProjectTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        previousMaker = GetToolPanelMaker();
        InstallToolPanelMakers();
        window = CreateMainDialog(GetModuleHandleW(nullptr), &editor);
        ASSERT_NE(window, nullptr);
        shelltest::ShowFrameAt(window, 1000, 760);
    }
    void TearDown() override
    {
        shelltest::CloseFrame(window);
        SetToolPanelMaker(previousMaker);
        SettingsTestRoot::TearDown();
    }
    ToolPanelMaker previousMaker = nullptr;
    EditorWindow editor;
    HWND window = nullptr;
};

// The frame with the real option panels and a new project.
class SideBarPanelTest : public ToolFrameTest {
protected:
    void BeforeFrame() override
    {
        previousMaker = GetToolPanelMaker();
        InstallToolPanelMakers();
    }
    void TearDown() override
    {
        ToolFrameTest::TearDown();
        SetToolPanelMaker(previousMaker);
    }
    bool Settled()
    {
        return shelltest::PumpUntil([this] {
            return editor.Cycle() && !editor.Cycle()->IsRenderRunning() && editor.Cycle()->Jobs() == nullptr;
        });
    }
    // Draws a rectangle from (40, 40) to (140, 100) and answers it (selected, its tool current).
    RectangleElement* DrawRectangle()
    {
        SendMessageW(window, WM_COMMAND, kCmdRectangle, 0);
        PostDrag({{40, 40}, {80, 60}, {140, 100}});
        if (!shelltest::PumpUntil([this] { return CountElements() == 1; }) || !Settled())
            return nullptr;
        return dynamic_cast<RectangleElement*>(CurrentLayer()->elements);
    }
    ToolPanelHost& Host() { return *editor.Tools()->PanelHost(); }

    ToolPanelMaker previousMaker = nullptr;
};

// The same with the crop panel's extended layout and sizes in pixels.
class CropPanelWalkTest : public SideBarPanelTest {
protected:
    void BeforeFrame() override
    {
        SideBarPanelTest::BeforeFrame();
        WriteSettingString(L"Software", L"SVar", L"DRPl");
        WriteSettingInt(L"Options", L"UnitDefault", 3);
        // A crop drag leaves the program's crop tool.
        CanvasToolMakers makers = GetCanvasToolMakers();
        makers.cropTool = MakeCropToolForBox;
        previousToolMakers = SetCanvasToolMakers(makers);
    }
    void TearDown() override
    {
        SideBarPanelTest::TearDown();
        SetCanvasToolMakers(previousToolMakers);
    }
    // A click posted to an item of the panel, as the mouse gives it.
    static void PostClick(const OptionPanel& panel, int id)
    {
        HWND item = GetDlgItem(panel.Handle(), id);
        PostMessageW(item, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
        PostMessageW(item, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    }

    CanvasToolMakers previousToolMakers;
};

} // namespace

TEST_F(SideBarWithoutProjectTest, NoEffectPanelShowsBeforeAProjectOpens)
{
    ASSERT_NE(nullptr, editor.Tools()->PanelHost()->GetPanel(ToolPanel::DropShadow));
    for (ToolPanel slot : kEffectPanels)
        EXPECT_FALSE(PanelShows(editor, slot)) << static_cast<int>(slot);
    EXPECT_TRUE(PanelShows(editor, ToolPanel::Colour));
}

TEST_F(SideBarPanelTest, TheEraserEndsTheSelectedShapesToolSoThatAPressOnItsHandleErases)
{
    RectangleElement* rectangle = DrawRectangle();
    ASSERT_NE(nullptr, rectangle);
    ASSERT_NE(nullptr, editor.Canvas()->CurrentTool());
    EXPECT_TRUE(PanelShows(editor, ToolPanel::Rectangle));
    LRectF before = {};
    rectangle->GetBounds(before);

    SendMessageW(window, WM_COMMAND, kCmdEraser, 0); // the eraser
    shelltest::Pump();
    EXPECT_STREQ(L"eraser", editor.CurrentToolKey());
    EXPECT_EQ(nullptr, editor.Canvas()->CurrentTool());
    EXPECT_EQ(0u, editor.Selection().CountSelected());
    EXPECT_FALSE(PanelShows(editor, ToolPanel::Rectangle));
    EXPECT_TRUE(PanelShows(editor, ToolPanel::Eraser));

    // A drag from the bottom-right handle outward erases; the rectangle keeps its box.
    PostDrag({{before.right, before.bottom},
              {before.right + 20, before.bottom + 15},
              {before.right + 40, before.bottom + 30}});
    shelltest::Pump();
    ASSERT_TRUE(Settled());
    LRectF after = {};
    rectangle->GetBounds(after);
    EXPECT_EQ(before.left, after.left);
    EXPECT_EQ(before.top, after.top);
    EXPECT_EQ(before.right, after.right);
    EXPECT_EQ(before.bottom, after.bottom);
}

TEST_F(SideBarPanelTest, ThePanelsFollowASelectedShapesToolAndReadItsPaints)
{
    RectangleElement* rectangle = DrawRectangle();
    ASSERT_NE(nullptr, rectangle);
    Tool* tool = editor.Canvas()->CurrentTool();
    ASSERT_NE(nullptr, tool);
    auto* panel = dynamic_cast<RectangleOptionsPanel*>(Host().GetPanel(ToolPanel::Rectangle));
    ASSERT_NE(nullptr, panel);
    CanvasAreaWindow& area = *editor.CanvasArea();

    // The panel shows the element's record again, whatever it held.
    RectangleProperties other = rectangle->GetProperties();
    other.strokeWidth = 31.0f;
    Host().LoadRectanglePanel(other);
    ASSERT_EQ(31.0f, panel->StrokeWidth());
    area.ShowPanelForTool(tool);
    EXPECT_EQ(rectangle->GetProperties().strokeWidth, panel->StrokeWidth());
    EXPECT_TRUE(PanelShows(editor, ToolPanel::Rectangle));

    // The paints a new rectangle would take: the colour panel's stroke and fill; a shadow only while the
    // Drop Shadow panel shows.
    ColourPanelAccess* colour = Host().ColourPanel();
    ASSERT_NE(nullptr, colour);
    colour->SetStrokePaint(PaintValue::FromColour(LColor{RGB(10, 20, 30), 255}), false);
    colour->SetFillPaint(PaintValue::FromColour(LColor{RGB(40, 50, 60), 255}));
    PaintValue paint;
    ASSERT_TRUE(area.GetToolStrokePaint(paint));
    EXPECT_EQ(RGB(10, 20, 30), paint.colour);
    ASSERT_TRUE(area.GetToolFillPaint(paint));
    EXPECT_EQ(RGB(40, 50, 60), paint.colour);
    EXPECT_FALSE(area.GetToolShadowPaint(paint));
    EXPECT_FALSE(area.GetToolGlowPaint(paint));
    ShadowStyle shadow;
    shadow.colour = RGB(70, 80, 90);
    shadow.alpha = 120;
    ASSERT_TRUE(Host().ShowDropShadowPanel(&shadow));
    ASSERT_TRUE(area.GetToolShadowPaint(paint));
    EXPECT_EQ(RGB(70, 80, 90), paint.colour);
    EXPECT_EQ(120, paint.alpha);
}

TEST_F(SideBarPanelTest, TheTextPanelTakesItsSizeFromAHeightOrThePageHeight)
{
    auto* text = dynamic_cast<TextOptionsPanel*>(Host().GetPanel(ToolPanel::Text));
    ASSERT_NE(nullptr, text);
    CanvasAreaWindow& area = *editor.CanvasArea();
    area.SetTextPanelHeight(270);
    EXPECT_EQ(12, text->Size());
    area.SetTextPanelHeight(100);
    EXPECT_EQ(6, text->Size());
    area.SetTextPanelHeight(0);
    const int page = editor.Canvas()->PageHeightOnScreen();
    const int expected = static_cast<int>(std::lround(page * 0.044444446f));
    EXPECT_EQ(expected < 7 ? 6 : expected, text->Size());
}

TEST_F(CropPanelWalkTest, TheCropToolShowsCropOptionsWhoseCropButtonCropsTheProject)
{
    SendMessageW(window, WM_COMMAND, kCmdCrop, 0);
    shelltest::Pump();
    auto* crop = dynamic_cast<CropOptionsPanel*>(Host().GetPanel(ToolPanel::Crop));
    ASSERT_NE(nullptr, crop);
    ASSERT_TRUE(crop->IsExtendedLayout());
    EXPECT_TRUE(PanelShows(editor, ToolPanel::Crop));
    EXPECT_STREQ(L"Crop Options", crop->Title());
    // Before a rectangle there is nothing to crop.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(crop->Handle(), CropOptionsPanel::kCropButton)));

    PostDrag({{60, 40}, {150, 90}, {260, 140}});
    ASSERT_TRUE(shelltest::PumpUntil([crop] { return crop->IsCropActive(); }));
    shelltest::Pump();
    EXPECT_EQ(200u, crop->CropWidth());
    EXPECT_EQ(100u, crop->CropHeight());
    wchar_t shown[32] = {};
    GetDlgItemTextW(crop->Handle(), CropOptionsPanel::kWidthEdit, shown, 32);
    EXPECT_STREQ(L"200", shown);
    EXPECT_TRUE(IsDlgButtonChecked(crop->Handle(), CropOptionsPanel::kLandscape));
    ASSERT_TRUE(IsWindowEnabled(GetDlgItem(crop->Handle(), CropOptionsPanel::kCropButton)));

    // A width typed over the field's text reaches the crop tool's box.
    HWND widthEdit = GetDlgItem(crop->Handle(), CropOptionsPanel::kWidthEdit);
    uitest::ClickAtTheEnd(widthEdit);
    SendMessageW(widthEdit, EM_SETSEL, 0, -1);
    uitest::TypeChars(widthEdit, L"150");
    ASSERT_TRUE(shelltest::PumpUntil([this] {
        const Tool* tool = editor.Canvas()->CurrentTool();
        return tool && std::lround(tool->GetBounds().right - tool->GetBounds().left) == 150;
    }));
    EXPECT_EQ(150u, crop->CropWidth());

    PostClick(*crop, CropOptionsPanel::kCropButton);
    ASSERT_TRUE(shelltest::PumpUntil([this] {
        const Project* project = editor.CurrentDocument() ? editor.CurrentDocument()->currentProject : nullptr;
        return project && project->width == 150 && project->height == 100;
    }));
    ASSERT_TRUE(Settled());
    // The canvas shows the cropped page, and the panel has no rectangle any more.
    ASSERT_TRUE(shelltest::PumpUntil([this] { return editor.Canvas()->CanvasWidth() == 150; }));
    EXPECT_EQ(100, editor.Canvas()->CanvasHeight());
    EXPECT_FALSE(crop->IsCropActive());
    EXPECT_EQ(0u, crop->CropWidth());
}

TEST_F(SideBarPanelTest, FrameTypeTurnsTheInsertedFrameDecorativeInPlace)
{
    // The frames of the project, every layer's; the first of them in first.
    const auto frames = [this](FrameElement** first) {
        int count = 0;
        for (Layer* layer = editor.CurrentDocument()->currentProject->layers; layer; layer = layer->next)
            for (Element* element = layer->elements; element; element = element->next)
                if (auto* frame = dynamic_cast<FrameElement*>(element); frame && count++ == 0 && first)
                    *first = frame;
        return count;
    };
    editor.InsertFrame();
    ASSERT_EQ(1, frames(nullptr));
    ASSERT_TRUE(Settled());
    auto* panel = dynamic_cast<FrameTypePanel*>(Host().GetPanel(ToolPanel::Frame));
    ASSERT_NE(nullptr, panel);
    ASSERT_TRUE(PanelShows(editor, ToolPanel::Frame));
    EXPECT_EQ(0, panel->FrameType());

    HWND decorative = GetDlgItem(panel->Handle(), FrameTypePanel::kDecorative);
    PostMessageW(decorative, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    PostMessageW(decorative, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    FrameElement* frame = nullptr;
    ASSERT_TRUE(
            shelltest::PumpUntil([&] { return frames(&frame) >= 1 && frame->GetProperties().framePictureIndex == 1; }));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(1, frames(nullptr));
    EXPECT_EQ(1, panel->FrameType());
}

TEST_F(SideBarPanelTest, WatermarkOptionsScaleAndPlaceTheInsertedWatermark)
{
    // A 200 x 100 picture inserted as the watermark.
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"quorvel-watermark-walk.png";
    LImage picture;
    picture.Create(0, 200, 100);
    picture.Fill(0xFF3366CCu);
    ASSERT_TRUE(LImage::SaveToFile(picture, path.c_str()));
    editor.InsertWatermark(path.c_str());
    DeleteFileW(path.c_str());
    ASSERT_TRUE(Settled());
    Layer* top = editor.Selection().CurrentLayer();
    auto* mark = top ? dynamic_cast<WatermarkElement*>(top->elements) : nullptr;
    ASSERT_NE(nullptr, mark);
    auto* panel = dynamic_cast<WatermarkOptionsPanel*>(Host().GetPanel(ToolPanel::Watermark));
    ASSERT_NE(nullptr, panel);
    ASSERT_TRUE(PanelShows(editor, ToolPanel::Watermark));
    const Project& project = *editor.CurrentDocument()->currentProject;
    const float fit = std::fmin(project.width / 200.0f, project.height / 100.0f);

    // 50 % typed over the field: half the largest size that fits.
    HWND scale = GetDlgItem(panel->Handle(), WatermarkOptionsPanel::kScaleEdit);
    uitest::ClickAtTheEnd(scale);
    SendMessageW(scale, EM_SETSEL, 0, -1);
    uitest::TypeChars(scale, L"50");
    ASSERT_TRUE(shelltest::PumpUntil([&] { return std::fabs(mark->GetProperties().width - 100.0f * fit) < 0.5f; }));
    EXPECT_NEAR(50.0f * fit, mark->GetProperties().height, 0.5f);

    // Bottom-right: the watermark's corner at the project's.
    HWND corner = GetDlgItem(panel->Handle(), 3119);
    PostMessageW(corner, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    PostMessageW(corner, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    ASSERT_TRUE(shelltest::PumpUntil([&] { return mark->GetProperties().alignment == 3119; }));
    const ImageProperties placed = mark->GetProperties();
    EXPECT_NEAR(project.width, placed.x + placed.width, 0.5f);
    EXPECT_NEAR(project.height, placed.y + placed.height, 0.5f);
    EXPECT_TRUE(panel->IsButtonChecked(3119));
}
