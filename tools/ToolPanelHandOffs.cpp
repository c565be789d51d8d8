// ToolPanelHost: the hand-offs between tools, element records and panels, the colour panel's operations
// and the effect, guide and rotate panels.
#include "tools/ToolPanelHost.h"

#include "document/bases/Element.h"
#include "document/bases/Tool.h"
#include "elements/images/TransformTool.h"
#include "elements/pixelart/PixelBrushTool.h"

#include "tools/ColourPanelAccess.h"
#include "tools/ToolPanelAccess.h"
#include "tools/selection/WandSelectWidget.h"
#include "tools/widgets/FillToolWidget.h"
#include "ui/panels/OptionPanel.h"
#include "ui/panels/PanelStacking.h"

#include <commctrl.h>

#include <cmath>
#include <cwchar>

namespace {

bool HostKeyIs(const wchar_t* key, const wchar_t* name)
{
    return key && std::wcscmp(key, name) == 0;
}

constexpr int kStrokeWidthItem = 3002;
constexpr int32_t kTriangleToolKind = 6;
constexpr int32_t kImageToolKind = 11;

// Whether the tool edits a rounded rectangle (the rounded-rectangle panel's kind).
bool EditsRoundedRectangle(const Tool* tool)
{
    return tool->GetKind() == 2 && tool->element && HostKeyIs(tool->element->GetTypeKey(), L"rounded rectangle");
}

} // namespace

ToolPanel PanelForToolKind(int32_t kind, bool roundedRectangle)
{
    switch (kind) {
    case 1:
        return ToolPanel::Line;
    case 2:
        return roundedRectangle ? ToolPanel::RoundedRectangle : ToolPanel::Rectangle;
    case 3:
    case 4:
        return ToolPanel::Ellipse;
    case 5:
        return ToolPanel::Polygon;
    case 6:
        return ToolPanel::Triangle;
    case 7:
    case 8:
    case 15:
    case 27:
        return ToolPanel::Pen;
    case 9:
        return ToolPanel::Brush;
    case 10:
        return ToolPanel::Crayon;
    case 11:
        return ToolPanel::Image;
    case 12:
        return ToolPanel::Marker;
    case 13:
        return ToolPanel::CurvedText;
    case 14:
        return ToolPanel::Pencil;
    case 16:
    case 19:
        return ToolPanel::Text;
    case 18:
        return ToolPanel::Spray;
    case 21:
        return ToolPanel::Bezier;
    case 23:
    case 24:
        return ToolPanel::WandFill;
    case 25:
        return ToolPanel::Polyline;
    case 26:
        return ToolPanel::Crop;
    case 29:
        return ToolPanel::Watermark;
    case 30:
        return ToolPanel::CustomBrush;
    case 31:
        return ToolPanel::PixelBrush;
    default:
        return ToolPanel::None;
    }
}

ToolPanel PanelForToolSettings(const wchar_t* key)
{
    struct Row {
        const wchar_t* key;
        ToolPanel panel;
    };
    static const Row kRows[] = {
            {L"brush", ToolPanel::Brush},   {L"crayon", ToolPanel::Crayon}, {L"marker", ToolPanel::Marker},
            {L"pencil", ToolPanel::Pencil}, {L"spray", ToolPanel::Spray},   {L"pen", ToolPanel::Pen},
            {L"star", ToolPanel::Pen},      {L"bubble", ToolPanel::Pen},    {L"custombrush", ToolPanel::CustomBrush},
    };
    for (const Row& row : kRows)
        if (HostKeyIs(key, row.key))
            return row.panel;
    return ToolPanel::None;
}

void ToolPanelHost::EnableColourSwatches(bool fill, bool stroke)
{
    m_fillSwatch = fill;
    m_strokeSwatch = stroke;
    if (m_colour)
        m_colour->SetPaintsUsed(fill, stroke);
}

