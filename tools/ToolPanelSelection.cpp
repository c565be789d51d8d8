// ToolPanelHost: choosing the current panel for the tool key and the selection.
#include "tools/ToolPanelHost.h"

#include "document/bases/Element.h"
#include "document/bases/PropertyElement.h"
#include "editor/selection/SelectedElementSet.h"
#include "foundation/settings/FeatureFlags.h"
#include "imaging/brush/CustomBrushStyle.h"
#include "tools/ColourPanelAccess.h"
#include "tools/ToolPanelAccess.h"
#include "ui/panels/OptionPanel.h"
#include "ui/panels/PanelStacking.h"

#include <cmath>
#include <cwchar>

namespace {

bool KeyIs(const wchar_t* key, const wchar_t* name)
{
    return key && std::wcscmp(key, name) == 0;
}

// Stars, bubbles and poly lines are edited with the pen panel.
bool IsShapeDrawnAsPen(const wchar_t* key)
{
    return KeyIs(key, L"star") || KeyIs(key, L"bubble") || KeyIs(key, L"polyline");
}

// The freehand keys: their panel and the stroke kind they report.
struct FreehandKey {
    const wchar_t* key;
    ToolPanel panel;
    int kind;
};
constexpr FreehandKey kFreehandKeys[] = {{L"pencil", ToolPanel::Pencil, 7},
                                         {L"brush", ToolPanel::Brush, 9},
                                         {L"spray", ToolPanel::Spray, 3},
                                         {L"marker", ToolPanel::Marker, 8},
                                         {L"crayon", ToolPanel::Crayon, 4}};

// The box shapes: their size fields follow the single mark and they take the blend mode rows.
struct ShapeKey {
    const wchar_t* key;
    ToolPanel panel;
};
constexpr ShapeKey kShapeKeys[] = {{L"rectangle", ToolPanel::Rectangle},
                                   {L"rounded rectangle", ToolPanel::RoundedRectangle},
                                   {L"polygon", ToolPanel::Polygon},
                                   {L"ellipse", ToolPanel::Ellipse},
                                   {L"triangle", ToolPanel::Triangle}};

// The keys that only choose their panel.
constexpr ShapeKey kPlainKeys[] = {{L"crop", ToolPanel::Crop},      {L"polyline", ToolPanel::Polyline},
                                   {L"star", ToolPanel::Star},      {L"bubble", ToolPanel::Bubble},
                                   {L"frame", ToolPanel::Frame},    {L"watermark", ToolPanel::Watermark},
                                   {L"eyedropper", ToolPanel::None}};

constexpr int kCustomBrushSelectionItem = 3003;
constexpr int kCurveChoiceItem = 3043;
constexpr int kStrokeKindCustomBrush = 12;
constexpr int kStrokeKindPixelBrush = 8;

// One selected box shape or line: its record in its kind's panel, so that the panel shows its values and
// its size from the moment it is selected.
void LoadSelectedShape(ToolPanelHost& host, const Element* element)
{
    if (const auto* rectangle = dynamic_cast<const PropertyElement<RectangleProperties>*>(element))
        host.LoadRectanglePanel(rectangle->GetProperties());
    else if (const auto* ellipse = dynamic_cast<const PropertyElement<EllipseProperties>*>(element))
        host.LoadEllipsePanel(ellipse->GetProperties());
    else if (const auto* polygon = dynamic_cast<const PropertyElement<PolygonProperties>*>(element))
        host.LoadPolygonPanel(polygon->GetProperties());
    else if (const auto* triangle = dynamic_cast<const PropertyElement<TriangleProperties>*>(element))
        host.LoadTrianglePanel(triangle->GetProperties());
    else if (const auto* line = dynamic_cast<const PropertyElement<LineProperties>*>(element))
        host.LoadLinePanel(line->GetProperties());
}

// The element kinds that take a fill paint.
bool IsFilledKey(const wchar_t* key)
{
    static const wchar_t* const kFilled[] = {L"rectangle", L"rounded rectangle", L"ellipse", L"circle",
                                             L"polygon",   L"triangle",          L"star",    L"bubble",
                                             L"pathtext",  L"polyline",          L"pen"};
    for (const wchar_t* filled : kFilled)
        if (KeyIs(key, filled))
            return true;
    return false;
}

} // namespace

