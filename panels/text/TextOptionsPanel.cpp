#include "panels/text/TextOptionsPanel.h"

#include "foundation/geometry/LNumeric.h"
#include "foundation/settings/FeatureFlags.h"
#include "foundation/settings/ProductFeatures.h"
#include "panels/common/PanelValueChecks.h"
#include "panels/common/PercentRows.h"
#include "text/elements/RichTextProperties.h"
#include "text/elements/TextEditTool.h"
#include "text/richtext/RichTextEditor.h"
#include "tools/ColourPanelAccess.h"
#include "tools/ToolPanelHost.h"

#include <cwchar>

TextOptionsPanel::TextOptionsPanel(HWND notify, const ToolPanelHost* host)
        : OptionPanel(kTextOptionsPanelId, L"Text Options", 0), m_notify(notify), m_host(host),
          m_spacingShown(IsFeatureTextspacingOn()),
          m_verticalRowShown(GetFeatureFlagByKeys(L"QUORVELVerticalignon", L"QUORVELVerticalignoff"))
{
    CopyTextFace(m_values.face, m_defaults.faceName);
    m_values.size = static_cast<int32_t>(m_defaults.fontSize);
}

ColourPanelAccess* TextOptionsPanel::ColourPanel() const
{
    if (m_colour)
        return m_colour;
    return m_host ? m_host->ColourPanel() : nullptr;
}

void TextOptionsPanel::Send(int code, WPARAM wparam, LPARAM lparam)
{
    SendTextNotice(m_notify, code, wparam, lparam);
}

void TextOptionsPanel::Announce()
{
    Send(kTextNotifyApplied, 0, 0);
    Send(kTextNotifyChanged, 0, 0);
}

// --- records ---

void TextOptionsPanel::GetTextProperties(TextProperties& out) const
{
    out = TextProperties();
    out.bold = m_values.bold ? 1 : 0;
    out.italic = m_values.italic ? 1 : 0;
    out.underline = m_values.underline ? 1 : 0;
    out.horizontalAlign = m_defaults.horizontalAlign;
    out.verticalAlign = m_defaults.verticalAlign;
    out.fontSize = static_cast<uint32_t>(m_values.size);
    LColor colour{0, 255};
    if (const ColourPanelAccess* panel = ColourPanel())
        colour.colour = panel->GetStrokePaint().colour;
    colour.alpha = PercentToAlpha(m_opacity);
    out.colour = colour;
    if (m_values.face[0])
        out.SetFace(m_values.face);
}

bool TextOptionsPanel::BuildRichText(RichTextProperties& out) const
{
    TextProperties values;
    GetTextProperties(values);
    TextRun& run = out.defaultRun;
    run.bold = values.bold;
    run.italic = values.italic;
    run.underline = values.underline;
    run.fontSize = static_cast<float>(values.fontSize);
    run.colour = values.colour;
    run.paint = PaintValue::FromColour(values.colour);
    run.SetFace(values.faceName);
    out.horizontalAlign = values.horizontalAlign;
    out.verticalAlign = values.verticalAlign;
    return true;
}

// --- loading ---

void TextOptionsPanel::TakeColourAsStroke(LColor colour)
{
    if (ColourPanelAccess* panel = ColourPanel())
        panel->SetStrokePaint(PaintValue::FromColour(colour), true);
}

void TextOptionsPanel::LoadFormat(const TextCharFormat& format)
{
    const uint8_t before = m_updating;
    m_updating = 1;
    m_values.bold = format.bold != 0;
    m_values.italic = format.italic != 0;
    m_values.underline = format.underline != 0;
    m_defaults.horizontalAlign = format.horizontalAlign;
    m_defaults.verticalAlign = format.verticalAlign;
    if (format.size / 2 >= kTextSizeMinimum)
        m_values.size = format.size / 2;
    CopyTextFace(m_values.face, format.face);
    m_resizeMode = 0;
    ShowValues();
    m_updating = before;
    TakeColourAsStroke(format.colour);
}

