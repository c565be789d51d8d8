// The tool panel host in a window for the tests: panels of any identifier made by a test maker (each
// answering the host's questions with values the test sets and recording what the host told it), a fake
// colour panel, and a parent that records the host's notifications.
#pragma once

#include "document/project/Layer.h"
#include "editor/canvas/CanvasBrushRecord.h"
#include "editor/selection/SelectedElementSet.h"
#include "foundation/settings/FeatureFlags.h"
#include "foundation/settings/LSettings.h"
#include "foundation/settings/ProductFeatures.h"
#include "testsupport/DialogFixture.h"
#include "testsupport/LayerTestElement.h"
#include "testsupport/SettingsTestRoot.h"
#include "tools/ColourPanelAccess.h"
#include "tools/ToolPanelAccess.h"
#include "tools/ToolPanelHost.h"
#include "ui/panels/OptionPanel.h"
#include "ui/panels/PanelStacking.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace hosttest {

// A panel of any identifier with one content button (3002, where the empty-shape hint points); what the
// host asks of it comes from its public fields, and what the host tells it is recorded there.
class HostTestPanel : public OptionPanel, public ToolPanelAccess {
public:
    HostTestPanel(int id, const wchar_t* caption) : OptionPanel(id, caption, 0)
    {
        SetHeaderHeight(20);
        SetContentHeight(40);
    }
    void PrepareContent() override { CreatePushButton(L"Width", 3002); }
    void LayoutContent(int, int, int, int) override {}

    void SetSelectionMark(bool on, bool isCircle) override
    {
        mark = on;
        circle = isCircle;
        ++marks;
    }
    void RefreshLineEditing() override { ++lineEditingRefreshes; }
    float ToolSize() const override { return size; }
    void SetToolSize(float value) override { size = value; }
    int32_t PenType() const override { return penType; }
    uint8_t Opacity() const override { return opacity; }
    // As a freehand panel: the opacity follows the paint's alpha.
    void TakeStrokePaint(uint32_t colour, uint8_t alpha) override
    {
        givenColour = colour;
        opacity = alpha;
        ++paintsGiven;
    }
    void SetFreehandFlag(bool on) override { flag = on; }
    const CustomBrushStyle* BrushStyle() const override { return style; }
    int32_t CurveChoice() const override { return curve; }
    void SetCurveChoice(int32_t choice) override { curve = choice; }
    const wchar_t* ElementKind() const override { return kind; }
    void CommitEdits() override { ++commits; }
    int32_t PixelBrushSetting() const override { return commits > 0 ? setting : -1; }
    void UseSliderLayout() override { ++sliderLayouts; }
    void AddBlendModeRow() override { ++blendRows; }
    void AddExtraRows() override { ++extraRows; }
    void ExplainRejectedShape() override { ++explanations; }
    void SetObjectRect(const LRectF& value, bool has) override
    {
        rect = value;
        hasObject = has;
    }
    void SetOrientation(bool isHorizontal, bool allowed) override
    {
        horizontal = isHorizontal;
        centreGuideAllowed = allowed;
    }
    void ShowToolRotation(Tool* value) override { rotationTool = value; }
    void SetProject(uint32_t width, uint32_t height, int32_t dotsPerInch) override
    {
        projectWidth = width;
        projectHeight = height;
        projectResolution = dotsPerInch;
    }
    void ShowEditToolState(Tool* value) override { editTool = value; }
    void SetPreviewWidth(int pixels) override { previewWidth = pixels; }
    void ResetCrop() override { ++cropResets; }
    void ShowCropSize(int width, int height) override
    {
        cropWidth = width;
        cropHeight = height;
    }
    void LoadFromTool(Tool* tool) override { loadedTool = tool; }
    bool ApplyToTool(Tool* tool) override
    {
        appliedTool = tool;
        return true;
    }
    void SetPanelResolution(int32_t dotsPerInch) override { resolution = dotsPerInch; }
    void SetSizeFromHeight(float pixels) override { heightForSize = pixels; }
    bool BuildBrushRecord(CanvasBrushRecord& out) const override
    {
        if (brush)
            out = *brush;
        return brush != nullptr;
    }
    bool ReadImageTransform(ImagePanelTransform& out) const override
    {
        if (imageTransform)
            out = *imageTransform;
        return imageTransform != nullptr;
    }
    bool ReadWandTolerance(int32_t& out) const override
    {
        if (tolerance >= 0)
            out = tolerance;
        return tolerance >= 0;
    }
    void LoadShadow(const ShadowStyle* value) override { shadow = value; }
    void LoadGlow(const GlowStyle* value) override { glow = value; }
    void LoadBevel(const float* value) override { bevel = value; }