void ToolPanelHost::SetToolKey(const wchar_t* key)
{
    if (key && *key) {
        wcsncpy(m_toolKey, key, 259);
        m_toolKey[259] = 0;
        HideDropShadowPanel();
        HideBevelEmbossPanel();
        HideInnerGlowPanel();
        HideOuterGlowPanel();
        UpdatePanelForSelection(true);
    } else {
        m_toolKey[0] = 0;
        UpdatePanelForSelection(false);
    }
}

// The panel of the tool's kind takes the tool: the triangle, image and wand panels hand the tool their
// values, every other panel loads the tool's values its own way. Kinds without a panel, and missing
// panels, are skipped.
void ToolPanelHost::LoadPanelFromTool(Tool* tool)
{
    if (!tool)
        return;
    if (dynamic_cast<PixelBrushTool*>(tool)) {
        // The pixel brush panel and its tool exchange their settings.
        if (ToolPanelAccess* panel = Access(ToolPanel::PixelBrush))
            panel->LoadFromTool(tool);
        return;
    }
    const int32_t kind = tool->GetKind();
    ToolPanelAccess* panel = Access(PanelForToolKind(kind, EditsRoundedRectangle(tool)));
    if (!panel)
        return;
    if (kind == kTriangleToolKind) {
        panel->ApplyToTool(tool);
    } else if (kind == kImageToolKind) {
        // An image's tool takes the image panel's aspect option, flips and angle.
        ImagePanelTransform transform;
        if (!panel->ReadImageTransform(transform))
            return;
        tool->keepAspect = tool->keepAspectDefault = transform.keepAspect ? 1 : 0;
        if (auto* image = dynamic_cast<TransformTool*>(tool))
            image->SetFlips(transform.flipHorizontal, transform.flipVertical);
        tool->SetRotation(transform.angle);
    } else if (kind == kSelectionWidgetKind || kind == kFillToolWidgetKind) {
        // The widgets of the wand's panel (the fill tool's) take its tolerance.
        auto* fill = dynamic_cast<FillToolWidget*>(tool);
        auto* wand = dynamic_cast<WandSelectWidget*>(tool);
        int32_t tolerance = 0;
        if (fill && fill->OptionPanelId() == kWandOptionPanelId && panel->ReadWandTolerance(tolerance))
            fill->tolerance = tolerance;
        else if (wand && wand->GetOptionPanelId() == kWandOptionPanelId && panel->ReadWandTolerance(tolerance))
            wand->tolerance = static_cast<uint8_t>(tolerance < 0 ? 0 : (tolerance > 100 ? 100 : tolerance));
    } else {
        panel->LoadFromTool(tool);
    }
}

void ToolPanelHost::LoadCustomBrushPanel(const CustomBrushProperties& record)
{
    if (ToolPanelAccess* panel = Access(ToolPanel::CustomBrush))
        panel->LoadCustomBrushRecord(record);
}

void ToolPanelHost::ShowToolSettings(Tool* tool)
{
    if (ToolPanelAccess* panel = tool ? Access(PanelForToolSettings(tool->GetName())) : nullptr)
        panel->ShowEditToolState(tool);
}

void ToolPanelHost::ApplyPanelToEditTool(Tool* tool)
{
    if (ToolPanelAccess* panel = tool ? Access(PanelForToolSettings(tool->GetName())) : nullptr)
        panel->ApplyToEditTool(tool);
}

void ToolPanelHost::SyncPanelFromToolSelection(Tool* tool)
{
    if (ToolPanelAccess* panel = dynamic_cast<PixelBrushTool*>(tool) ? Access(ToolPanel::PixelBrush) : nullptr)
        panel->SyncFromToolSelection(tool);
}