void TextOptionsPanel::LoadAlignment(const TextProperties& record)
{
    m_defaults.horizontalAlign = record.horizontalAlign;
    m_defaults.verticalAlign = record.verticalAlign;
    m_resizeMode = 0;
    ShowAlignments();
    ShowResizeMode();
}

void TextOptionsPanel::LoadFromEditTool(TextEditTool& tool)
{
    TextCharFormat format;
    format.Reset();
    tool.GetCharFormat(format);
    const uint8_t before = m_updating;
    m_updating = 1;
    m_values.bold = format.bold != 0;
    m_values.italic = format.italic != 0;
    m_values.underline = format.underline != 0;
    if (format.size / 2 >= kTextSizeMinimum)
        m_values.size = format.size / 2;
    CopyTextFace(m_values.face, format.face);
    m_opacity = static_cast<uint8_t>(RoundFloat(static_cast<float>(format.colour.alpha) * 100.0f / 255.0f));
    m_resizeMode = tool.resizeStretchesText ? 1 : 0;
    if (m_spacingShown && tool.mode == TextEditTool::kRichMode && tool.editor && tool.document &&
        tool.editor->HasSelection()) {
        uint32_t start = 0;
        uint32_t end = 0;
        tool.editor->GetSelection(start, end);
        const SpacingValues spacing = tool.document->GetSpacing(start, end);
        m_leading = spacing.leading;
        m_kerning = spacing.kerning;
        m_tracking = spacing.tracking;
    }
    ShowValues();
    m_updating = before;
    TakeColourAsStroke(format.colour);
}

void TextOptionsPanel::LoadFromTool(Tool* tool)
{
    if (auto* text = dynamic_cast<TextEditTool*>(tool))
        LoadFromEditTool(*text);
}

void TextOptionsPanel::SetSizeFromHeight(float pixels)
{
    int32_t size = static_cast<int32_t>(RoundFloat(pixels * 0.044444446f));
    if (size < 7)
        size = 6;
    m_values.size = size;
    if (m_window)
        SetGuardedSpin(*this, kTextSizeSpin, m_values.size, m_updating);
}

// --- applying ---

void TextOptionsPanel::ApplyAllFormat(TextEditTool& tool)
{
    LColor colour{0, PercentToAlpha(m_opacity)};
    if (const ColourPanelAccess* panel = ColourPanel())
        colour.colour = panel->GetStrokePaint().colour;
    tool.ApplyTextFormat(m_values.face, m_values.size, colour, m_values.bold, m_values.underline, m_values.italic,
                         m_defaults.horizontalAlign, m_defaults.verticalAlign);
}

void TextOptionsPanel::ApplyLastChange(TextEditTool& tool)
{
    switch (m_lastControl) {
    case kTextSizeTyped:
        tool.SetFontSize(m_values.size);
        break;
    case kTextFontChosen:
        tool.SetFontName(m_values.face);
        break;
    case kTextBoldButton:
        tool.SetBold(m_values.bold);
        break;
    case kTextItalicButton:
        tool.SetItalic(m_values.italic);
        break;
    case kTextUnderlineButton:
        tool.SetUnderline(m_values.underline);
        break;
    case kTextAlignLeft:
    case kTextAlignCentre:
    case kTextAlignRight:
        tool.SetHorizontalAlign(m_defaults.horizontalAlign);
        break;
    case kTextDistort:
    case kTextResizeBounds:
        tool.resizeStretchesText = m_resizeMode;
        break;
    case kTextAlignTop:
    case kTextAlignMiddle:
    case kTextAlignBottom:
        tool.SetVerticalAlign(m_defaults.verticalAlign);
        break;
    case kTextLeadingSlider:
        tool.SetLeading(m_leading);
        break;
    case kTextKerningSlider:
        tool.SetKerning(m_kerning);
        break;
    case kTextTrackingSlider:
        tool.SetTracking(m_tracking);
        break;
    case kTextOpacitySlider:
        tool.SetTextOpacity(PercentToAlpha(m_opacity));
        break;
    default:
        ApplyAllFormat(tool);
        break;
    }
    Send(kTextNotifyToolApplied, 0, 1);
}

