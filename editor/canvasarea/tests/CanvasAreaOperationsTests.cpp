// The canvas area's operations for the editor: the centre guide on one ruler at a time, the panel
// commands sent to the panels the shell hands it, and the operations on the canvas's element tools and the
// selection.
#include "editor/canvasarea/CanvasAreaPanels.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "editor/canvasarea/ElementOptionsPopup.h"
#include "testsupport/DialogFixture.h"
#include "testsupport/PaintedCanvas.h"
#include "testsupport/SettingsTestRoot.h"
#include "testsupport/ShownEffectPanels.h"
#include "testsupport/TestElementKind.h"

#include "document/bases/ElementMultiSelectTool.h"
#include "document/bases/Tool.h"
#include "document/project/Layer.h"
#include "editor/canvas/CanvasView.h"
#include "editor/layers/LayerElementList.h"
#include "editor/layers/LayerPanelNotify.h"
#include "editor/layers/LayersPanel.h"
#include "editor/selection/SelectedElementSet.h"
#include "foundation/memory/LMemory.h"
#include "foundation/settings/LSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A window that records the commands sent to it, with two buttons (the crop panel's 1020 and 1021).
class OperationsPanelStandIn {
public:
    OperationsPanelStandIn()
    {
        WNDCLASSW type = {};
        type.lpfnWndProc = Record;
        type.hInstance = GetModuleHandleW(nullptr);
        type.lpszClassName = L"QuorvelTestPanelStandIn";
        RegisterClassW(&type);
        window = CreateWindowW(type.lpszClassName, L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, type.hInstance,
                               nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        for (int id : {1020, 1021})
            CreateWindowW(L"BUTTON", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, window,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), type.hInstance, nullptr);
    }
    ~OperationsPanelStandIn() { DestroyWindow(window); }
    OperationsPanelStandIn(const OperationsPanelStandIn&) = delete;
    OperationsPanelStandIn& operator=(const OperationsPanelStandIn&) = delete;

    HWND window = nullptr;
    std::vector<int> commands;

private:
    static LRESULT CALLBACK Record(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
    {
        auto* panel = reinterpret_cast<OperationsPanelStandIn*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (panel && message == WM_COMMAND && lparam == 0) {
            panel->commands.push_back(LOWORD(wparam));
            return 0;
        }
        return DefWindowProcW(window, message, wparam, lparam);
    }
};

// The panels as the shell would give them: one stand-in window per panel, and a record of the calls.
class OperationsFakePanels : public CanvasAreaPanels {
public:
    const wchar_t* key = L"";
    bool busy = false;
    bool pixelBrushShown = false;
    OperationsPanelStandIn crop;
    OperationsPanelStandIn pixelBrush;
    OperationsPanelStandIn pen;
    std::vector<int> centreGuidePanel;
    bool infoExpanded = false;

    const wchar_t* ToolKey() const override { return key; }
    bool IsBusy() const override { return busy; }
    HWND PanelWindow(CanvasAreaPanel panel) const override
    {
        switch (panel) {
        case CanvasAreaPanel::Crop:
            return crop.window;
        case CanvasAreaPanel::PixelBrush:
            return pixelBrush.window;
        default:
            return pen.window;
        }
    }
    bool IsPanelShown(CanvasAreaPanel panel) const override
    {
        return panel == CanvasAreaPanel::PixelBrush ? pixelBrushShown : true;
    }
    bool ExpandInformation(bool expanded) override
    {
        infoExpanded = expanded;
        return true;
    }
    void UpdateCentreGuidePanel(int which, bool) override { centreGuidePanel.push_back(which); }
    void ShowPanelForTool(Tool* tool) override { panelTools.push_back(tool); }
    void ShowInformation(const LRectF& box, bool hasElement) override
    {
        information = box;
        informationHasElement = hasElement;
    }
    void SetTextPanelHeight(int height) override { textHeight = height; }