SelectionKey WalkSelectionKey(const SelectedNode* selected)
{
    SelectionKey result;
    for (const SelectedNode* node = selected; node; node = node->next) {
        if (!node->element)
            continue;
        const wchar_t* key = node->element->GetTypeKey();
        if (!result.key) {
            result.key = key;
            if (IsShapeDrawnAsPen(key)) {
                result.key = L"pen";
                result.shapeAsPen = true;
            }
            continue;
        }
        result.multiple = true;
        if (KeyIs(key, L"richtext") || KeyIs(key, L"pathtext")) {
            result.key = L"";
            return result;
        }
        if (IsShapeDrawnAsPen(key) && KeyIs(result.key, L"pen"))
            continue;
        result.shapeAsPen = false;
        if (!KeyIs(key, result.key)) {
            result.key = L"";
            return result;
        }
    }
    return result;
}

void ToolPanelHost::SetColourFlags(bool removable, bool gradients)
{
    if (!m_colour)
        return;
    m_colour->SetStrokeRemovable(removable);
    m_colour->SetGradientStrokeAllowed(gradients);
}

void ToolPanelHost::ReportToolSize(float size)
{
    Notify(kNotifyToolSize, static_cast<WPARAM>(std::lround(size)), 0);
}

void ToolPanelHost::FreehandKeyWork(ToolPanel slot, int kind, bool report, bool single)
{
    ToolPanelAccess* panel = Access(slot);
    if (panel) {
        // The line-editing check box shows only for one selected stroke; Apply and Cancel go.
        panel->SetSelectionMark(single, false);
        panel->RefreshLineEditing();
        ApplyColumnScroll();
    }
    SetColourFlags(false, false);
    if (report && panel)
        ReportToolSize(panel->ToolSize());
    Notify(kNotifyStrokeKind, static_cast<WPARAM>(kind), 0);
}

