// ToolPanelHost: choosing the current panel for the tool key and the selection.
#include "tools/ToolPanelHost.h"

#include "document/elements/Element.h"
#include "editor/selection/SelectedElementSet.h"
#include "foundation/settings/FeatureFlags.h"
#include "tools/ColourPanelAccess.h"
#include "ui/panels/OptionPanel.h"
#include "ui/panels/PanelStacking.h"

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

// The keys whose work besides choosing their panel lies with the panel itself (sizes, blend mode rows).
struct PlainKey {
    const wchar_t* key;
    ToolPanel panel;
};
constexpr PlainKey kPlainKeys[] = {
        {L"rectangle", ToolPanel::Rectangle},
        {L"rounded rectangle", ToolPanel::RoundedRectangle},
        {L"polygon", ToolPanel::Polygon},
        {L"triangle", ToolPanel::Triangle},
        {L"line", ToolPanel::Line},
        {L"image", ToolPanel::Image},
        {L"polyline", ToolPanel::Polyline},
        {L"star", ToolPanel::Star},
        {L"bubble", ToolPanel::Bubble},
        {L"frame", ToolPanel::Frame},
        {L"watermark", ToolPanel::Watermark},
        {L"crop", ToolPanel::Crop},
        {L"eraser", ToolPanel::Eraser},
        {L"selectionbrush", ToolPanel::SelectionBrush},
        {L"pen", ToolPanel::Pen},
};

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

ToolPanel ToolPanelHost::ApplyKeyWork(const wchar_t* key, bool report)
{
    for (const FreehandKey& row : kFreehandKeys) {
        if (!KeyIs(key, row.key))
            continue;
        SetColourFlags(false, false);
        if (report)
            Notify(kNotifyStrokeKind, static_cast<WPARAM>(row.kind), 0);
        return row.panel;
    }
    for (const PlainKey& row : kPlainKeys) {
        if (KeyIs(key, row.key))
            return row.panel;
    }
    if (KeyIs(key, L"ellipse") || KeyIs(key, L"circle")) {
        if (OptionPanel* panel = GetPanel(ToolPanel::Ellipse))
            panel->SetTitle(KeyIs(key, L"circle") ? L"Circle Options" : L"Ellipse Options");
        return ToolPanel::Ellipse;
    }
    if (KeyIs(key, L"text") || KeyIs(key, L"richtext")) {
        SetColourFlags(false, false);
        return ToolPanel::Text;
    }
    if (KeyIs(key, L"pathtext")) {
        Notify(kNotifyStrokeKind, 0, 0);
        SetColourFlags(false, false);
        return ToolPanel::CurvedText;
    }
    if (KeyIs(key, L"custombrush") || KeyIs(key, L"pixelbrush")) {
        SetColourFlags(false, false);
        if (report && KeyIs(key, L"pixelbrush"))
            Notify(kNotifyStrokeKind, 8, 0);
        return KeyIs(key, L"custombrush") ? ToolPanel::CustomBrush : ToolPanel::PixelBrush;
    }
    if (KeyIs(key, L"colorizebrush")) {
        SetColourFlags(false, false);
        Notify(kNotifyStrokeKind, 0, 0);
        return ToolPanel::Colourise;
    }
    if (KeyIs(key, L"wand") || KeyIs(key, L"fill")) {
        if (KeyIs(key, L"fill") && m_colour)
            m_colour->RevealContent();
        if (OptionPanel* panel = GetPanel(ToolPanel::WandFill))
            panel->SetTitle(KeyIs(key, L"fill") ? L"Fill Options" : L"Wand Options");
        return ToolPanel::WandFill;
    }
    if (KeyIs(key, L"beziertool")) {
        if (!KeyIs(GetBezierElementKey(), L"pen"))
            SetColourFlags(true, false);
        return ToolPanel::Bezier;
    }
    if (!key || !*key) {
        SetColourFlags(false, false);
        return ToolPanel::None;
    }
    if (KeyIs(m_toolKey, L"knife")) {
        SetColourFlags(false, false);
        if (report) {
            Notify(kNotifyToolSize, 1, 1);
            Notify(kNotifyStrokeKind, 0, 0);
        }
    }
    // The eyedropper and every other key: no panel.
    return ToolPanel::None;
}

void ToolPanelHost::UpdatePanelForSelection(bool report)
{
    SetColourFlags(true, true);

    // The effective key: the selection's when something is selected, else the tool key.
    const SelectionKey walked = WalkSelectionKey(m_selection ? m_selection->Selected() : nullptr);
    const bool fromSelection = walked.key != nullptr;
    const wchar_t* key = fromSelection ? walked.key : m_toolKey;
    const ToolPanel slot = ApplyKeyWork(key, report);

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
        if (moved)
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
    Notify(kNotifyPanelsChanged, 0, 0);
}
