// The canvas area's panel operations over the tool panel host of the editor's tools.
#include "shell/EditorCanvasAreaPanels.h"

#include "document/elements/Element.h"
#include "document/elements/ElementTypeId.h"
#include "document/elements/Tool.h"
#include "document/records/EffectStyles.h"
#include "foundation/memory/LOptionalValue.h"
#include "text/elements/RichTextProperties.h"
#include "tools/LayerPanelLink.h"
#include "tools/ToolPanelAccess.h"
#include "tools/ToolPanelHost.h"
#include "tools/ToolProperties.h"
#include "tools/ToolRegistry.h"
#include "ui/panels/OptionPanel.h"
#include "ui/panels/PanelStacking.h"

#include <cwchar>

namespace {

ToolPanel SlotOf(CanvasAreaPanel panel)
{
    switch (panel) {
    case CanvasAreaPanel::Crop:
        return ToolPanel::Crop;
    case CanvasAreaPanel::PixelBrush:
        return ToolPanel::PixelBrush;
    case CanvasAreaPanel::Pen:
    default:
        return ToolPanel::Pen;
    }
}

// The stroke or the fill of a shape record; false when the record has no fill.
template <typename Record>
bool TakePaint(const Record& record, ToolPaintKind kind, PaintValue& out)
{
    if (kind == ToolPaintKind::Stroke) {
        out = record.stroke;
        return true;
    }
    if (!record.fill)
        return false;
    out = *record.fill;
    return true;
}

} // namespace

const wchar_t* EditorCanvasAreaPanels::ToolKey() const
{
    return m_registry.CurrentKey();
}

HWND EditorCanvasAreaPanels::PanelWindow(CanvasAreaPanel panel) const
{
    OptionPanel* option = m_host.GetPanel(SlotOf(panel));
    return option ? option->Handle() : nullptr;
}

bool EditorCanvasAreaPanels::IsPanelShown(CanvasAreaPanel panel) const
{
    OptionPanel* option = m_host.GetPanel(SlotOf(panel));
    return option && option->IsPanelVisible();
}

LayersPanel* EditorCanvasAreaPanels::LayerList() const
{
    return m_layers.Panel();
}

void EditorCanvasAreaPanels::SetResolution(float dotsPerInch, float secondValue)
{
    m_host.SetResolution(dotsPerInch, secondValue, 0);
}

void EditorCanvasAreaPanels::ShowPanelForTool(Tool* tool)
{
    m_host.UpdatePanelForSelection(false);
    if (tool)
        m_host.LoadPanelFromTool(tool);
}

void EditorCanvasAreaPanels::ShowInformation(const LRectF& box, bool hasElement)
{
    m_host.UpdateInfoPanel(box, hasElement);
}

bool EditorCanvasAreaPanels::ExpandInformation(bool expanded)
{
    if (!m_host.HasPanel(ToolPanel::Information))
        return false;
    // As the panel's own collapse button does (lParam 1 collapses).
    m_host.OnPanelNotify(kNotifyPanelCollapse, static_cast<WPARAM>(kInformationPanelId), expanded ? 0 : 1);
    return true;
}

void EditorCanvasAreaPanels::SetPanelElementType(int32_t type)
{
    m_host.UpdateStrokeSwatchLabel(type);
}

void EditorCanvasAreaPanels::ShowRotation(Tool* tool, bool show)
{
    if (show && tool)
        m_host.ShowRotatePanel(tool);
    else
        m_host.HideRotatePanel();
}

void EditorCanvasAreaPanels::SetColourPaint(const PaintValue& paint, bool apply)
{
    m_host.ApplyPickedPaint(paint);
    if (apply)
        m_registry.OnStrokePaintChanged();
}

void EditorCanvasAreaPanels::ShowEffectPanels(Element* element)
{
    if (!element)
        return;
    ShadowHolder shadow;
    LOptionalValue bevel;
    GlowHolder glows;
    element->GetEffects(shadow, bevel, glows);
    if (shadow.shadow)
        m_host.ShowDropShadowPanel(*shadow.shadow);
    else
        m_host.HideDropShadowPanel();
    if (bevel.HasValue())
        m_host.ShowBevelEmbossPanel(bevel.Get());
    else
        m_host.HideBevelEmbossPanel();
    if (glows.first)
        m_host.ShowInnerGlowPanel(*glows.first);
    else
        m_host.HideInnerGlowPanel();
    if (glows.second)
        m_host.ShowOuterGlowPanel(*glows.second);
    else
        m_host.HideOuterGlowPanel();
}