ToolPanel ToolPanelHost::ApplyKeyWork(const wchar_t* key, bool report, bool single, bool shapeAsPen)
{
    for (const FreehandKey& row : kFreehandKeys) {
        if (KeyIs(key, row.key)) {
            FreehandKeyWork(row.panel, row.kind, report, single);
            return row.panel;
        }
    }
    for (const ShapeKey& row : kShapeKeys) {
        if (!KeyIs(key, row.key))
            continue;
        if (row.panel == ToolPanel::Ellipse)
            if (OptionPanel* panel = GetPanel(ToolPanel::Ellipse))
                panel->SetTitle(L"Ellipse Options");
        if (ToolPanelAccess* panel = Access(row.panel))
            panel->SetSelectionMark(single, false);
        RevealBlendModeRows();
        return row.panel;
    }
    for (const ShapeKey& row : kPlainKeys)
        if (KeyIs(key, row.key))
            return row.panel;
    if (KeyIs(key, L"circle")) {
        if (OptionPanel* panel = GetPanel(ToolPanel::Ellipse))
            panel->SetTitle(L"Circle Options");
        if (ToolPanelAccess* panel = Access(ToolPanel::Ellipse))
            panel->SetSelectionMark(single, true);
        return ToolPanel::Ellipse;
    }
    if (KeyIs(key, L"line")) {
        if (ToolPanelAccess* panel = Access(ToolPanel::Line); panel && report)
            ReportToolSize(panel->ToolSize());
        return ToolPanel::Line;
    }
    if (KeyIs(key, L"text") || KeyIs(key, L"richtext")) {
        SetColourFlags(false, false);
        return ToolPanel::Text;
    }
    if (KeyIs(key, L"pathtext")) {
        Notify(kNotifyStrokeKind, 0, 0);
        if (ToolPanelAccess* panel = Access(ToolPanel::CurvedText)) {
            panel->SetSelectionMark(single, false);
            if (!single && panel->CurveChoice() != 0) {
                panel->SetCurveChoice(0);
                if (OptionPanel* window = GetPanel(ToolPanel::CurvedText); window->Handle())
                    SendDlgItemMessageW(window->Handle(), kCurveChoiceItem, CB_SETCURSEL, 0, 0);
            }
        }
        SetColourFlags(false, false);
        return ToolPanel::CurvedText;
    }
    if (KeyIs(key, L"eraser")) {
        if (ToolPanelAccess* panel = Access(ToolPanel::Eraser); panel && report)
            ReportToolSize(panel->ToolSize());
        return ToolPanel::Eraser;
    }
    if (KeyIs(key, L"custombrush")) {
        const CustomBrushStyle* style = nullptr;
        if (ToolPanelAccess* panel = Access(ToolPanel::CustomBrush)) {
            panel->SetSelectionMark(single, false);
            OptionPanel* window = GetPanel(ToolPanel::CustomBrush);
            if (HWND item = window->Handle() ? GetDlgItem(window->Handle(), kCustomBrushSelectionItem) : nullptr)
                ShowWindow(item, single ? SW_SHOW : SW_HIDE);
            ApplyColumnScroll();
            style = panel->BrushStyle();
        }
        SetColourFlags(false, false);
        if (style) {
            // The brush size is the stamp's diameter, twice its radius, cut to a whole number.
            if (report)
                Notify(kNotifyToolSize, static_cast<WPARAM>(static_cast<int32_t>(style->size * 2.0f)), 0);
            Notify(kNotifyStrokeKind, kStrokeKindCustomBrush, reinterpret_cast<LPARAM>(style));
        }
        return ToolPanel::CustomBrush;
    }
    if (KeyIs(key, L"pixelbrush")) {
        ToolPanelAccess* panel = Access(ToolPanel::PixelBrush);
        if (panel) {
            panel->SetSelectionMark(single, false);
            ApplyColumnScroll();
        }
        SetColourFlags(false, false);
        if (report && panel)
            ReportToolSize(panel->ToolSize());
        Notify(kNotifyStrokeKind, kStrokeKindPixelBrush, 0);
        return ToolPanel::PixelBrush;
    }
    if (KeyIs(key, L"pen")) {
        ToolPanelAccess* panel = Access(ToolPanel::Pen);
        const int32_t penType = panel ? panel->PenType() : 0;
        if (panel)
            panel->SetSelectionMark(shapeAsPen, false);
        if (report && panel)
            ReportToolSize(panel->ToolSize());
        Notify(kNotifyStrokeKind, static_cast<WPARAM>(penType), 0);
        SetColourFlags(true, penType == 0);
        if (shapeAsPen)
            RevealBlendModeRows();
        return ToolPanel::Pen;
    }
    if (KeyIs(key, L"colorizebrush")) {
        SetColourFlags(false, false);
        EnsureColorizePanel();
        Notify(kNotifyStrokeKind, 0, 0);
        return ToolPanel::Colourise;
    }
    if (KeyIs(key, L"image")) {
        RevealBlendModeRows();
        return ToolPanel::Image;
    }
    if (KeyIs(key, L"wand") || KeyIs(key, L"fill")) {
        if (KeyIs(key, L"fill") && m_colour)
            m_colour->RevealContent();
        if (OptionPanel* panel = GetPanel(ToolPanel::WandFill))
            panel->SetTitle(KeyIs(key, L"fill") ? L"Fill Options" : L"Wand Options");
        return ToolPanel::WandFill;
    }
    if (KeyIs(key, L"selectionbrush")) {
        if (ToolPanelAccess* panel = Access(ToolPanel::SelectionBrush))
            ReportToolSize(panel->ToolSize());
        return ToolPanel::SelectionBrush;
    }
    if (KeyIs(key, L"beziertool")) {
        if (!KeyIs(GetBezierElementKind(), L"pen"))
            SetColourFlags(true, false);
        return ToolPanel::Bezier;
    }
    if (!key || !*key) {
        SetColourFlags(false, false);
        return ToolPanel::None;
    }
    if (KeyIs(m_toolKey, L"knife")) {
        SetColourFlags(false, false);
        if (report)
            Notify(kNotifyToolSize, 1, 1);
        Notify(kNotifyStrokeKind, 0, 0);
    }
    // Every other key: no panel.
    return ToolPanel::None;
}

