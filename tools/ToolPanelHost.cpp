#include "tools/ToolPanelHost.h"

#include "document/elements/Tool.h"
#include "ui/panels/OptionPanel.h"
#include "ui/panels/PanelStacking.h"

#include <cwchar>
#include <new>

namespace {

bool HostKeyIs(const wchar_t* key, const wchar_t* name)
{
    return key && std::wcscmp(key, name) == 0;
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

ToolPanelHost::ToolPanelHost(int32_t value1, int32_t value2)
        : LChildDialog(false, false), m_upper(new (std::nothrow) OptionPanelHost(nullptr)),
          m_lower(new (std::nothrow) OptionPanelHost(nullptr)), m_value1(value1), m_value2(value2)
{}

ToolPanelHost::~ToolPanelHost()
{
    DestroyPanels();
}

void ToolPanelHost::OnInitDialog()
{
    if (m_upper)
        m_upper->Create(m_window);
    if (m_lower)
        m_lower->Create(m_window);
}

void ToolPanelHost::OnDestroy()
{
    DestroyPanels();
}

void ToolPanelHost::DestroyPanels()
{
    for (OptionPanel*& panel : m_panels) {
        if (panel && panel->Handle())
            DestroyWindow(panel->Handle());
        panel = nullptr;
    }
    if (m_upper && m_upper->Handle())
        DestroyWindow(m_upper->Handle());
    if (m_lower && m_lower->Handle())
        DestroyWindow(m_lower->Handle());
}

void ToolPanelHost::Layout(int x, int y, int width, int height)
{
    // The tool and element panels above, the effect panels below, each over the whole width.
    const int upperHeight = height / 2;
    if (m_upper && m_upper->Handle())
        SetWindowPos(m_upper->Handle(), nullptr, x, y, width, upperHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_lower && m_lower->Handle())
        SetWindowPos(m_lower->Handle(), nullptr, x, y + upperHeight, width, height - upperHeight,
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

OptionPanel* ToolPanelHost::GetPanel(ToolPanel panel) const
{
    const int32_t index = static_cast<int32_t>(panel);
    return index >= 0 && index < kToolPanelCount ? m_panels[index] : nullptr;
}

void ToolPanelHost::SetLastChanged(int32_t panelId, int32_t controlId)
{
    m_lastPanel = panelId;
    m_lastControl = controlId;
}

void ToolPanelHost::EnableColourSwatches(bool fill, bool stroke)
{
    m_fillSwatch = fill;
    m_strokeSwatch = stroke;
    OptionPanel* colour = GetPanel(ToolPanel::Colour);
    if (!colour || !colour->Handle())
        return;
    const int items[2] = {kFillSwatchItem, kStrokeSwatchItem};
    const bool on[2] = {fill, stroke};
    for (int i = 0; i < 2; ++i) {
        HWND item = GetDlgItem(colour->Handle(), items[i]);
        if (!item)
            continue;
        // A disabled item that has the focus passes it on first.
        if (!on[i] && GetFocus() == item)
            SendMessageW(colour->Handle(), WM_NEXTDLGCTL, 0, FALSE);
        EnableWindow(item, on[i] ? TRUE : FALSE);
        InvalidateRect(colour->Handle(), nullptr, FALSE);
    }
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
    } else {
        m_toolKey[0] = 0;
    }
}

void ToolPanelHost::LoadPanelFromTool(Tool* tool)
{
    if (!tool)
        return;
    const wchar_t* name = tool->GetName();
    const ToolPanel panel = PanelForToolKind(tool->GetKind(), HostKeyIs(name, L"rounded rectangle"));
    if (panel == ToolPanel::None || !HasPanel(panel))
        return;
    // The panels load their tools themselves once they exist.
}

void ToolPanelHost::ShowToolSettings(Tool* tool)
{
    if (!tool)
        return;
    const ToolPanel panel = PanelForToolSettings(tool->GetName());
    if (panel == ToolPanel::None || !HasPanel(panel))
        return;
}

void ToolPanelHost::ApplyToShapeTool(Tool* tool)
{
    if (!tool)
        return;
    // The rounded-rectangle or rectangle panel applies its values, else the watermark panel; none of
    // them exists yet.
}

void ToolPanelHost::SetResolution(float, float, int32_t)
{}

void ToolPanelHost::PrepareShapePanels()
{
    m_shapePanelsPrepared = true;
}

void ToolPanelHost::PrepareStrokePanels()
{
    m_strokePanelsPrepared = true;
}

void ToolPanelHost::PrepareCurvedTextPanel()
{
    m_curvedTextPrepared = true;
}

void ToolPanelHost::SetStrokeLabel(int32_t kind)
{
    if (kind == 16 || (kind < 0 && HostKeyIs(m_toolKey, L"text")))
        m_strokeLabel = L"Font";
    else if (kind == 13 || (kind < 0 && HostKeyIs(m_toolKey, L"pathtext")))
        m_strokeLabel = L"Outline";
    else
        m_strokeLabel = L"Stroke";
}

void ToolPanelHost::SetStrokePaintKinds(const wchar_t* key)
{
    static const wchar_t* const kAllowed[] = {L"pen",     L"rectangle", L"rounded rectangle", L"line", L"polygon",
                                              L"ellipse", L"circle",    L"triangle",          L"star", L"bubble",
                                              L"polyline"};
    m_strokeKindsAllowed = false;
    for (const wchar_t* allowed : kAllowed)
        if (HostKeyIs(key, allowed))
            m_strokeKindsAllowed = true;
}

PaintValue ToolPanelHost::StrokePaint() const
{
    return PaintValue();
}

const PaintValue* ToolPanelHost::FillPaint() const
{
    return nullptr;
}

uint8_t ToolPanelHost::GetToolOpacity(const wchar_t*) const
{
    return StrokePaint().alpha;
}

const wchar_t* ToolPanelHost::GetBezierElementKey() const
{
    return nullptr;
}

void ToolPanelHost::WarnInvisibleElement(bool widthAboveZero)
{
    m_lastHint = widthAboveZero ? kInvisibleElementHint : kEmptyShapeHint;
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
           m_lastPanel == kInnerGlowPanelId || m_lastPanel == kOuterGlowPanelId;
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
    return nullptr;
}

const GlowStyle* ToolPanelHost::GetGlowPanelStyle(Panel) const
{
    return nullptr;
}

bool ToolPanelHost::GetBevelPanelSize(float&) const
{
    return false;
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
    OptionPanel* window = GetPanel(panel);
    if (shown || !window)
        return false;
    shown = 1;
    if (window->Handle())
        ShowWindow(window->Handle(), SW_SHOW);
    if (m_lower)
        m_lower->ApplyScroll();
    m_lastPanel = id;
    if (m_window && GetParent(m_window))
        SendMessageW(GetParent(m_window), WM_APP + 200 + kNotifyEffectPanelShown, 0, 0);
    return true;
}

void ToolPanelHost::HideEffectPanel(ToolPanel panel, uint8_t& shown)
{
    shown = 0;
    OptionPanel* window = GetPanel(panel);
    if (window && window->Handle())
        ShowWindow(window->Handle(), SW_HIDE);
    if (window && m_lower)
        m_lower->ApplyScroll();
}

bool ToolPanelHost::ShowDropShadowPanel(const ShadowStyle*)
{
    return ShowEffectPanel(ToolPanel::DropShadow, m_dropShadowShown, kDropShadowPanelId);
}

bool ToolPanelHost::ShowBevelEmbossPanel(const float*)
{
    return ShowEffectPanel(ToolPanel::BevelEmboss, m_bevelEmbossShown, kBevelEmbossPanelId);
}

bool ToolPanelHost::ShowInnerGlowPanel(const GlowStyle*)
{
    return ShowEffectPanel(ToolPanel::InnerGlow, m_innerGlowShown, kInnerGlowPanelId);
}

bool ToolPanelHost::ShowOuterGlowPanel(const GlowStyle*)
{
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