bool TextOptionsPanel::ApplyToTool(Tool* tool)
{
    auto* text = dynamic_cast<TextEditTool*>(tool);
    if (!text)
        return false;
    ApplyLastChange(*text);
    return true;
}

// --- commands ---

void TextOptionsPanel::OnAlignment(int item)
{
    if (item >= kTextAlignLeft && item <= kTextAlignRight)
        m_defaults.horizontalAlign = item - kTextAlignLeft;
    else
        m_defaults.verticalAlign = item - kTextAlignTop;
    ShowAlignments();
}

void TextOptionsPanel::OnResizeMode(int item)
{
    const uint8_t mode = item == kTextDistort ? 1 : 0;
    if (mode == m_resizeMode) {
        // The checked one stays checked: nothing changes.
        ShowResizeMode();
        return;
    }
    m_resizeMode = mode;
    m_lastControl = item;
    ShowResizeMode();
    Send(kTextNotifyChanged, 0, 0);
}

void TextOptionsPanel::OnCommand(WPARAM wparam, int notificationCode)
{
    const int item = LOWORD(wparam);
    switch (HandleSharedTextCommand(*this, item, m_values, m_updating != 0, m_notify)) {
    case SharedTextCommand::Changed:
        m_lastControl = item;
        Announce();
        return;
    case SharedTextCommand::Handled:
        return;
    case SharedTextCommand::NotShared:
        break;
    }
    switch (item) {
    case kTextLeadingMoving:
    case kTextKerningMoving:
    case kTextTrackingMoving:
        if (!m_window)
            return;
        m_leading = GetSliderPos(kTextLeadingSlider);
        m_kerning = GetSliderPos(kTextKerningSlider);
        m_tracking = GetSliderPos(kTextTrackingSlider);
        ShowSpacingTexts();
        return;
    case kTextLeadingReleased:
        m_lastControl = kTextLeadingSlider;
        Announce();
        return;
    case kTextKerningReleased:
        m_lastControl = kTextKerningSlider;
        Announce();
        return;
    case kTextTrackingReleased:
        m_lastControl = kTextTrackingSlider;
        Announce();
        return;
    case kTextOpacityMoving: {
        const int position = m_window ? GetSliderPos(kTextOpacitySlider) : m_opacity;
        m_opacity = static_cast<uint8_t>(position < 0 ? 0 : position > 100 ? 100 : position);
        if (ColourPanelAccess* panel = ColourPanel()) {
            const PaintValue stroke = panel->GetStrokePaint();
            panel->SetStrokePaint(PaintValue::FromColour(LColor{stroke.colour, PercentToAlpha(m_opacity)}), true);
        }
        if (m_window)
            SetPercentLabel(*this, kTextOpacitySlider, kTextOpacityValue, m_opacity, false);
        Send(kTextNotifyOpacity, 0, 1);
        return;
    }
    case kTextOpacityReleased:
        m_lastControl = kTextOpacitySlider;
        Send(kTextNotifyOpacity, 1, 1);
        return;
    case kTextAlignLeft:
    case kTextAlignCentre:
    case kTextAlignRight:
    case kTextAlignTop:
    case kTextAlignMiddle:
    case kTextAlignBottom:
        OnAlignment(item);
        break;
    case kTextDistort:
    case kTextResizeBounds:
        OnResizeMode(item);
        return;
    default:
        OptionPanel::OnCommand(wparam, notificationCode);
        return;
    }
    m_lastControl = item;
    Announce();
}