void ToolPanelHost::OnVisibilityRequest(bool show)
{
    if (!show)
        return;
    Notify(kNotifySelectionUpdate, 0, 0);
    UpdatePanelForSelection(false, false);
}

void ToolPanelHost::UpdatePanelForSelection(bool report, bool reveal)
{
    SetColourFlags(true, true);

    // The effective key: the selection's when something is selected, else the tool key.
    const SelectionKey walked = WalkSelectionKey(m_selection ? m_selection->Selected() : nullptr);
    const bool fromSelection = walked.key != nullptr;
    const wchar_t* key = fromSelection ? walked.key : m_toolKey;
    const bool single = fromSelection && !walked.multiple;
    const ToolPanel slot = ApplyKeyWork(key, report, single, walked.shapeAsPen);
    // Selected elements offer the swatches of the paints they take, whatever tool drew last (a line
    // leaves the fill swatch off for its own kind only).
    if (fromSelection) {
        bool fill = false;
        bool stroke = false;
        for (const SelectedNode* node = m_selection->Selected(); node; node = node->next) {
            const wchar_t* type = node->element ? node->element->GetTypeKey() : nullptr;
            if (!type)
                continue;
            fill = fill || IsFilledKey(type);
            stroke = stroke || !(KeyIs(type, L"image") || KeyIs(type, L"watermark"));
        }
        EnableColourSwatches(fill, stroke);
    }

    OptionPanel* chosen = GetPanel(slot);
    const int32_t position = chosen && m_panelColumn ? m_panelColumn->IndexOfPanel(chosen->PanelId()) : -1;
    const bool highlight = GetFeatureFlag(L"Mpif");
    const bool moved = position != m_currentPosition;
    if (moved) {
        if (m_panelColumn) {
            m_panelColumn->ShowPanelAt(m_currentPosition, false);
            if (highlight) {
                if (OptionPanel* old = m_panelColumn->PanelAt(m_currentPosition))
                    old->SetHighlighted(false);
                if (OptionPanel* last = GetPanelById(m_lastPanel))
                    last->SetHighlighted(false);
            }
        }
        m_lastPanel = -1;
        m_currentPosition = position;
    }
    if (position != -1 && m_panelColumn) {
        m_panelColumn->ShowPanelAt(position, true);
        if (highlight && chosen)
            chosen->SetHighlighted(true);
        if (moved && reveal)
            RevealCurrentPanel(true);
    }

    if (!m_toolKey[0]) {
        m_dropShadowShown = m_bevelEmbossShown = m_innerGlowShown = m_outerGlowShown = m_sketchShown = 0;
    }
    ShowSlot(ToolPanel::DropShadow, m_dropShadowShown != 0);
    ShowSlot(ToolPanel::BevelEmboss, m_bevelEmbossShown != 0);
    ShowSlot(ToolPanel::InnerGlow, m_innerGlowShown != 0);
    ShowSlot(ToolPanel::OuterGlow, m_outerGlowShown != 0);
    ShowSlot(ToolPanel::Sketch, m_sketchShown != 0);
    ShowSlot(ToolPanel::CentreGuide, m_centreGuideShown != 0);
    if (single && m_selection && m_selection->Selected())
        LoadSelectedShape(*this, m_selection->Selected()->element);
    Notify(kNotifyPanelsChanged, 0, 0);
}
