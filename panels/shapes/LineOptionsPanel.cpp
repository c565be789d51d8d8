#include "panels/shapes/LineOptionsPanel.h"

#include "panels/common/PanelValueChecks.h"
#include "tools/ColourPanelAccess.h"
#include "ui/window/MenuPictures.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

const LineStyleEntry kLineStartCaps[7] = {{L"Flat", 0, 1003, 2315},     {L"Round", 2, 1004, 2316},
                                          {L"Triangle", 3, 1005, 2317}, {L"Circle", 5, 1019, 2328},
                                          {L"Square", 6, 1020, 2329},   {L"Diamond", 7, 1021, 2331},
                                          {L"Arrow", 4, 1022, 2330}};
const LineStyleEntry kLineEndCaps[7] = {{L"Flat", 0, 1006, 2312},     {L"Round", 2, 1007, 2313},
                                        {L"Triangle", 3, 1008, 2314}, {L"Circle", 5, 1015, 2332},
                                        {L"Square", 6, 1016, 2333},   {L"Diamond", 7, 1017, 2335},
                                        {L"Arrow", 4, 1018, 2334}};
const LineStyleEntry kLineDashStyles[10] = {{L"Solid", 0, 1009, 2318},
                                            {L"Dash", 1, 1010, 2319},
                                            {L"Dot", 2, 1011, 2322},
                                            {L"Dash Dot", 3, 1012, 2326},
                                            {L"Dash Dot Dot", 4, 1014, 2327},
                                            {L"Long Dash", 6, 1023, 2320},
                                            {L"Dash Long Dash", 7, 1024, 2321},
                                            {L"Half Dot", 8, 1025, 2323},
                                            {L"Quarter Dot", 9, 1026, 2324},
                                            {L"Spaced Quarter Dot", 10, 1027, 2325}};

namespace {

constexpr int kLineMarginUnits = 7;
constexpr int kLineLabelColumnUnits = 60;
constexpr int kLineSpinUnits = 32;
constexpr int kLineRowUnits = 15;
constexpr int kLineGapUnits = 4;
constexpr int kLineLabelUnits = 12;
constexpr int kLineButtonPixels = 45;
constexpr int kLineContentWidthUnits = 172;
constexpr int kLineMaximumWidth = 500;
constexpr int kLineApplied = 2;
constexpr int kLineSettingsChanged = 35;
constexpr int kLineWidthNoticeCode = 36;
constexpr int kLinePanelsChanged = 109;

int LineChooseFromMenu(HMENU menu)
{
    POINT at = {};
    GetCursorPos(&at);
    return static_cast<int>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN, at.x,
                                           at.y, 0, GetActiveWindow(), nullptr));
}

int (*g_lineMenuChooser)(HMENU) = LineChooseFromMenu;

template <size_t N>
const LineStyleEntry* LineFindByValue(const LineStyleEntry (&entries)[N], int32_t value)
{
    for (const LineStyleEntry& entry : entries)
        if (entry.value == value)
            return &entry;
    return nullptr;
}

template <size_t N>
const LineStyleEntry* LineFindByCommand(const LineStyleEntry (&entries)[N], int command)
{
    for (const LineStyleEntry& entry : entries)
        if (entry.command == command)
            return &entry;
    return nullptr;
}

} // namespace

int LineStartCapBitmap(int32_t cap)
{
    const LineStyleEntry* entry = LineFindByValue(kLineStartCaps, cap);
    return entry ? entry->bitmap : kLineStartCaps[0].bitmap;
}

int LineEndCapBitmap(int32_t cap)
{
    const LineStyleEntry* entry = LineFindByValue(kLineEndCaps, cap);
    return entry ? entry->bitmap : kLineEndCaps[0].bitmap;
}

int LineDashBitmap(int32_t dash)
{
    const LineStyleEntry* entry = LineFindByValue(kLineDashStyles, dash);
    return entry ? entry->bitmap : kLineDashStyles[0].bitmap;
}

void LineOptionsPanel::SetMenuChooserForTesting(int (*chooser)(HMENU))
{
    g_lineMenuChooser = chooser ? chooser : LineChooseFromMenu;
}

LineOptionsPanel::LineOptionsPanel(ColourPanelAccess* colour, HWND host)
        : OptionPanel(kLinePanelId, L"Line Options", 0), m_colour(colour), m_host(host)
{
    const LineProperties defaults;
    m_width = defaults.strokeWidth;
    m_dashStyle = defaults.dashStyle;
    m_endCap = defaults.endCap;
    m_startCap = defaults.startCap;
}

void LineOptionsPanel::Send(int code, WPARAM wparam)
{
    if (m_host)
        SendMessageW(m_host, WM_APP_NOTIFY_BASE + code, wparam, 0);
}

void LineOptionsPanel::SetSpinGuarded(int value)
{
    if (!Handle())
        return;
    const uint8_t saved = m_updating;
    m_updating = 1;
    SetSpinPos(kLineWidthSpin, value);
    m_updating = saved;
}

