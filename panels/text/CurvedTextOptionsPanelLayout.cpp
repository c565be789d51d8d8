// CurvedTextOptionsPanel: its controls, their places and the preset menu.
#include "panels/text/CurvedTextOptionsPanel.h"

#include "panels/ButtonPictures.h"

#include <commctrl.h>

#include <new>

namespace {

constexpr int kPresetPictureSide = 16;

constexpr const wchar_t* kCurveNames[] = {L"Custom", L"Arc", L"Circle", L"Triangle", L"Square"};

constexpr struct {
    int command;
    const wchar_t* text;
    int picture;
} kPresetItems[] = {{kCurvedMenuArc, L"Arc", 2028},
                    {kCurvedMenuCircle, L"Circle", 2029},
                    {kCurvedMenuSquare, L"Square", 2030},
                    {kCurvedMenuTriangle, L"Triangle", 2031}};

} // namespace

void CurvedTextOptionsPanel::PrepareContent()
{
    const uint8_t before = m_updating;
    m_updating = 1;
    CreateTextFontList(*this, m_fontLists);
    CreateTextStyleButtons(*this, m_fonts, m_tooltips);
    CreateTextSizeField(*this);

    CreateLabel(m_outlineLabel ? L"Outline Size:" : L"Outline Width:", kCurvedOutlineLabel);
    CreateSpinEdit(ES_NUMBER | WS_BORDER, kCurvedOutlineSpin);
    SetupSpinControl(kCurvedOutlineSpin, 0, 255);
    MapItemNotification(kCurvedOutlineEdit, kCurvedOutlineTyped, EN_CHANGE);
    MapItemNotification(kCurvedOutlineEdit, kCurvedOutlineEntered, EN_SETFOCUS);
    MapItemNotification(kCurvedOutlineEdit, kCurvedOutlineLeft, EN_KILLFOCUS);

    if (m_rotationShown) {
        CreateLabel(L"Rotation (degrees):", kCurvedRotationLabel);
        CreateSpinEdit(WS_BORDER, kCurvedRotationSpin);
        SetupSpinControl(kCurvedRotationSpin, -360, 360);
        MapItemNotification(kCurvedRotationEdit, kCurvedRotationTyped, EN_CHANGE);
    }

    // A click on the label opens the preset menu.
    CreateStatic(SS_NOTIFY, L"Curve Type:", kCurvedCurveLabel);
    CreateComboBox(kCurvedCurveCombo);
    for (const wchar_t* name : kCurveNames)
        AddComboString(kCurvedCurveCombo, name);
    MapItemNotification(kCurvedCurveCombo, kCurvedCurveChosen, CBN_SELCHANGE);

    m_controlsCreated = true;
    ShowValues();
    m_updating = before;

    int units = 2 * kTextPanelMarginUnits + kTextPanelComboUnits + kTextPanelButtonUnits +
                2 * (kTextPanelEditUnits + 2 * kTextPanelGapUnits) + kTextPanelButtonUnits + kTextPanelGapUnits;
    int pixels = 4;
    if (m_rotationShown) {
        units += kTextPanelEditUnits + kTextPanelGapUnits;
        pixels += 2;
    }
    const int height = DialogUnitsToPixelsY(units) + pixels;
    SetContentHeight(height);
    SetContentSize(DialogUnitsToPixelsX(kTextPanelWidthUnits), height);
}

void CurvedTextOptionsPanel::ShowValues()
{
    if (!m_window || !m_controlsCreated)
        return;
    const uint8_t before = m_updating;
    m_updating = 1;
    SelectTextFace(*this, m_values.face);
    ShowTextStyleFlags(*this, m_values.bold, m_values.italic, m_values.underline);
    SetSpinPos(kTextSizeSpin, m_values.size);
    SetSpinPos(kCurvedOutlineSpin, m_outline);
    if (m_rotationShown)
        SetSpinPos(kCurvedRotationSpin, static_cast<int>(m_rotation));
    SetComboSel(kCurvedCurveCombo, m_curveType);
    m_updating = before;
}

void CurvedTextOptionsPanel::ShowPresetMenu()
{
    if (!m_window)
        return;
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    for (size_t i = 0; i < sizeof(kPresetItems) / sizeof(kPresetItems[0]); ++i) {
        AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(kPresetItems[i].command), kPresetItems[i].text);
        if (!m_presetPictures[i])
            m_presetPictures[i] = MakeButtonPicture(kPresetItems[i].picture, kPresetPictureSide, kPresetPictureSide);
        if (m_presetPictures[i]) {
            MENUITEMINFOW info = {};
            info.cbSize = sizeof(info);
            info.fMask = MIIM_BITMAP;
            info.hbmpItem = m_presetPictures[i];
            SetMenuItemInfoW(menu, static_cast<UINT>(kPresetItems[i].command), FALSE, &info);
        }
    }
    TrackPopupMenuAtCursor(menu);
    DestroyMenu(menu);
}

void CurvedTextOptionsPanel::LayoutContent(int x, int y, int width, int)
{
    if (!m_window || !m_controlsCreated)
        return;
    const int mx = DialogUnitsToPixelsX(kTextPanelMarginUnits);
    const int gx = DialogUnitsToPixelsX(kTextPanelGapUnits);
    const int gy = DialogUnitsToPixelsY(kTextPanelGapUnits);
    const int inner = width - 2 * mx;
    const int x0 = x + mx;
    int top = y + DialogUnitsToPixelsY(kTextPanelMarginUnits);
    MoveComboItem(kTextFontCombo, x0, top, inner, DialogUnitsToPixelsY(kTextPanelComboUnits));
    top += DialogUnitsToPixelsY(kTextPanelComboUnits) + gy;

    const int cell = (inner - 5 * gx) / 6;
    const int buttonHeight = DialogUnitsToPixelsY(kTextPanelButtonUnits);
    for (int i = 0; i < 3; ++i)
        MoveItem(kTextBoldButton + i, x0 + i * (cell + gx), top, cell, buttonHeight);
    top += buttonHeight + gy;

    const int editHeight = DialogUnitsToPixelsY(kTextPanelEditUnits) + 2;
    const int half = inner / 2;
    const int editX = x0 + inner - half;
    const int labelHeight = DialogUnitsToPixelsY(8);
    const struct {
        int label;
        int spin;
        bool shown;
    } rows[] = {{kTextSizeLabel, kTextSizeSpin, true},
                {kCurvedOutlineLabel, kCurvedOutlineSpin, true},
                {kCurvedRotationLabel, kCurvedRotationSpin, m_rotationShown}};
    for (const auto& row : rows) {
        if (!row.shown)
            continue;
        MoveItem(row.label, x0, top + (editHeight - labelHeight) / 2, inner - half - gx, labelHeight);
        MoveSpinEditPair(editX, row.spin, top, half, editHeight);
        top += editHeight + gy;
    }
    MoveItem(kCurvedCurveLabel, x0, top + (editHeight - labelHeight) / 2, inner - half - gx, labelHeight);
    MoveComboItem(kCurvedCurveCombo, editX, top, half, DialogUnitsToPixelsY(kTextPanelButtonUnits));
}