    bool mark = false;
    bool circle = false;
    int marks = 0;
    int lineEditingRefreshes = 0;
    float size = 0.0f;
    int32_t penType = 0;
    uint8_t opacity = 255;
    uint32_t givenColour = 0;
    int paintsGiven = 0;
    bool flag = false;
    const CustomBrushStyle* style = nullptr;
    int32_t curve = 0;
    const wchar_t* kind = nullptr;
    int commits = 0;
    int32_t setting = 0;
    int sliderLayouts = 0;
    int blendRows = 0;
    int extraRows = 0;
    int explanations = 0;
    LRectF rect = {};
    bool hasObject = false;
    bool horizontal = false;
    bool centreGuideAllowed = false;
    Tool* rotationTool = nullptr;
    uint32_t projectWidth = 0;
    uint32_t projectHeight = 0;
    int32_t projectResolution = 0;
    Tool* editTool = nullptr;
    int previewWidth = 0;
    int cropResets = 0;
    int cropWidth = -1;
    int cropHeight = -1;
    Tool* loadedTool = nullptr;
    Tool* appliedTool = nullptr;
    int32_t resolution = 0;
    float heightForSize = 0.0f;
    const ShadowStyle* shadow = nullptr;
    const GlowStyle* glow = nullptr;
    const float* bevel = nullptr;
    const CanvasBrushRecord* brush = nullptr;
    const ImagePanelTransform* imageTransform = nullptr;
    int32_t tolerance = -1; // none
};

// The colour panel as the host sees it: its paints and switches, nothing drawn.
class FakeColourPanel : public HostTestPanel, public ColourPanelAccess {
public:
    FakeColourPanel() : HostTestPanel(kColourPanelId, L"Color Picker") {}
    PaintValue GetStrokePaint() const override { return stroke; }
    PaintValue GetFillPaint() const override { return fill; }
    void SetStrokePaint(PaintValue paint, bool) override { stroke = paint; }
    void SetFillPaint(PaintValue paint) override { fill = paint; }
    void SetPaintsUsed(bool f, bool s) override
    {
        fillUsed = f;
        strokeUsed = s;
    }
    bool IsFillUsed() const override { return fillUsed; }
    bool IsStrokeUsed() const override { return strokeUsed; }
    bool IsStrokeButtonEnabled() const override { return strokeUsed; }
    bool IsFillButtonEnabled() const override { return fillUsed; }
    void SetStrokeRemovable(bool removable) override { strokeRemovable = removable; }
    void DropStrokeGradient(bool allowed) override { droppedGradient = !allowed; }
    void SetGradientStrokeAllowed(bool allowed) override { gradients = allowed; }
    bool IsGradientStrokeAllowed() const override { return gradients; }
    const wchar_t* StrokeLabel() const override { return label.c_str(); }
    void SetStrokeLabel(const wchar_t* text) override { label = text; }
    void RevealContent() override { revealed = true; }
    HWND StrokeButton() const override { return nullptr; }
    void ApplyFillKind(const PaintValue& model) override { fill = PaintValue::Copy(model); }

