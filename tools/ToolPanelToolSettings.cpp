// ToolPanelHost: the freehand panels' sizes, opacities and flags, the pixel brush's setting, the custom
// brush's "Add New Brush" button and the layout variants the feature flags choose.
#include "tools/ToolPanelHost.h"

#include "foundation/settings/FeatureFlags.h"
#include "tools/ColourPanelAccess.h"
#include "tools/ToolPanelAccess.h"
#include "ui/panels/OptionPanel.h"
#include "ui/panels/PanelStacking.h"

#include <commctrl.h>

#include <cmath>
#include <cwchar>
#include <iterator>

namespace {

bool IsKey(const wchar_t* key, const wchar_t* name)
{
    return key && std::wcscmp(key, name) == 0;
}

// The freehand tools: key, panel and the element type that stands for the key.
struct FreehandPanelRow {
    const wchar_t* key;
    ToolPanel panel;
    int32_t type;
};
constexpr FreehandPanelRow kFreehandPanels[] = {
        {L"pencil", ToolPanel::Pencil, 14},
        {L"pen", ToolPanel::Pen, 15},
        {L"marker", ToolPanel::Marker, 12},
        {L"brush", ToolPanel::Brush, 9},
        {L"spray", ToolPanel::Spray, 18},
        {L"crayon", ToolPanel::Crayon, 10},
        {L"custombrush", ToolPanel::CustomBrush, 30},
};
constexpr int32_t kFlagPanelCount = 6; // the rows above without the custom brush

constexpr int kPixelDensitySlider = 3008;
constexpr int kAddBrushButton = 3022;
constexpr int32_t kCustomBrushType = 30;

constexpr ToolPanel kShapeSliderPanels[] = {
        ToolPanel::Rectangle, ToolPanel::RoundedRectangle, ToolPanel::Ellipse, ToolPanel::Polygon, ToolPanel::Triangle,
        ToolPanel::Star,      ToolPanel::Bubble,           ToolPanel::Line};
constexpr ToolPanel kFreehandSliderPanels[] = {ToolPanel::Pencil, ToolPanel::Pen,       ToolPanel::CustomBrush,
                                               ToolPanel::Brush,  ToolPanel::Marker,    ToolPanel::Spray,
                                               ToolPanel::Crayon, ToolPanel::PixelBrush};
constexpr ToolPanel kBlendRowPanels[] = {ToolPanel::Image,   ToolPanel::Rectangle, ToolPanel::RoundedRectangle,
                                         ToolPanel::Ellipse, ToolPanel::Triangle,  ToolPanel::Polygon,
                                         ToolPanel::Pen};

} // namespace

uint8_t ToolPanelHost::GetToolOpacity(const wchar_t* key) const
{
    if (!m_colour)
        return 255;
    const uint8_t fallback = m_colour->GetStrokePaint().alpha;
    const wchar_t* chosen = key ? key : m_toolKey;
    if (!chosen[0])
        return fallback;
    for (const FreehandPanelRow& row : kFreehandPanels)
        if (IsKey(chosen, row.key)) {
            const ToolPanelAccess* panel = Access(row.panel);
            return panel ? panel->Opacity() : fallback;
        }
    if (IsKey(chosen, L"pixelbrush")) {
        OptionPanel* panel = GetPanel(ToolPanel::PixelBrush);
        HWND slider = panel && panel->Handle() ? GetDlgItem(panel->Handle(), kPixelDensitySlider) : nullptr;
        if (!slider)
            return fallback;
        const auto percent = static_cast<double>(SendMessageW(slider, TBM_GETPOS, 0, 0));
        return static_cast<uint8_t>(std::lround(percent * 0.01 * 255.0));
    }
    return fallback;
}

void ToolPanelHost::SetToolSize(float size, int32_t type)
{
    for (const FreehandPanelRow& row : kFreehandPanels)
        if (IsKey(m_toolKey, row.key) || type == row.type) {
            if (ToolPanelAccess* panel = Access(row.panel))
                panel->SetToolSize(size);
            return;
        }
    if (IsKey(m_toolKey, L"eraser"))
        if (ToolPanelAccess* panel = Access(ToolPanel::Eraser))
            panel->SetToolSize(size);
}

void ToolPanelHost::SetFreehandPanelFlag(const wchar_t* key, bool flag)
{
    for (int32_t i = 0; i < kFlagPanelCount; ++i)
        if (IsKey(key, kFreehandPanels[i].key)) {
            if (ToolPanelAccess* panel = Access(kFreehandPanels[i].panel))
                panel->SetFreehandFlag(flag);
            return;
        }
}

int32_t ToolPanelHost::GetPixelBrushSetting() const
{
    OptionPanel* window = GetPanel(ToolPanel::PixelBrush);
    if (!window || !window->IsPanelVisible())
        return 0;
    ToolPanelAccess* panel = Access(ToolPanel::PixelBrush);
    panel->CommitEdits();
    return panel->PixelBrushSetting();
}

void ToolPanelHost::UpdateAddBrushButton(int32_t type)
{
    OptionPanel* panel = GetPanel(ToolPanel::CustomBrush);
    if ((type == kCustomBrushType || IsKey(m_toolKey, L"custombrush")) && panel && panel->Handle() &&
        panel->IsPanelVisible() && !GetDlgItem(panel->Handle(), kAddBrushButton) && GetFeatureFlag(L"Xunf")) {
        panel->CreatePushButton(L"Add New Brush", kAddBrushButton);
        panel->ApplyScroll();
    }
    if (m_panelColumn && m_panelColumn->Handle())
        RedrawWindow(m_panelColumn->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void ToolPanelHost::RevealOnce(bool& done, const wchar_t* flag, const ToolPanel* slots, size_t count,
                               void (ToolPanelAccess::*step)())
{
    // Marked done only when the flag is on and the work ran, so a later run of the flag may still do it.
    if (done || !GetFeatureFlag(flag))
        return;
    for (size_t i = 0; i < count; ++i)
        if (ToolPanelAccess* panel = Access(slots[i])) {
            (panel->*step)();
            GetPanel(slots[i])->ApplyScroll();
        }
    done = true;
}

void ToolPanelHost::RevealShapeSliders()
{
    RevealOnce(m_shapePanelsPrepared, L"VBbe", kShapeSliderPanels, std::size(kShapeSliderPanels),
               &ToolPanelAccess::UseSliderLayout);
}

void ToolPanelHost::RevealFreehandSliders()
{
    RevealOnce(m_strokePanelsPrepared, L"T1bj", kFreehandSliderPanels, std::size(kFreehandSliderPanels),
               &ToolPanelAccess::UseSliderLayout);
}

void ToolPanelHost::RevealBlendModeRows()
{
    // Each panel keeps its own once-only flag for its row.
    RevealOnce(m_blendRowsAdded, L"Fuwd", kBlendRowPanels, std::size(kBlendRowPanels),
               &ToolPanelAccess::AddBlendModeRow);
}

void ToolPanelHost::PrepareCurvedTextPanel()
{
    if (m_curvedTextPrepared)
        return;
    if (ToolPanelAccess* panel = Access(ToolPanel::CurvedText))
        panel->AddExtraRows();
    m_curvedTextPrepared = true;
}