    std::vector<Tool*> panelTools;
    LRectF information = {-1, -1, -1, -1};
    bool informationHasElement = true;
    int textHeight = -1;
};

// The area's parent: records what reaches the editor.
class OperationsEditorStandIn : public LDialog {
public:
    std::vector<int> codes;
    std::vector<WPARAM> values;
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        if (message > WM_APP_NOTIFY_BASE && message < WM_APP_NOTIFY_BASE + 200) {
            codes.push_back(static_cast<int>(message - WM_APP_NOTIFY_BASE));
            values.push_back(wparam);
            return TRUE;
        }
        return LDialog::HandleMessage(message, wparam, lparam);
    }
    bool Heard(int code, WPARAM value) const
    {
        for (size_t i = 0; i < codes.size(); ++i)
            if (codes[i] == code && values[i] == value)
                return true;
        return false;
    }
};

class CanvasAreaOperationsTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        uitest::InitControls();
        LCustomControl::RegisterWindowClass();
        dialog = uitest::CreateDemo(editor, demo);
        ASSERT_NE(nullptr, dialog);
        SetWindowPos(dialog, nullptr, 0, 0, 1000, 700, SWP_NOZORDER);
        ShowWindow(dialog, SW_SHOW);
        layer.AppendElement(&first);
        layer.AppendElement(&second);
        selection.SetLayers(&layer, &layer);
        selection.SetLayerElements(&layer, layer.elements);
        canvas = std::make_unique<CanvasView>(&selection);
        canvas->SetDirect3DAllowedForTesting(false);
        area = std::make_unique<CanvasAreaWindow>(canvas.get());
        area->SetPanels(&panels);
        area->SetSelection(&selection);
        ASSERT_TRUE(area->Create(dialog));
        MoveWindow(area->Handle(), 0, 0, 900, 600, TRUE);
        uitest::Pump();
        ShowWhitePage(*canvas, 400, 300);
        uitest::Pump();
    }
    void TearDown() override
    {
        if (area && area->Handle())
            DestroyWindow(area->Handle());
        area.reset();
        canvas.reset();
        layer.elements = nullptr; // the layer does not own the test's elements
        DestroyWindow(dialog);
        uitest::Pump();
        SettingsTestRoot::TearDown();
    }
    Tool* ToolFor(Element* element)
    {
        Tool* tool = new Tool();
        tool->element = element;
        tool->SetBounds(LRectF{10, 10, 50, 40}, true);
        return tool;
    }

    OperationsEditorStandIn editor;
    uitest::DialogTemplate demo{8, L"Editor"};
    HWND dialog = nullptr;
    Layer layer{L"Layer"};
    TestElement first;
    TestElement second;
    SelectedElementSet selection;
    OperationsFakePanels panels;
    std::unique_ptr<CanvasView> canvas;
    std::unique_ptr<CanvasAreaWindow> area;
};

TEST_F(CanvasAreaOperationsTest, TheCentreGuideShowsOnOneRulerAtATimeAndThePanelFollows)
{
    EXPECT_EQ(0, area->WhichCentreGuide());
    EXPECT_FALSE(area->IsCentreGuideCentred());

    // A horizontal axis: the vertical ruler's guide.
    area->ShowCentreGuide(true);
    EXPECT_TRUE(area->VerticalRuler().IsCenterGuideShown());
    EXPECT_FALSE(area->HorizontalRuler().IsCenterGuideShown());
    EXPECT_EQ(1, area->WhichCentreGuide());
    EXPECT_TRUE(area->IsCentreGuideCentred());
    // The other axis takes it off the vertical ruler.
    area->ShowCentreGuide(false);
    EXPECT_FALSE(area->VerticalRuler().IsCenterGuideShown());
    EXPECT_EQ(2, area->WhichCentreGuide());
    area->ToggleCentreGuide();
    EXPECT_EQ(1, area->WhichCentreGuide());
    EXPECT_FALSE(area->HorizontalRuler().IsCenterGuideShown());
    EXPECT_EQ((std::vector<int>{1, 2, 1}), panels.centreGuidePanel);

    // A zoom with the guide shown updates the panel; hidden, toggling does nothing.
    area->SetZoom(2.0f);
    EXPECT_EQ(1, panels.centreGuidePanel.back());
    EXPECT_EQ(4u, panels.centreGuidePanel.size());
    area->HideCentreGuide();
    EXPECT_EQ(0, area->WhichCentreGuide());
    area->ToggleCentreGuide();
    area->RecentreCentreGuide();
    EXPECT_EQ(0, area->WhichCentreGuide());
    EXPECT_EQ(4u, panels.centreGuidePanel.size());
}

