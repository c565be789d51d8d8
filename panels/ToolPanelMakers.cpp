#include "panels/ToolPanelMakers.h"

#include "editor/layers/LayerListPanel.h"
#include "panels/brushes/BrushPanelMakers.h"
#include "panels/colour/ColorPickerPanel.h"
#include "panels/effects/EffectPanelMakers.h"
#include "panels/images/ImageOptionsPanel.h"
#include "panels/info/InformationPanel.h"
#include "panels/text/TextPanelMakers.h"
#include "panels/paths/BezierOptionsPanel.h"
#include "panels/paths/PolylineOptionsPanel.h"
#include "panels/pictures/PicturePanelMakers.h"
#include "panels/strokes/StrokePanelMaker.h"
#include "panels/colours/ColourPickerInstall.h"
#include "panels/crop/CropOptionsPanel.h"
#include "panels/selection/SelectionPanels.h"
#include "panels/shapes/ShapePanelMaker.h"
#include "tools/ToolPanelHost.h"
#include "ui/window/LWindow.h"

#include <new>

namespace {

OptionPanel* MakeToolPanel(const ToolPanelRow& row, ToolPanelHost& host)
{
    if (OptionPanel* p = MakeShapePanel(row, host))
        return p;
    switch (row.panelId) {
    case kColourPanelId:
        // Its notifications go to the host, which learns the last changed panel and forwards them.
        return new (std::nothrow) ColorPickerPanel(host.Handle() ? host.Handle() : host.EditorWindow());
    case kBezierPanelId:
        return new (std::nothrow) BezierOptionsPanel(host.Handle() ? host.Handle() : host.EditorWindow());
    case kPolylinePanelId:
        return new (std::nothrow) PolylineOptionsPanel(host.Handle() ? host.Handle() : host.EditorWindow());
    case kWandOptionsPanelId:
        return new (std::nothrow) WandOptionsPanel(host.Handle() ? host.Handle() : host.EditorWindow());
    case kSelectionBrushPanelId:
        return new (std::nothrow) SelectionBrushOptionsPanel(host.Handle() ? host.Handle() : host.EditorWindow());
    case kRotateToolPanelId:
        return new (std::nothrow) RotateToolPanel(host.Handle() ? host.Handle() : host.EditorWindow());
    case kCenterGuidePanelId:
        return new (std::nothrow) CenterGuidePanel(host.Handle() ? host.Handle() : host.EditorWindow());
    case kInformationPanelIdentifier:
        return new (std::nothrow) InformationPanel(host.Handle() ? host.Handle() : host.EditorWindow());
    case kImageOptionsPanelIdentifier:
        return new (std::nothrow) ImageOptionsPanel(host.Handle() ? host.Handle() : host.EditorWindow());
    case kCropOptionsPanelId:
        return new (std::nothrow) CropOptionsPanel(host.Handle() ? host.Handle() : host.EditorWindow());
    case kLayerListPanelId:
        return new (std::nothrow) LayerListPanel(host.Handle() ? host.Handle() : host.EditorWindow(), host.Selection());
    default:
        if (OptionPanel* p = MakeBrushPanel(row, host))
            return p;
        if (OptionPanel* p = MakeStrokePanel(row, host))
            return p;
        if (OptionPanel* p = MakeEffectPanel(row, host))
            return p;
        if (OptionPanel* p = MakeTextPanel(row, host))
            return p;
        if (OptionPanel* p = MakePicturePanel(row, host))
            return p;
        return nullptr;
    }
}

// The background row's colour through "Edit Colors", with its opacity.
bool PickBackgroundColour(HWND owner, uint32_t& colour, uint8_t& alpha)
{
    LColor chosen{colour, alpha};
    if (!RunColourPicker(LWindow::FromHandle(owner), chosen, true))
        return false;
    colour = chosen.colour;
    alpha = chosen.alpha;
    return true;
}

} // namespace

void InstallToolPanelMakers()
{
    SetToolPanelMaker(MakeToolPanel);
    SetBackgroundColourPicker(PickBackgroundColour);
}