void ToolPanelHost::ApplyToShapeTool(Tool* tool)
{
    if (!tool)
        return;
    // The rounded-rectangle panel for a rounded rectangle's tool while it shows, else the rectangle panel
    // while it shows, else a shown watermark panel.
    ToolPanel slot = ToolPanel::None;
    if (EditsRoundedRectangle(tool) && IsSlotShown(ToolPanel::RoundedRectangle))
        slot = ToolPanel::RoundedRectangle;
    else if (IsSlotShown(ToolPanel::Rectangle))
        slot = ToolPanel::Rectangle;
    else if (IsSlotShown(ToolPanel::Watermark))
        slot = ToolPanel::Watermark;
    if (ToolPanelAccess* panel = Access(slot))
        panel->ApplyToTool(tool);
}

void ToolPanelHost::SetResolution(float x, float, int32_t)
{
    // The crop panel and the shape panels' size fields; the crop panel's fields show it at once.
    static const ToolPanel kSizePanels[] = {ToolPanel::Crop,    ToolPanel::Rectangle, ToolPanel::RoundedRectangle,
                                            ToolPanel::Ellipse, ToolPanel::Polygon,   ToolPanel::Triangle};
    for (ToolPanel slot : kSizePanels)
        if (ToolPanelAccess* panel = Access(slot))
            panel->SetPanelResolution(static_cast<int32_t>(std::lround(x)));
}

bool ToolPanelHost::IsSlotShown(ToolPanel slot) const
{
    const OptionPanel* panel = GetPanel(slot);
    return panel && panel->IsPanelVisible();
}

void ToolPanelHost::LoadRectanglePanel(const RectangleProperties& record)
{
    OptionPanel* rounded = GetPanel(ToolPanel::RoundedRectangle);
    const bool roundedCurrent = rounded && rounded == CurrentPanel();
    if (ToolPanelAccess* panel = Access(roundedCurrent ? ToolPanel::RoundedRectangle : ToolPanel::Rectangle))
        panel->LoadRectangleRecord(record);
}

void ToolPanelHost::LoadEllipsePanel(const EllipseProperties& record)
{
    if (ToolPanelAccess* panel = Access(ToolPanel::Ellipse))
        panel->LoadEllipseRecord(record);
}

void ToolPanelHost::LoadPolygonPanel(const PolygonProperties& record)
{
    if (ToolPanelAccess* panel = Access(ToolPanel::Polygon))
        panel->LoadPolygonRecord(record);
}

void ToolPanelHost::LoadTrianglePanel(const TriangleProperties& record)
{
    if (ToolPanelAccess* panel = Access(ToolPanel::Triangle))
        panel->LoadTriangleRecord(record);
}

void ToolPanelHost::LoadLinePanel(const LineProperties& record)
{
    if (ToolPanelAccess* panel = Access(ToolPanel::Line))
        panel->LoadLineRecord(record);
}

void ToolPanelHost::UpdateStrokeSwatchLabel(int32_t kind)
{
    if (HostKeyIs(m_toolKey, L"text") || kind == 16)
        m_strokeLabel = L"Font";
    else if (HostKeyIs(m_toolKey, L"pathtext") || kind == 13)
        m_strokeLabel = L"Outline";
    else
        m_strokeLabel = L"Stroke";
    if (m_colour)
        m_colour->SetStrokeLabel(m_strokeLabel);
}

void ToolPanelHost::UpdateGradientAvailability(const wchar_t* key)
{
    static const wchar_t* const kAllowed[] = {L"rectangle", L"rounded rectangle", L"line", L"polygon", L"ellipse",
                                              L"circle",    L"triangle",          L"star", L"bubble",  L"polyline"};
    m_strokeKindsAllowed = false;
    for (const wchar_t* allowed : kAllowed)
        if (HostKeyIs(key, allowed))
            m_strokeKindsAllowed = true;
    if (HostKeyIs(key, L"pen")) {
        const ToolPanelAccess* pen = Access(ToolPanel::Pen);
        m_strokeKindsAllowed = !pen || pen->PenType() == 0;
    }
    if (m_colour) {
        m_colour->SetGradientStrokeAllowed(m_strokeKindsAllowed);
        m_colour->DropStrokeGradient(m_strokeKindsAllowed);
    }
}

