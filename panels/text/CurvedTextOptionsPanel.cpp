#include "panels/text/CurvedTextOptionsPanel.h"

#include "foundation/geometry/LNumeric.h"
#include "foundation/settings/FeatureFlags.h"
#include "foundation/settings/ProductFeatures.h"
#include "panels/common/PanelValueChecks.h"
#include "text/elements/CurvedTextEditTool.h"
#include "text/elements/CurvedTextPresets.h"
#include "text/elements/CurvedTextProperties.h"
#include "tools/ColourPanelAccess.h"
#include "tools/ToolPanelHost.h"

#include <commctrl.h>

#include <cwchar>
#include <cwctype>

namespace {

constexpr int kOutlineMaximum = 255;
constexpr float kRotationLimit = 360.0f;

// The rotation field's text: 1 a number (value set), 0 still being typed (empty, a lone sign), -1 no number.
int ReadRotationText(const wchar_t* text, double& value)
{
    while (*text && std::iswspace(*text))
        ++text;
    if (!*text || ((text[0] == L'-' || text[0] == L'+') && !text[1]))
        return 0;
    wchar_t* end = nullptr;
    value = std::wcstod(text, &end);
    if (end == text)
        return -1;
    while (*end && std::iswspace(*end))
        ++end;
    return *end ? -1 : 1;
}

} // namespace

CurvedTextOptionsPanel::CurvedTextOptionsPanel(HWND notify, const ToolPanelHost* host)
        : OptionPanel(kCurvedTextOptionsPanelId, L"Curved Text Options", 0), m_notify(notify), m_host(host),
          m_rotationShown(IsFeatureE0xbOn()), m_outlineLabel(GetFeatureFlag(L"V2ea"))
{
    const TextRun defaults;
    CopyTextFace(m_values.face, defaults.faceName);
    m_values.size = RoundFontSize(defaults.fontSize);
    m_outline = static_cast<int32_t>(defaults.outlineWidth);
}

CurvedTextOptionsPanel::~CurvedTextOptionsPanel()
{
    for (HBITMAP& picture : m_presetPictures) {
        if (picture)
            DeleteObject(picture);
        picture = nullptr;
    }
}

ColourPanelAccess* CurvedTextOptionsPanel::ColourPanel() const
{
    if (m_colour)
        return m_colour;
    return m_host ? m_host->ColourPanel() : nullptr;
}

void CurvedTextOptionsPanel::Send(int code, WPARAM wparam, LPARAM lparam)
{
    SendTextNotice(m_notify, code, wparam, lparam);
}

void CurvedTextOptionsPanel::Announce()
{
    m_pending = true;
    Send(kTextNotifyApplied, 0, 0);
    const uint8_t before = m_updating;
    m_updating = 1;
    Send(kTextNotifyChanged, 0, 0);
    m_updating = before;
}

// --- records and tools ---

bool CurvedTextOptionsPanel::BuildCurvedText(CurvedTextProperties& out) const
{
    TextRun& run = out.defaultRun;
    run.bold = m_values.bold ? 1 : 0;
    run.italic = m_values.italic ? 1 : 0;
    run.underline = m_values.underline ? 1 : 0;
    run.fontSize = static_cast<float>(m_values.size);
    run.outlineWidth = static_cast<float>(m_outline);
    if (m_values.face[0])
        run.SetFace(m_values.face);
    if (const ColourPanelAccess* panel = ColourPanel()) {
        const PaintValue stroke = panel->GetStrokePaint();
        run.colour = LColor{stroke.colour, stroke.alpha};
        run.paint = panel->GetFillPaint();
    }
    return true;
}

void CurvedTextOptionsPanel::LoadFromProperties(const CurvedTextProperties& record)
{
    const uint8_t before = m_updating;
    m_updating = 1;
    m_curveType = record.Baseline() ? DetectCurvedTextPreset(*record.Baseline()) : 0;
    const TextRun* first = record.runs;
    if (!first) {
        const int32_t size = RoundFontSize(record.defaultRun.fontSize);
        m_values.size = size < 1 ? 1 : size;
    } else {
        m_values.bold = first->bold != 0;
        m_values.italic = first->italic != 0;
        m_values.underline = first->underline != 0;
        const int32_t size = RoundFontSize(first->fontSize);
        m_values.size = size < 1 ? 1 : size > kTextSizeMaximum ? kTextSizeMaximum : size;
        m_outline = static_cast<int32_t>(first->outlineWidth);
        if (m_rotationShown)
            m_rotation = record.rotation;
        CopyTextFace(m_values.face, first->faceName);
    }
    ShowValues();
    m_updating = before;
    if (first) {
        if (ColourPanelAccess* panel = ColourPanel()) {
            panel->SetStrokePaint(PaintValue::FromColour(first->colour), true);
            panel->SetFillPaint(PaintValue::Copy(first->paint));
        }
    }
}

