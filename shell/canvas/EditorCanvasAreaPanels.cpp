// The canvas area's panel operations over the tool panel host of the editor's tools.
#include "shell/canvas/EditorCanvasAreaPanels.h"

#include "document/bases/Element.h"
#include "document/bases/ElementTypeId.h"
#include "document/bases/Tool.h"
#include "document/records/EffectStyles.h"
#include "foundation/memory/LOptionalValue.h"
#include "text/elements/CurvedTextProperties.h"
#include "text/elements/RichTextProperties.h"
#include "shell/ElementSettingsPanels.h"
#include "tools/ColourPanelAccess.h"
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

// The kinds whose panel shows the element's settings when the panels follow its tool: the text kinds,
// the box shapes, the pixel brush, pictures and the painted strokes (stars and bubbles in the pen panel).
bool ShowsElementSettings(ElementTypeId type)
{
    switch (type) {
    case ElementTypeId::RichText:
    case ElementTypeId::Text:
    case ElementTypeId::CurvedText:
    case ElementTypeId::Rectangle:
    case ElementTypeId::Ellipse:
    case ElementTypeId::Circle:
    case ElementTypeId::Polygon:
    case ElementTypeId::Triangle:
    case ElementTypeId::PixelArtBrush:
    case ElementTypeId::Image:
    case ElementTypeId::BrushStroke:
    case ElementTypeId::CrayonStroke:
    case ElementTypeId::PencilStroke:
    case ElementTypeId::PenStroke:
    case ElementTypeId::Star:
    case ElementTypeId::Bubble:
    case ElementTypeId::SprayPaintStroke:
    case ElementTypeId::MarkerStroke:
        return true;
    default:
        return false;
    }
}

PaintValue ColourPaint(uint32_t colour, uint8_t alpha)
{
    return PaintValue::FromColour(LColor{colour, alpha});
}

// The colour of a record's drop shadow; false without one.
bool TakeShadowPaint(const ShadowHolder& record, PaintValue& out)
{
    if (!record.shadow)
        return false;
    out = ColourPaint(record.shadow->colour, record.shadow->alpha);
    return true;
}

// The colour of a record's inner glow, else of its outer glow; false without either.
bool TakeGlowPaint(const GlowHolder& record, PaintValue& out)
{
    const GlowStyle* glow = record.first ? record.first : record.second;
    if (!glow)
        return false;
    out = ColourPaint(glow->colour, glow->alpha);
    return true;
}

// The paints of a shape record; false when the record has no fill.
template <typename Record>
bool TakePaint(const Record& record, ToolPaintKind kind, PaintValue& out)
{
    switch (kind) {
    case ToolPaintKind::Stroke:
        out = record.stroke;
        return true;
    case ToolPaintKind::Fill:
        if (!record.fill)
            return false;
        out = *record.fill;
        return true;
    case ToolPaintKind::Shadow:
        return TakeShadowPaint(record, out);
    case ToolPaintKind::Glow:
        return TakeGlowPaint(record, out);
    }
    return false;
}

// A rich text has its font colour as stroke, no fill and no glow.
bool TakePaint(const RichTextProperties& record, ToolPaintKind kind, PaintValue& out)
{
    if (kind == ToolPaintKind::Shadow)
        return TakeShadowPaint(record, out);
    if (kind != ToolPaintKind::Stroke)
        return false;
    out = ColourPaint(record.defaultRun.colour.colour, record.defaultRun.colour.alpha);
    return true;
}

// A curved text has its outline colour as stroke and its glyph paint as fill, and no glow.
bool TakePaint(const CurvedTextProperties& record, ToolPaintKind kind, PaintValue& out)
{
    switch (kind) {
    case ToolPaintKind::Stroke:
        out = ColourPaint(record.defaultRun.colour.colour, record.defaultRun.colour.alpha);
        return true;
    case ToolPaintKind::Fill:
        out = record.defaultRun.paint;
        return true;
    case ToolPaintKind::Shadow:
        return TakeShadowPaint(record, out);
    case ToolPaintKind::Glow:
        return false;
    }
    return false;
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

const EffectPanelHost* EditorCanvasAreaPanels::EffectPanels() const
{
    return &m_host;
}

void EditorCanvasAreaPanels::SetResolution(float dotsPerInch, float secondValue)
{
    m_host.SetResolution(dotsPerInch, secondValue, 0);
}

void EditorCanvasAreaPanels::ShowPanelForTool(Tool* tool)
{
    m_host.UpdatePanelForSelection(false);
    if (!tool)
        return;
    m_host.LoadPanelFromTool(tool);
    if (tool->element && ShowsElementSettings(tool->element->GetTypeId()))
        ShowSelectedElementSettings(tool->element, m_host);
}

void EditorCanvasAreaPanels::LoadToolSettings(Tool* tool)
{
    if (!tool)
        return;
    // The triangle and the image panels hand their values to the tool instead: after a drag that would
    // put the tool back to the panel's old box and angle.
    const int32_t kind = tool->GetKind();
    if (kind == static_cast<int32_t>(ElementTypeId::Image)) {
        // An image's edit tool that took or dropped a skew, warp or distortion: Apply and Cancel follow.
        m_host.SyncImagePanel(tool);
        return;
    }
    if (kind == static_cast<int32_t>(ElementTypeId::Triangle))
        return;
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

void EditorCanvasAreaPanels::SetTextPanelHeight(int height)
{
    if (ToolPanelAccess* text = m_host.Access(ToolPanel::Text))
        text->SetSizeFromHeight(static_cast<float>(height));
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
    case ElementTypeId::RichText:
    case ElementTypeId::Text: {
        RichTextProperties record;
        return TakePaint(BuildRichTextProperties(m_host, record), kind, out);
    }
    case ElementTypeId::CurvedText: {
        CurvedTextProperties record;
        return TakePaint(BuildCurvedTextProperties(m_host, record), kind, out);
    }
    case ElementTypeId::Image:
    case ElementTypeId::Frame:
        // A picture's record carries no paint and no effect.
    default:
        return false;
    }
}

HWND EditorCanvasAreaPanels::TextColourButton() const
{
    const ColourPanelAccess* colour = m_host.ColourPanel();
    return colour ? colour->StrokeButton() : nullptr;
}

void EditorCanvasAreaPanels::ShowPointerInformation(int32_t x, int32_t y, uint32_t colour)
{
    m_host.UpdateInfoPointer(x, y, colour);
}

void EditorCanvasAreaPanels::ShowProjectInformation(uint32_t width, uint32_t height, int32_t resolution)
{
    m_host.SetInfoProject(width, height, resolution);
}

void EditorCanvasAreaPanels::SyncImagePanel(Tool* tool)
{
    m_host.SyncImagePanel(tool);
}

void EditorCanvasAreaPanels::PrepareCropPanel(bool cropReady)
{
    ToolPanelAccess* crop = m_host.Access(ToolPanel::Crop);
    if (!crop)
        return;
    if (cropReady)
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