PaintValue ToolPanelHost::StrokePaint() const
{
    return m_colour ? m_colour->GetStrokePaint() : PaintValue();
}

const PaintValue* ToolPanelHost::FillPaint() const
{
    if (!m_colour)
        return nullptr;
    m_fillCache = m_colour->GetFillPaint();
    return &m_fillCache;
}

void ToolPanelHost::ApplyPickedPaint(const PaintValue& paint)
{
    if (!m_colour)
        return;
    if (!m_colour->IsStrokeButtonEnabled() && m_colour->IsFillButtonEnabled())
        m_colour->SetFillPaint(paint);
    else
        m_colour->SetStrokePaint(paint, true);
}

void ToolPanelHost::RevealColourPanel()
{
    if (!m_colour)
        return;
    m_colour->RevealContent();
    ScrollIntoView(ToolPanel::Colour);
}

void ToolPanelHost::ShowColourPanelHint(const wchar_t* text)
{
    RevealColourPanel();
    OptionPanel* panel = GetPanel(ToolPanel::Colour);
    if (panel && panel->Handle() && m_colour && m_colour->StrokeButton())
        panel->ShowItemBalloon(GetDlgCtrlID(m_colour->StrokeButton()), TTI_NONE, nullptr, text);
}

const wchar_t* ToolPanelHost::GetBezierElementKind() const
{
    const ToolPanelAccess* bezier = Access(ToolPanel::Bezier);
    return bezier ? bezier->ElementKind() : nullptr;
}

void ToolPanelHost::ExplainRejectedShape(bool invisible)
{
    m_lastHint = invisible ? kInvisibleElementHint : kEmptyShapeHint;
    if (invisible) {
        ShowColourPanelHint(m_lastHint);
    } else {
        RevealCurrentPanel(false);
        if (HostKeyIs(m_toolKey, L"rectangle") || HostKeyIs(m_toolKey, L"rounded rectangle")) {
            const ToolPanel slot =
                    HostKeyIs(m_toolKey, L"rectangle") ? ToolPanel::Rectangle : ToolPanel::RoundedRectangle;
            if (ToolPanelAccess* panel = Access(slot))
                panel->ExplainRejectedShape();
        } else {
            static const struct {
                const wchar_t* key;
                ToolPanel slot;
            } kBalloonKeys[] = {{L"ellipse", ToolPanel::Ellipse},
                                {L"circle", ToolPanel::Ellipse},
                                {L"triangle", ToolPanel::Triangle},
                                {L"polygon", ToolPanel::Polygon}};
            for (const auto& row : kBalloonKeys) {
                OptionPanel* panel = HostKeyIs(m_toolKey, row.key) ? GetPanel(row.slot) : nullptr;
                if (panel && panel->Handle() && GetDlgItem(panel->Handle(), kStrokeWidthItem))
                    panel->ShowItemBalloon(kStrokeWidthItem, TTI_NONE, nullptr, m_lastHint);
            }
        }
    }
    if (m_hintSink)
        m_hintSink(m_hintContext, m_lastHint);
}

void ToolPanelHost::SetHintSink(void (*sink)(void*, const wchar_t*), void* context)
{
    m_hintSink = sink;
    m_hintContext = context;
}

bool ToolPanelHost::IsEffectPanelCurrent() const
{
    return m_lastPanel == kDropShadowPanelId || m_lastPanel == kBevelEmbossPanelId ||
           m_lastPanel == kInnerGlowPanelId || m_lastPanel == kOuterGlowPanelId || m_lastPanel == kSketchPanelId;
}