PaintValue EditorCanvasAreaPanels::StrokePaint() const
{
    return m_host.StrokePaint();
}

bool EditorCanvasAreaPanels::BuildTextSettings(RichTextProperties& out) const
{
    BuildRichTextProperties(m_host, out);
    return true;
}

bool EditorCanvasAreaPanels::ReadToolPaint(Tool* tool, ToolPaintKind kind, PaintValue& out) const
{
    const Element* element = tool ? tool->element : nullptr;
    if (!element)
        return false;
    switch (element->GetTypeId()) {
    case ElementTypeId::Rectangle: {
        RectangleProperties record;
        const wchar_t* key = element->GetTypeKey();
        if (key && wcscmp(key, kRoundedRectangleTypeKey) == 0)
            BuildRoundedRectangleProperties(m_host, record, nullptr);
        else
            BuildRectangleProperties(m_host, record, nullptr);
        return TakePaint(record, kind, out);
    }
    case ElementTypeId::Ellipse:
    case ElementTypeId::Circle: {
        EllipseProperties record;
        return TakePaint(BuildEllipseProperties(m_host, record, nullptr), kind, out);
    }
    case ElementTypeId::Polygon: {
        PolygonProperties record;
        return TakePaint(BuildPolygonProperties(m_host, record, nullptr), kind, out);
    }
    case ElementTypeId::Triangle: {
        TriangleProperties record;
        return TakePaint(BuildTriangleProperties(m_host, record, nullptr), kind, out);
    }
    default:
        return false;
    }
}

void EditorCanvasAreaPanels::PrepareCropPanel(bool areaSelection)
{
    ToolPanelAccess* crop = m_host.Access(ToolPanel::Crop);
    if (!crop)
        return;
    if (areaSelection)
        crop->SetUpAreaCrop();
    else
        crop->ResetCrop();
}

void EditorCanvasAreaPanels::ShowCropSize(int width, int height)
{
    if (ToolPanelAccess* crop = m_host.Access(ToolPanel::Crop))
        crop->ShowCropSize(width, height);
}

void EditorCanvasAreaPanels::ClearCropPending()
{
    if (ToolPanelAccess* crop = m_host.Access(ToolPanel::Crop))
        crop->ClearCropPending();
}

void EditorCanvasAreaPanels::SetTriangleDirection(int direction)
{
    m_registry.SetTriangleDirection(direction);
}

int32_t EditorCanvasAreaPanels::PixelBrushValue() const
{
    return m_host.GetPixelBrushSetting();
}

void EditorCanvasAreaPanels::RelayPanels(bool showOpen)
{
    // The host lays its columns out itself before it sends 109, and a panel it has just shown keeps its
    // place in view; only a restored frame (showOpen) lays every open panel out and shows the current one.
    if (!showOpen)
        return;
    for (OptionPanelHost* column : {m_host.PanelColumn(), m_host.LayersColumn()})
        if (column && column->Handle())
            column->Dock().Relayout();
    m_host.RevealCurrentPanel(true);
}

void EditorCanvasAreaPanels::EnableColourSwatch(bool fill, bool enable)
{
    m_host.EnableColourSwatches(fill ? enable : m_host.FillSwatchOn(), fill ? m_host.StrokeSwatchOn() : enable);
}

void EditorCanvasAreaPanels::UpdateCentreGuidePanel(int which, bool centred)
{
    // A guide on the vertical ruler is a horizontal axis.
    if (which == 0)
        m_host.HideCenterGuidePanel();
    else
        m_host.ShowCenterGuidePanel(which == 1, true);
    if (ToolPanelAccess* panel = m_host.Access(ToolPanel::CentreGuide))
        panel->ShowCentreGuideState(which, centred);
}