    PaintValue stroke = PaintValue::FromColour(LColor{RGB(0x1A, 0x20, 0), 255});
    PaintValue fill = PaintValue::FromColour(LColor{RGB(0, 0, 255), 255});
    bool fillUsed = true;
    bool strokeUsed = true;
    bool strokeRemovable = true;
    bool gradients = true;
    bool droppedGradient = false;
    bool revealed = false;
    std::wstring label = L"Stroke";
};

// The panel of the slot as the test made it.
inline HostTestPanel* TestPanel(const ToolPanelHost& host, ToolPanel slot)
{
    return dynamic_cast<HostTestPanel*>(host.GetPanel(slot));
}

// The identifiers the test maker makes; every other row stays empty.
inline std::set<int32_t> g_made;

inline OptionPanel* MakeTestPanel(const ToolPanelRow& row, ToolPanelHost&)
{
    if (!g_made.count(row.panelId))
        return nullptr;
    if (row.panelId == kColourPanelId)
        return new FakeColourPanel;
    return new HostTestPanel(row.panelId, row.caption);
}

// The host in a window that records what the host tells its parent.
class HostParent : public uitest::NotingDialog {
public:
    HostParent()
    {
        for (int code = 1; code < 200; ++code)
            Listen(code);
    }
};

class ToolPanelHostWindow : public SettingsTestRoot {
protected:
    // The panels of the identifiers given, made by the maker (the test panels by default).
    void Make(std::set<int32_t> ids, ToolPanelMaker maker = MakeTestPanel)
    {
        g_made = std::move(ids);
        previous = SetToolPanelMaker(maker);
        parent = std::make_unique<uitest::Demo<HostParent>>();
        host = std::make_unique<ToolPanelHost>(0, 0);
        host->SetSelection(&selection);
        ASSERT_TRUE(host->Create(parent->handle));
        MoveWindow(host->Handle(), 0, 0, 200, 1000, TRUE);
        host->Layout(0, 0, 200, 1000);
        parent->object.notes.clear();
    }
    void TearDown() override
    {
        if (host && host->Handle())
            DestroyWindow(host->Handle());
        host.reset();
        parent.reset();
        SetToolPanelMaker(previous);
        SettingsTestRoot::TearDown();
    }
    std::vector<HostParent::Note>& Notes() { return parent->object.notes; }
    bool Heard(int code) const
    {
        for (const HostParent::Note& note : parent->object.notes)
            if (note.code == code)
                return true;
        return false;
    }
    FakeColourPanel* Colour() { return dynamic_cast<FakeColourPanel*>(host->ColourPanel()); }
    HostTestPanel* Panel(ToolPanel slot) { return TestPanel(*host, slot); }
    // The notes of the codes given, in order.
    std::vector<HostParent::Note> NotesOf(std::set<int> codes) const
    {
        std::vector<HostParent::Note> picked;
        for (const HostParent::Note& note : parent->object.notes)
            if (codes.count(note.code))
                picked.push_back(note);
        return picked;
    }
    // Pins the feature flags: the "SVar" tokens given (such as "Fuwd" on or "Fuwp" off).
    static void PinFlags(const wchar_t* tokens)
    {
        WriteSettingString(L"Software", L"SVar", tokens);
        ResetFeatureAnswersForTesting();
    }

    ToolPanelMaker previous = nullptr;
    Layer layer{L"Layer 1"};
    SelectedElementSet selection;
    std::unique_ptr<uitest::Demo<HostParent>> parent;
    std::unique_ptr<ToolPanelHost> host;
};

inline RECT RectIn(HWND parent, HWND child)
{
    RECT rect = {};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// An element with the type key a test gives it.
class KeyedElement : public LayerTestElement {
public:
    explicit KeyedElement(const wchar_t* key) : m_key(key) {}
    const wchar_t* GetTypeKey() const override { return m_key; }

private:
    const wchar_t* m_key;
};

} // namespace hosttest