bool ToolPanelHost::IsPanelShown(Panel panel) const
{
    switch (panel) {
    case DropShadow:
        return m_dropShadowShown != 0;
    case BevelEmboss:
        return m_bevelEmbossShown != 0;
    case FirstGlow:
        return m_innerGlowShown != 0;
    case SecondGlow:
        return m_outerGlowShown != 0;
    }
    return false;
}

const ShadowStyle* ToolPanelHost::GetShadowPanelStyle() const
{
    const ToolPanelAccess* panel = Access(ToolPanel::DropShadow);
    return panel ? panel->ShownShadow() : nullptr;
}

const GlowStyle* ToolPanelHost::GetGlowPanelStyle(Panel panel) const
{
    const ToolPanelAccess* glow = nullptr;
    if (panel == FirstGlow)
        glow = Access(ToolPanel::InnerGlow);
    else if (panel == SecondGlow)
        glow = Access(ToolPanel::OuterGlow);
    return glow ? glow->ShownGlow() : nullptr;
}

bool ToolPanelHost::GetBevelPanelSize(float& size) const
{
    const ToolPanelAccess* panel = Access(ToolPanel::BevelEmboss);
    return panel && panel->ShownBevel(size);
}

void ToolPanelHost::ShowGlowPanel(Panel panel, const GlowStyle& style)
{
    if (panel == FirstGlow)
        ShowInnerGlowPanel(&style);
    else if (panel == SecondGlow)
        ShowOuterGlowPanel(&style);
}

void ToolPanelHost::HidePanel(Panel panel)
{
    switch (panel) {
    case DropShadow:
        HideDropShadowPanel();
        break;
    case BevelEmboss:
        HideBevelEmbossPanel();
        break;
    case FirstGlow:
        HideInnerGlowPanel();
        break;
    case SecondGlow:
        HideOuterGlowPanel();
        break;
    }
}

bool ToolPanelHost::ShowEffectPanel(ToolPanel panel, uint8_t& shown, int32_t id)
{
    if (shown || !GetPanel(panel))
        return false;
    shown = 1;
    ShowSlot(panel, true);
    ScrollIntoView(panel);
    m_lastPanel = id;
    Notify(kNotifyPanelsChanged, 0, 0);
    return true;
}

void ToolPanelHost::HideEffectPanel(ToolPanel panel, uint8_t& shown)
{
    shown = 0;
    ShowSlot(panel, false);
}

bool ToolPanelHost::ShowDropShadowPanel(const ShadowStyle* style)
{
    if (m_dropShadowShown)
        return false;
    if (ToolPanelAccess* panel = Access(ToolPanel::DropShadow))
        panel->LoadShadow(style);
    return ShowEffectPanel(ToolPanel::DropShadow, m_dropShadowShown, kDropShadowPanelId);
}

void ToolPanelHost::ShowDropShadowPanel(const ShadowStyle& style)
{
    if (ToolPanelAccess* panel = Access(ToolPanel::DropShadow); panel && m_dropShadowShown)
        panel->LoadShadow(&style);
    ShowDropShadowPanel(&style);
}

void ToolPanelHost::ShowInnerGlowPanel(const GlowStyle& style)
{
    if (ToolPanelAccess* panel = Access(ToolPanel::InnerGlow); panel && m_innerGlowShown)
        panel->LoadGlow(&style);
    ShowInnerGlowPanel(&style);
}

void ToolPanelHost::ShowOuterGlowPanel(const GlowStyle& style)
{
    if (ToolPanelAccess* panel = Access(ToolPanel::OuterGlow); panel && m_outerGlowShown)
        panel->LoadGlow(&style);
    ShowOuterGlowPanel(&style);
}

void ToolPanelHost::ShowBevelEmbossPanel(float size)
{
    if (ToolPanelAccess* panel = Access(ToolPanel::BevelEmboss); panel && m_bevelEmbossShown)
        panel->LoadBevel(&size);
    ShowBevelEmbossPanel(&size);
}

