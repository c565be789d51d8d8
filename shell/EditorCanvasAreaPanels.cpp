// EditorTools: what the canvas area's routing asks of the option panels and the tool settings: the crop
// panel, the triangle tool's direction and the Center Guide panel.
#include "shell/EditorTools.h"

#include "tools/ToolPanelAccess.h"

void EditorTools::PrepareCropPanel(bool areaSelection)
{
    ToolPanelAccess* crop = m_panelHost.Access(ToolPanel::Crop);
    if (!crop)
        return;
    if (areaSelection)
        crop->SetUpAreaCrop();
    else
        crop->ResetCrop();
}

void EditorTools::ShowCropSize(int width, int height)
{
    if (ToolPanelAccess* crop = m_panelHost.Access(ToolPanel::Crop))
        crop->ShowCropSize(width, height);
}

void EditorTools::ClearCropPending()
{
    if (ToolPanelAccess* crop = m_panelHost.Access(ToolPanel::Crop))
        crop->ClearCropPending();
}

void EditorTools::SetTriangleDirection(int direction)
{
    m_registry.SetTriangleDirection(direction);
}

void EditorTools::UpdateCentreGuidePanel(int which, bool centred)
{
    if (ToolPanelAccess* panel = m_panelHost.Access(ToolPanel::CentreGuide))
        panel->ShowCentreGuideState(which, centred);
}