int LineOptionsPanel::ShownBitmap(int button) const
{
    switch (button) {
    case kLineStartButton:
        return LineStartCapBitmap(m_startCap);
    case kLineEndButton:
        return LineEndCapBitmap(m_endCap);
    case kLineBodyButton:
        return LineDashBitmap(m_dashStyle);
    default:
        return 0;
    }
}

void LineOptionsPanel::ShowPictures()
{
    if (!Handle())
        return;
    for (int button : {kLineStartButton, kLineEndButton, kLineBodyButton})
        SetItemBitmapResource(button, ShownBitmap(button));
}

void LineOptionsPanel::PrepareContent()
{
    CreateLabel(L"Line Width:", kLineWidthLabel);
    CreateSpinEdit(WS_TABSTOP | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL, kLineWidthSpin);
    SetupSpinControl(kLineWidthSpin, 1, kLineMaximumWidth);
    SetSpinGuarded(static_cast<int>(std::lround(m_width)));
    MapEditChange(kLineWidthEdit, kLineWidthTyped);
    // Owner-drawn picture buttons: the skinned button drawing paints their face and picture.
    for (const auto& [id, text] : {std::pair{kLineStartButton, L"Start"}, std::pair{kLineEndButton, L"End"},
                                   std::pair{kLineBodyButton, L"Body"}}) {
        CreateImageButton(id, text);
        SkinPushButton(id);
    }
    ShowPictures();
    if (m_sliderLayout) {
        m_sliderLayout = 0;
        RevealSliders();
    }
    UpdateContentHeight();
}

void LineOptionsPanel::RevealSliders()
{
    if (m_sliderLayout)
        return;
    m_sliderLayout = 1;
    if (Handle() && HasContent()) {
        CreateSlider(kLineWidthSlider);
        SetSliderRange(kLineWidthSlider, 1, kLineMaximumWidth);
        m_updating = 1;
        SetSliderPos(kLineWidthSlider, static_cast<int>(std::lround(m_width)));
        m_updating = 0;
        MapSliderScroll(kLineWidthSlider, kLineSliderMoved, 0);
        MapSliderScroll(kLineWidthSlider, kLineSliderEnded, TB_ENDTRACK);
    }
    UpdateContentHeight();
}

void LineOptionsPanel::UpdateContentHeight()
{
    int height = DialogUnitsToPixelsY(12) +
                 2 * (DialogUnitsToPixelsY(kLineMarginUnits) + DialogUnitsToPixelsY(kLineGapUnits)) +
                 2 * kLineButtonPixels;
    if (m_sliderLayout)
        height += DialogUnitsToPixelsY(kLineRowUnits);
    if (height == ContentHeight() && HasContent())
        return;
    SetContentHeight(height);
    if (!Handle())
        return;
    SetContentSize(DialogUnitsToPixelsX(kLineContentWidthUnits), height);
    // The columns lay their panels out again; not while the host is still adding this one.
    if (HasContent())
        Send(kLinePanelsChanged);
}

void LineOptionsPanel::LayoutContent(int x, int y, int width, int)
{
    if (!Handle())
        return;
    const int margin = DialogUnitsToPixelsX(kLineMarginUnits);
    const int gap = DialogUnitsToPixelsX(kLineGapUnits);
    const int labelWidth = DialogUnitsToPixelsX(kLineLabelColumnUnits);
    const int spinWidth = DialogUnitsToPixelsX(kLineSpinUnits);
    const int inner = std::max(0, width - 2 * margin);
    int top = y + DialogUnitsToPixelsY(kLineMarginUnits);
    // The width row is a label's height; the slider layout adds a row of its own below it, the slider
    // across the width with the number field at its right end.
    const int labelHeight = DialogUnitsToPixelsY(kLineLabelUnits) + 2;
    MoveItem(kLineWidthLabel, x + margin, top, labelWidth, labelHeight);
    if (m_sliderLayout) {
        top += DialogUnitsToPixelsY(kLineLabelUnits);
        MoveItem(kLineWidthSlider, x + margin, top, std::max(0, inner - spinWidth),
                 DialogUnitsToPixelsY(kLineRowUnits));
        MoveSpinEdit(kLineWidthSpin, x + margin + inner - spinWidth, top, spinWidth);
        top += DialogUnitsToPixelsY(kLineRowUnits);
    } else {
        MoveSpinEdit(kLineWidthSpin, x + margin + labelWidth, top, spinWidth);
        top += DialogUnitsToPixelsY(kLineLabelUnits);
    }
    top += DialogUnitsToPixelsY(kLineGapUnits);
    const int half = std::max(0, (inner - gap) / 2);
    MoveItem(kLineStartButton, x + margin, top, half, kLineButtonPixels);
    MoveItem(kLineEndButton, x + margin + half + gap, top, half, kLineButtonPixels);
    top += kLineButtonPixels + DialogUnitsToPixelsY(kLineGapUnits);
    MoveItem(kLineBodyButton, x + margin, top, inner, kLineButtonPixels);
}