bool ToolPanelHost::ShowBevelEmbossPanel(const float* size)
{
    if (m_bevelEmbossShown)
        return false;
    if (ToolPanelAccess* panel = Access(ToolPanel::BevelEmboss))
        panel->LoadBevel(size);
    return ShowEffectPanel(ToolPanel::BevelEmboss, m_bevelEmbossShown, kBevelEmbossPanelId);
}

bool ToolPanelHost::ShowInnerGlowPanel(const GlowStyle* style)
{
    if (m_innerGlowShown)
        return false;
    if (ToolPanelAccess* panel = Access(ToolPanel::InnerGlow))
        panel->LoadGlow(style);
    return ShowEffectPanel(ToolPanel::InnerGlow, m_innerGlowShown, kInnerGlowPanelId);
}

bool ToolPanelHost::ShowOuterGlowPanel(const GlowStyle* style)
{
    if (m_outerGlowShown)
        return false;
    if (ToolPanelAccess* panel = Access(ToolPanel::OuterGlow))
        panel->LoadGlow(style);
    return ShowEffectPanel(ToolPanel::OuterGlow, m_outerGlowShown, kOuterGlowPanelId);
}

void ToolPanelHost::HideDropShadowPanel()
{
    HideEffectPanel(ToolPanel::DropShadow, m_dropShadowShown);
}

void ToolPanelHost::HideBevelEmbossPanel()
{
    HideEffectPanel(ToolPanel::BevelEmboss, m_bevelEmbossShown);
}

void ToolPanelHost::HideInnerGlowPanel()
{
    HideEffectPanel(ToolPanel::InnerGlow, m_innerGlowShown);
}

void ToolPanelHost::HideOuterGlowPanel()
{
    HideEffectPanel(ToolPanel::OuterGlow, m_outerGlowShown);
}

bool ToolPanelHost::ShowSketchPanel(bool closable)
{
    OptionPanel* panel = GetPanel(ToolPanel::Sketch);
    if (!panel)
        return false;
    panel->SetDeletable(closable);
    return ShowEffectPanel(ToolPanel::Sketch, m_sketchShown, kSketchPanelId);
}

void ToolPanelHost::HideSketchPanel()
{
    HideEffectPanel(ToolPanel::Sketch, m_sketchShown);
}

void ToolPanelHost::ShowCenterGuidePanel(bool horizontal, bool centreGuideAllowed)
{
    OptionPanel* panel = GetPanel(ToolPanel::CentreGuide);
    if (!panel)
        return;
    Access(ToolPanel::CentreGuide)->SetOrientation(horizontal, centreGuideAllowed);
    if (panel->IsPanelVisible())
        return;
    m_centreGuideShown = 1;
    ShowSlot(ToolPanel::CentreGuide, true);
    ScrollIntoView(ToolPanel::CentreGuide);
    Notify(kNotifyPanelsChanged, 0, 0);
}

void ToolPanelHost::HideCenterGuidePanel()
{
    OptionPanel* panel = GetPanel(ToolPanel::CentreGuide);
    if (!panel || !panel->IsPanelVisible())
        return;
    m_centreGuideShown = 0;
    ShowSlot(ToolPanel::CentreGuide, false);
}

void ToolPanelHost::ShowRotatePanel(Tool* tool)
{
    OptionPanel* panel = GetPanel(ToolPanel::Rotate);
    if (!panel)
        return;
    if (!panel->IsPanelVisible())
        ShowSlot(ToolPanel::Rotate, true);
    Access(ToolPanel::Rotate)->ShowToolRotation(tool);
    ScrollIntoView(ToolPanel::Rotate);
    Notify(kNotifyPanelsChanged, 0, 0);
}

void ToolPanelHost::HideRotatePanel()
{
    OptionPanel* panel = GetPanel(ToolPanel::Rotate);
    if (panel && panel->IsPanelVisible())
        ShowSlot(ToolPanel::Rotate, false);
}