void CurvedTextOptionsPanel::LoadRotation(float degrees)
{
    if (!m_rotationShown)
        return;
    m_rotation = static_cast<float>(RoundFloat(degrees));
    if (m_window)
        SetGuardedSpin(*this, kCurvedRotationSpin, static_cast<int>(m_rotation), m_updating);
}

void CurvedTextOptionsPanel::ApplyToEditTool(CurvedTextEditTool& tool)
{
    tool.SetFont(m_values.face, m_values.size, static_cast<float>(m_outline), m_values.bold, m_values.underline,
                 m_values.italic);
    if (const ColourPanelAccess* panel = ColourPanel()) {
        const PaintValue stroke = panel->GetStrokePaint();
        tool.SetTextColor(LColor{stroke.colour, stroke.alpha});
    }
    if (!m_pending)
        return;
    m_pending = false;
    Send(kTextNotifyToolApplied, 0, 1);
}

bool CurvedTextOptionsPanel::ApplyToTool(Tool* tool)
{
    auto* curved = dynamic_cast<CurvedTextEditTool*>(tool);
    if (!curved)
        return false;
    ApplyToEditTool(*curved);
    return true;
}

void CurvedTextOptionsPanel::SetCurveChoice(int32_t choice)
{
    m_curveType = choice;
    if (m_window)
        SetComboSel(kCurvedCurveCombo, choice);
}

// --- commands ---

void CurvedTextOptionsPanel::OnRotationTyped()
{
    wchar_t text[260] = {};
    GetItemText(kCurvedRotationEdit, text);
    double value = 0.0;
    const int read = ReadRotationText(text, value);
    if (read == 0)
        return;
    if (read < 0) {
        ShowItemBalloon(kCurvedRotationEdit, TTI_NONE, nullptr, kCurvedRotationNumberMessage);
        SetGuardedSpin(*this, kCurvedRotationSpin, static_cast<int>(RoundFloat(m_rotation)), m_updating);
        return;
    }
    if (value < -kRotationLimit || value > kRotationLimit) {
        SetGuardedSpin(*this, kCurvedRotationSpin, value < 0.0 ? -360 : 360, m_updating);
        ShowItemBalloon(kCurvedRotationEdit, TTI_NONE, nullptr, kCurvedRotationRangeMessage);
        return;
    }
    m_rotation = static_cast<float>(value);
    Send(kTextNotifyRotation, static_cast<WPARAM>(static_cast<intptr_t>(RoundFloat(m_rotation))), 0);
}

void CurvedTextOptionsPanel::OnCurveChosen()
{
    const int chosen = GetComboSel(kCurvedCurveCombo);
    if (chosen < 0)
        return;
    if (chosen == 0) {
        // The custom curve is made by dragging the baseline's points: the panel only explains that.
        MessageBoxW(m_window, L"Customize curved text baseline path by dragging its path points.",
                    L"Custom Curved Text Path", MB_OK | MB_ICONINFORMATION);
        return;
    }
    m_curveType = chosen;
    Send(kTextNotifyCurveType, static_cast<WPARAM>(chosen), 0);
}

void CurvedTextOptionsPanel::OnCommand(WPARAM wparam, int notificationCode)
{
    const int item = LOWORD(wparam);
    switch (HandleSharedTextCommand(*this, item, m_values, m_updating != 0, m_notify)) {
    case SharedTextCommand::Changed:
        Announce();
        return;
    case SharedTextCommand::Handled:
        return;
    case SharedTextCommand::NotShared:
        break;
    }
    switch (item) {
    case kCurvedOutlineTyped:
        if (m_updating || !m_window || !IsDialogIntInRange(*this, kCurvedOutlineSpin, 0, kOutlineMaximum))
            return;
        m_outline = GetSpinEditValue(kCurvedOutlineSpin);
        break;
    case kCurvedOutlineLeft:
        Send(kTextNotifyEditLeft, 0, 0);
        return;
    case kCurvedOutlineEntered:
        Send(kTextNotifyEditFocus, 0, 0);
        return;
    case kCurvedRotationTyped:
        if (m_rotationShown && !m_updating && m_window)
            OnRotationTyped();
        return;
    case kCurvedCurveChosen:
        if (m_window && !m_updating)
            OnCurveChosen();
        return;
    case kCurvedCurveLabel:
        ShowPresetMenu();
        return;
    case kCurvedMenuArc:
        Send(kTextNotifyCurveType, kCurvedPresetArch, 0);
        return;
    case kCurvedMenuCircle:
        Send(kTextNotifyCurveType, kCurvedPresetOval, 0);
        return;
    case kCurvedMenuTriangle:
        Send(kTextNotifyCurveType, kCurvedPresetTriangle, 0);
        return;
    case kCurvedMenuSquare:
        Send(kTextNotifyCurveType, kCurvedPresetRectangle, 0);
        return;
    default:
        OptionPanel::OnCommand(wparam, notificationCode);
        return;
    }
    Announce();
}