LineProperties& LineOptionsPanel::GetProperties(LineProperties& out, const LineProperties* base) const
{
    if (base) {
        out = *base;
        const int command = m_lastCommand;
        if (command == kLineWidthTyped || command == kLineSliderMoved || command == kLineSliderEnded)
            out.strokeWidth = m_width;
        else if (LineFindByCommand(kLineStartCaps, command))
            out.startCap = m_startCap;
        else if (LineFindByCommand(kLineEndCaps, command))
            out.endCap = m_endCap;
        else if (LineFindByCommand(kLineDashStyles, command))
            out.dashStyle = m_dashStyle;
        return out;
    }
    out = LineProperties();
    if (m_colour)
        out.stroke = m_colour->GetStrokePaint();
    out.strokeWidth = m_width;
    out.dashStyle = m_dashStyle;
    out.endCap = m_endCap;
    out.startCap = m_startCap;
    return out;
}

void LineOptionsPanel::LoadProperties(const LineProperties& record)
{
    m_width = record.strokeWidth;
    m_dashStyle = record.dashStyle;
    m_endCap = record.endCap;
    m_startCap = record.startCap;
    SetSpinGuarded(static_cast<int>(std::lround(m_width)));
    if (Handle() && Item(kLineWidthSlider)) {
        m_updating = 1;
        SetSliderPos(kLineWidthSlider, static_cast<int>(std::lround(m_width)));
        m_updating = 0;
    }
    ShowPictures();
}

void LineOptionsPanel::OnWidthTyped()
{
    if (!IsDialogIntInRange(*this, kLineWidthSpin, 0, kLineMaximumWidth)) {
        ShowItemBalloon(kLineWidthEdit, TTI_NONE, nullptr, L"Line width must be between 0 and 500");
        SetSpinGuarded(static_cast<int>(std::lround(m_width)));
        return;
    }
    const int typed = GetSpinEditValue(kLineWidthSpin);
    if (m_sliderLayout) {
        m_updating = 1;
        SetSliderPos(kLineWidthSlider, typed);
        m_updating = 0;
    }
    m_width = static_cast<float>(typed);
    m_lastCommand = kLineWidthTyped;
    Send(kLineApplied);
    Send(kLineSettingsChanged);
    Send(kLineWidthNoticeCode, static_cast<WPARAM>(typed));
}

void LineOptionsPanel::OnSlider(bool ended)
{
    if (ended) {
        Send(kLineSettingsChanged);
        Send(kLineWidthNoticeCode, static_cast<WPARAM>(GetSpinEditValue(kLineWidthSpin)));
    }
    const int position = GetSliderPos(kLineWidthSlider);
    m_width = static_cast<float>(position);
    SetSpinGuarded(position);
    m_lastCommand = ended ? kLineSliderEnded : kLineSliderMoved;
    Send(kLineApplied);
}

void LineOptionsPanel::OpenMenu(int button)
{
    const LineStyleEntry* entries = button == kLineBodyButton    ? kLineDashStyles
                                    : button == kLineStartButton ? kLineStartCaps
                                                                 : kLineEndCaps;
    const size_t count = button == kLineBodyButton ? std::size(kLineDashStyles) : std::size(kLineStartCaps);
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    // The pictures laid over the menu's background: a menu copies them as they are, so their
    // transparent pixels would show black.
    LMenuPicture pictures[10];
    for (size_t i = 0; i < count; ++i) {
        pictures[i].LoadById(entries[i].bitmap);
        MENUITEMINFOW item = {};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_ID | MIIM_STRING | (pictures[i].bitmap ? MIIM_BITMAP : 0);
        item.wID = static_cast<UINT>(entries[i].command);
        item.dwTypeData = const_cast<wchar_t*>(entries[i].name);
        item.hbmpItem = pictures[i].bitmap;
        InsertMenuItemW(menu, static_cast<UINT>(i), TRUE, &item);
    }
    const int chosen = g_lineMenuChooser(menu);
    DestroyMenu(menu);
    if (chosen)
        ChooseStyle(chosen);
}

bool LineOptionsPanel::ChooseStyle(int command)
{
    if (const LineStyleEntry* entry = LineFindByCommand(kLineStartCaps, command))
        m_startCap = entry->value;
    else if (const LineStyleEntry* end = LineFindByCommand(kLineEndCaps, command))
        m_endCap = end->value;
    else if (const LineStyleEntry* dash = LineFindByCommand(kLineDashStyles, command))
        m_dashStyle = dash->value;
    else
        return false;
    ShowPictures();
    m_lastCommand = command;
    Send(kLineApplied);
    return true;
}

void LineOptionsPanel::OnCommand(WPARAM wparam, int notificationCode)
{
    const int command = LOWORD(wparam);
    switch (command) {
    case kLineWidthTyped:
        if (!m_updating)
            OnWidthTyped();
        return;
    case kLineSliderMoved:
    case kLineSliderEnded:
        if (!m_updating)
            OnSlider(command == kLineSliderEnded);
        return;
    case kLineStartButton:
    case kLineEndButton:
    case kLineBodyButton:
        if (!m_updating && HIWORD(wparam) == BN_CLICKED)
            OpenMenu(command);
        return;
    default:
        if (!ChooseStyle(command))
            OptionPanel::OnCommand(wparam, notificationCode);
        return;
    }
}