TEST_F(CanvasAreaOperationsTest, PanelCommandsReachTheirPanelOnlyWhenTheToolAndPanelAllow)
{
    // The pen types: values 0 to 2, nothing else.
    for (int value : {0, 1, 2, 3, -1})
        area->SendPanelCommand(value);
    EXPECT_EQ((std::vector<int>{4003, 4005, 4004}), panels.pen.commands);

    // The crop panel's crop runs only with the crop tool's key.
    area->CropCommand();
    EXPECT_TRUE(panels.crop.commands.empty());
    panels.key = L"crop";
    area->CropCommand();
    EXPECT_EQ((std::vector<int>{3002}), panels.crop.commands);

    area->EnableCropButtons(false);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(panels.crop.window, 1020)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(panels.crop.window, 1021)));
    area->EnableCropButtons(true);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(panels.crop.window, 1021)));

    // The pixel brush panel hears the command only while it is shown.
    area->PixelBrushCommand(77);
    EXPECT_TRUE(panels.pixelBrush.commands.empty());
    panels.pixelBrushShown = true;
    area->PixelBrushCommand(77);
    EXPECT_EQ((std::vector<int>{77}), panels.pixelBrush.commands);

    // The Information panel's choice is kept.
    EXPECT_TRUE(area->ShowInfoPanel(true));
    EXPECT_TRUE(panels.infoExpanded);
    EXPECT_EQ(1, ReadSettingInt(L"Settings", L"EnableInfoPanel", 0));
    area->ShowInfoPanel(false);
    EXPECT_FALSE(panels.infoExpanded);
    EXPECT_EQ(0, ReadSettingInt(L"Settings", L"EnableInfoPanel", 1));
}

TEST_F(CanvasAreaOperationsTest, ElementToolsJoinOnceAndTheElementsToolBecomesCurrent)
{
    Tool* a = ToolFor(&first);
    EXPECT_TRUE(area->AddElementTool(a));
    EXPECT_FLOAT_EQ(1.0f / canvas->Zoom(), a->scale);
    // A second tool for the same element stays the caller's.
    std::unique_ptr<Tool> again(ToolFor(&first));
    EXPECT_FALSE(area->AddElementTool(again.get()));
    EXPECT_FALSE(area->AddElementTool(a));
    Tool* b = ToolFor(&second);
    ASSERT_TRUE(area->AddElementTool(b));
    EXPECT_EQ(nullptr, canvas->CurrentTool());

    EXPECT_TRUE(area->SelectElementTool(&second));
    EXPECT_EQ(b, canvas->CurrentTool());
    EXPECT_TRUE(selection.IsSelected(&second));
    TestElement stranger;
    EXPECT_FALSE(area->SelectElementTool(&stranger));
    EXPECT_EQ(b, canvas->CurrentTool());

    // Only tools of selected elements count, by their kind.
    EXPECT_EQ(1, area->CountToolsOfType(b->GetKind()));
    EXPECT_EQ(0, area->CountToolsOfType(kBezierToolKind));

    // A new current layer starts with nothing selected and is announced.
    Layer other{L"Other"};
    area->SetCurrentLayer(&other);
    EXPECT_EQ(&other, selection.CurrentLayer());
    EXPECT_EQ(0u, selection.CountSelected());
    EXPECT_EQ(0, area->CountToolsOfType(b->GetKind()));
}

