// ToolPanelHost: the panels made on first use (crop, wand and fill, colorize brush), the floating panels
// reported to the canvas, the Information panel's rectangle, pointer and project, and the Image Options
// panel following an image's edit tool.
#include "tools/ToolPanelHost.h"

#include "editor/canvas/CanvasView.h"
#include "tools/ToolPanelAccess.h"
#include "ui/panels/OptionPanel.h"
#include "ui/panels/PanelStacking.h"

namespace {

// The crop panel's preview is as wide as the Information panel, else 160 dialog units.
constexpr int kCropPreviewUnits = 160;

} // namespace

bool ToolPanelHost::EnsurePanel(ToolPanel slot)
{
    if (GetPanel(slot))
        return true;
    const ToolPanelRow* row = FindToolPanelRow(slot);
    return row && m_window && CreatePanel(*row);
}

int ToolPanelHost::CropPreviewWidth() const
{
    OptionPanel* information = GetPanel(ToolPanel::Information);
    RECT rect = {};
    if (information && information->Handle() && GetWindowRect(information->Handle(), &rect))
        return rect.right - rect.left;
    return DialogUnitsToPixelsX(kCropPreviewUnits);
}

void ToolPanelHost::EnsureCropPanel()
{
    EnsurePanel(ToolPanel::Crop);
    if (ToolPanelAccess* panel = Access(ToolPanel::Crop))
        panel->ResetCrop();
}

void ToolPanelHost::EnsureWandPanel()
{
    EnsurePanel(ToolPanel::WandFill);
}

void ToolPanelHost::EnsureColorizePanel()
{
    EnsurePanel(ToolPanel::Colourise);
}

void ToolPanelHost::ReportFloatingPanels(CanvasView* canvas, bool bothColumns)
{
    if (!canvas)
        return;
    for (OptionPanelHost* column : {bothColumns ? m_panelColumn.get() : nullptr, m_layersColumn.get()}) {
        if (!column)
            continue;
        for (OptionPanel* panel = column->Dock().FirstPanel(); panel; panel = panel->NextPanel()) {
            if (!panel->IsPanelVisible() || !panel->Handle())
                continue;
            RECT screen = {};
            HWND floating = panel->Container().Handle();
            if (panel->IsFloating() && floating && GetWindowRect(floating, &screen))
                canvas->AddHintArea(panel->Handle(), screen);
            else
                canvas->RemoveHintArea(panel->Handle());
        }
    }
}

void ToolPanelHost::UpdateInfoPanel(const LRectF& rect, bool hasObject)
{
    if (ToolPanelAccess* panel = Access(ToolPanel::Information))
        panel->SetObjectRect(rect, hasObject);
}

void ToolPanelHost::UpdateInfoPointer(int32_t x, int32_t y, uint32_t colour)
{
    OptionPanel* information = GetPanel(ToolPanel::Information);
    if (!information || information->IsCollapsed())
        return;
    if (ToolPanelAccess* panel = Access(ToolPanel::Information))
        panel->RefreshMouseAndColour(x, y, colour);
}

void ToolPanelHost::SetInfoProject(uint32_t width, uint32_t height, int32_t resolution)
{
    if (ToolPanelAccess* panel = Access(ToolPanel::Information))
        panel->SetProject(width, height, resolution);
}

void ToolPanelHost::SyncImagePanel(Tool* tool)
{
    if (ToolPanelAccess* panel = tool ? Access(ToolPanel::Image) : nullptr)
        panel->ShowEditToolState(tool);
}