TEST_F(CanvasAreaOperationsTest, ShapeDrawingNeedsADrawingModeNoForeignToolAndAnIdleHost)
{
    struct Case {
        CanvasMode mode;
        const wchar_t* key;
        bool busy;
        bool drawing;
    };
    const Case cases[] = {
            {CanvasMode::Box, L"rectangle", false, true}, {CanvasMode::Line, L"line", false, true},
            {CanvasMode::Erase, L"eraser", false, true},  {CanvasMode::ClickPath, L"polyline", false, true},
            {CanvasMode::Select, L"", false, false},      {CanvasMode::Crop, L"crop", false, false},
            {CanvasMode::Box, L"rectangle", true, false}, {CanvasMode::Freehand, L"pathtext", false, false},
            {CanvasMode::Text, L"text", false, false}};
    for (const Case& c : cases) {
        canvas->SetDrawingMode(c.mode);
        panels.key = c.key;
        panels.busy = c.busy;
        EXPECT_EQ(c.drawing, area->IsShapeDrawingMode()) << static_cast<int>(c.mode) << " " << c.busy;
    }
    // An element's tool current stops it; an image's tool is the crop tool.
    panels.busy = false;
    panels.key = L"rectangle";
    canvas->SetDrawingMode(CanvasMode::Box);
    Tool* tool = ToolFor(&first);
    canvas->AttachTool(tool, true);
    EXPECT_FALSE(area->IsShapeDrawingMode());
    EXPECT_FALSE(area->IsCropToolCurrent());
    tool->kind = 11;
    EXPECT_TRUE(area->IsCropToolCurrent());
    area->CropToolCommand();
    EXPECT_TRUE(editor.Heard(15, reinterpret_cast<WPARAM>(tool)));
    panels.busy = true;
    EXPECT_FALSE(area->IsCropToolCurrent());
}

TEST_F(CanvasAreaOperationsTest, AGroupMemberEditsAloneAndTheLayerNotificationsCarryTheLayer)
{
    auto* group = new ElementMultiSelectTool();
    Tool* a = ToolFor(&first);
    Tool* b = ToolFor(&second);
    b->stackIndex = 1;
    group->AddMember(a);
    group->AddMember(b);
    canvas->SelectMultiple(group);
    ASSERT_EQ(group, canvas->CurrentTool());

    area->SelectGroupMember(5); // no such member
    EXPECT_EQ(group, canvas->CurrentTool());
    area->SelectGroupMember(1);
    EXPECT_EQ(b, canvas->CurrentTool());
    EXPECT_EQ(1, b->groupMemberEdit);
    // The members went back to the canvas's list.
    int listed = 0;
    for (Tool* tool = canvas->ElementTools(); tool; tool = tool->next)
        ++listed;
    EXPECT_EQ(2, listed);

    area->RefillCurrentLayer();
    EXPECT_TRUE(editor.Heard(46, reinterpret_cast<WPARAM>(&layer)));
    area->SetLayerElements(&layer, nullptr, false, nullptr, true);
    EXPECT_FALSE(editor.Heard(109, 0));
    EXPECT_EQ(nullptr, selection.Selectable());
    area->SetLayerElements(&layer, layer.elements, false, nullptr, false);
    EXPECT_TRUE(editor.Heard(109, 0));
    EXPECT_NE(nullptr, selection.Selectable());
}

} // namespace

TEST_F(CanvasAreaOperationsTest, ThePanelsFollowAToolOrElementAndTheInformationPanelShowsItsBox)
{
    // The area starts with the panels of no element.
    ASSERT_EQ(1u, panels.panelTools.size());
    EXPECT_EQ(nullptr, panels.panelTools[0]);
    EXPECT_FALSE(panels.informationHasElement);

    std::unique_ptr<Tool> tool(ToolFor(&first));
    area->ShowPanelForTool(tool.get());
    EXPECT_EQ(tool.get(), panels.panelTools.back());
    EXPECT_EQ(50.0f, panels.information.right);
    EXPECT_EQ(40.0f, panels.information.bottom);
    EXPECT_TRUE(panels.informationHasElement);
    area->ShowPanelForTool(nullptr);
    EXPECT_EQ(nullptr, panels.panelTools.back());
    EXPECT_FALSE(panels.informationHasElement);

    LRectF box = {};
    second.GetBounds(box);
    area->ShowElementInfo(&second);
    EXPECT_EQ(box.right, panels.information.right);
    EXPECT_EQ(box.bottom, panels.information.bottom);
    EXPECT_TRUE(panels.informationHasElement);

    // A tool's box (27) shows there too; an empty one is not shown.
    LRectF toolBox = {5, 6, 70, 80};
    SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + 27, reinterpret_cast<WPARAM>(&toolBox), 0);
    EXPECT_EQ(70.0f, panels.information.right);
    EXPECT_EQ(80.0f, panels.information.bottom);
    LRectF empty = {9, 9, 9, 9};
    SendMessageW(area->Handle(), WM_APP_NOTIFY_BASE + 27, reinterpret_cast<WPARAM>(&empty), 0);
    EXPECT_EQ(70.0f, panels.information.right);

    // The text panel's height: the one given, else the page's on the screen.
    area->SetTextPanelHeight(120);
    EXPECT_EQ(120, panels.textHeight);
    area->SetTextPanelHeight(0);
    EXPECT_EQ(canvas->PageHeightOnScreen(), panels.textHeight);
    EXPECT_GT(panels.textHeight, 0);
}

namespace {

// The shell's panels with effect panels and a layers panel.
class RoutingPanels : public OperationsFakePanels {
public:
    const EffectPanelHost* EffectPanels() const override { return &effects; }
    LayersPanel* LayerList() const override { return layers; }
    ShownEffectPanels effects;
    LayersPanel* layers = nullptr;
};

// Keeps the rename a layers panel sends.
class RenameSink : public LayerPanelSink {
public:
    LRESULT NotifyLayers(int code, WPARAM wparam, LPARAM lparam) override
    {
        if (code == kLayerNotifyRename) {
            renamed = reinterpret_cast<Layer*>(wparam);
            name = reinterpret_cast<const wchar_t*>(lparam);
            LFree(reinterpret_cast<void*>(lparam));
        }
        return 0;
    }
    Layer* renamed = nullptr;
    std::wstring name;
};

} // namespace

TEST_F(CanvasAreaOperationsTest, AnEffectIsUsableForAToolThatTakesItWhileItsPanelIsHidden)
{
    RoutingPanels routing;
    area->SetPanels(&routing);
    using Check = bool (CanvasAreaWindow::*)() const;
    const Check checks[4] = {&CanvasAreaWindow::CanUseDropShadow, &CanvasAreaWindow::CanUseBevelEmboss,
                             &CanvasAreaWindow::CanUseInnerGlow, &CanvasAreaWindow::CanUseOuterGlow};
    // No active tool: none.
    for (Check check : checks)
        EXPECT_FALSE((area.get()->*check)());
    Tool* tool = ToolFor(&first);
    canvas->AttachTool(tool, true);
    const struct {
        int32_t kind;
        bool usable[4]; // shadow, bevel, inner glow, outer glow
    } cases[] = {{2, {true, true, true, true}}, {13, {true, false, false, false}}, {1, {false, false, false, false}}};
    for (const auto& c : cases) {
        tool->kind = c.kind;
        for (int effect = 0; effect < 4; ++effect)
            EXPECT_EQ(c.usable[effect], (area.get()->*checks[effect])()) << c.kind << " " << effect;
    }
    // A shown panel: the element has that effect already; the others stay usable.
    tool->kind = 2;
    for (int shown = 0; shown < 4; ++shown) {
        routing.effects.shown[shown] = true;
        for (int effect = 0; effect < 4; ++effect)
            EXPECT_EQ(effect != shown, (area.get()->*checks[effect])()) << shown << " " << effect;
        routing.effects.shown[shown] = false;
    }
    area->SetPanels(&panels);
}

TEST_F(CanvasAreaOperationsTest, SelectAllTakesEveryElementOfAVisibleCurrentLayer)
{
    selection.Clear(nullptr);
    layer.visible = false;
    area->SelectAllInLayer();
    EXPECT_EQ(0u, selection.CountSelected());
    layer.visible = true;
    area->SelectAllInLayer();
    EXPECT_EQ(2u, selection.CountSelected());
    EXPECT_TRUE(selection.IsSelected(&first));
    EXPECT_TRUE(selection.IsSelected(&second));
    EXPECT_FALSE(selection.IsChangePending());
}

TEST_F(CanvasAreaOperationsTest, ATabShowsItsFullNameOnHoverOnlyWhenItsTitleIsCut)
{
    int project = 0;
    const std::wstring longName(120, L'W');
    area->AddProjectTab(longName.c_str(), &project);
    TabBarTab* tab = area->Tabs().FindTab(&project);
    ASSERT_NE(nullptr, tab);
    EXPECT_EQ(longName, tab->tooltip);
    area->Tabs().SetTabTitle(tab, L"A");
    area->UpdateTabTooltip(tab, L"A");
    EXPECT_STREQ(L"", tab->tooltip);
}

TEST_F(CanvasAreaOperationsTest, ForwardedKeysFocusTheCanvasAndEnterEndsALayersRename)
{
    HWND other = CreateWindowW(L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 650, 50, 20, dialog, nullptr, nullptr, nullptr);
    SetFocus(other);
    EXPECT_FALSE(area->IsCanvasFocused());
    // A key from elsewhere: the canvas takes the focus; a plain key is not its own.
    EXPECT_FALSE(area->OnKeyPress('K'));
    EXPECT_EQ(canvas->Handle(), GetFocus());
    EXPECT_TRUE(area->IsCanvasFocused());
    // The canvas focused: the pixel brush's tool takes every key press.
    Tool* tool = ToolFor(&first);
    tool->kind = 31; // the pixel brush's
    canvas->AttachTool(tool, true);
    EXPECT_TRUE(area->OnKeyPress('K'));
    canvas->ClearTools();

    // Enter while the current layer's row is renaming ends the rename: the new name goes to the editor.
    RenameSink sink;
    LayersPanel layers(&sink, &selection);
    ASSERT_TRUE(layers.Create(dialog));
    layers.ShowLayer(&layer, &layer);
    RoutingPanels routing;
    routing.layers = &layers;
    area->SetPanels(&routing);
    LayerElementList* row = layers.CurrentItem();
    ASSERT_NE(nullptr, row);
    layers.StartRename(row);
    ASSERT_TRUE(row->IsRenaming());
    SetWindowTextW(row->Item(kLayerRenameBoxId), L" Logo ");
    SetFocus(row->Item(kLayerRenameBoxId));
    EXPECT_TRUE(area->OnKeyPress(VK_RETURN));
    EXPECT_FALSE(row->IsRenaming());
    EXPECT_EQ(&layer, sink.renamed);
    EXPECT_EQ(L"Logo", sink.name);
    area->SetPanels(&panels);
    DestroyWindow(layers.Handle());
    DestroyWindow(other);
}

TEST_F(CanvasAreaOperationsTest, TheRulerSettingShowsOrHidesTheRulersAndLaysTheAreaOut)
{
    for (int shown : {0, 1}) {
        WriteSettingInt(L"Options", L"RulerDisplay", shown);
        area->ApplyRulerSetting();
        EXPECT_EQ(shown != 0, area->RulersShown());
        EXPECT_EQ(shown != 0, IsWindowVisible(area->HorizontalRuler().Handle()) != FALSE);
        // The canvas starts below the rulers while they show.
        RECT box = {};
        GetWindowRect(canvas->Handle(), &box);
        MapWindowPoints(nullptr, area->Handle(), reinterpret_cast<POINT*>(&box), 2);
        EXPECT_EQ(shown != 0, box.left > 0) << box.left;
    }
}

TEST_F(CanvasAreaOperationsTest, TheFloatingToolsGoAfterTheMessageThatReleasesThemWithTheArea)
{
    auto popup = std::make_unique<ElementOptionsPopup>(dialog);
    const HWND timer = popup->TimerWindow();
    ASSERT_TRUE(IsWindow(timer));
    area->SetFloatingTools(popup.get());
    const HWND areaWindow = area->Handle();
    LWindow loop;
    area->ReleaseFloatingTools(std::move(popup), loop);
    EXPECT_EQ(nullptr, area->FloatingTools());
    EXPECT_FALSE(IsWindow(areaWindow));
    EXPECT_TRUE(IsWindow(timer)); // still there until the message is handled
    loop.DeleteDeferredObjects();
    EXPECT_FALSE(IsWindow(timer));
}
