#include "panels/brushes/PixelBrushOptionsPanel.h"

#include "elements/pixelart/PixelBrushTool.h"
#include "foundation/files/AppFolders.h"
#include "foundation/system/SystemInfo.h"
#include "foundation/text/TextHelpers.h"
#include "panels/ButtonPictures.h"
#include "panels/common/PanelValueChecks.h"
#include "panels/common/PercentRows.h"
#include "tools/ColourPanelAccess.h"

#include <commctrl.h>

#include <cmath>
#include <cwchar>

namespace {

constexpr int kPixelMinimumSize = 1;
constexpr int kPixelMaximumSize = 32;
// The mode buttons are 14 dialog units x 1.5 high.
constexpr int kModeButtonUnits = 21;

// The button pictures: the file in the "Brushes" folder, else the built-in picture.
const wchar_t* const kPictureFiles[3] = {L"brush_paint.png", L"brush_erase.png", L"brush_move.png"};
constexpr int kBuiltInPictures[3] = {2370, 2371, 2372};
constexpr int kModeButtons[3] = {kPixelDrawButton, kPixelEraseButton, kPixelMoveButton};

wchar_t g_pictureFolderForTesting[MAX_PATH] = {};

} // namespace

void PixelBrushOptionsPanel::SetPictureFolderForTesting(const wchar_t* folder)
{
    CopyToBufferW(g_pictureFolderForTesting, folder ? folder : L"", MAX_PATH);
}

PixelBrushOptionsPanel::PixelBrushOptionsPanel(ColourPanelAccess* colour, HWND notify)
        : BrushOptionPanel(kPixelBrushPanelId, L"Pixel Brush Options", notify), m_colour(colour)
{
    LoadPictures();
}

PixelBrushOptionsPanel::~PixelBrushOptionsPanel() = default;

void PixelBrushOptionsPanel::LoadPictures()
{
    wchar_t folder[MAX_PATH] = {};
    if (g_pictureFolderForTesting[0])
        CopyToBufferW(folder, g_pictureFolderForTesting, MAX_PATH);
    else
        MakeUserDataSubfolder(folder, L"Brushes");
    for (int i = 0; i < 3; ++i) {
        m_pictures[i].Free();
        if (!folder[0])
            continue;
        wchar_t path[MAX_PATH] = {};
        std::swprintf(path, MAX_PATH, L"%ls\\%ls", folder, kPictureFiles[i]);
        // A missing or unreadable picture leaves the button with its built-in one.
        if (LImage::LoadFile(path, m_pictures[i]) == 0)
            m_pictures[i].Free();
    }
}

bool PixelBrushOptionsPanel::HasFilePicture(int button) const
{
    return button >= 0 && button < 3 && m_pictures[button].IsValid();
}

void PixelBrushOptionsPanel::ApplyPictures()
{
    const int side = DialogUnitsToPixelsY(kModeButtonUnits) - 6;
    for (int i = 0; i < 3; ++i) {
        HBITMAP made = m_pictures[i].IsValid() ? MakeButtonPictureFromImage(m_pictures[i], side, side)
                                               : MakeButtonPicture(kBuiltInPictures[i], side, side);
        // The button keeps the picture (and frees it with itself or the next one).
        if (made && !SetItemBitmap(kModeButtons[i], made))
            DeleteObject(made);
    }
}

void PixelBrushOptionsPanel::PrepareContent()
{
    if (!m_initialised) {
        if (m_colour)
            m_densityPercent = static_cast<uint8_t>(DensityPercentOf(m_colour->GetStrokePaint().alpha));
        m_initialised = 1;
    } else {
        LoadPictures();
    }
    CreateLabel(L"Brush Size:", kPixelSizeLabel);
    CreateSpinEdit(ES_NUMBER | WS_BORDER, kPixelSizeSpin);
    SetupSpinControl(kPixelSizeSpin, kPixelMinimumSize, kPixelMaximumSize);
    SetSpinQuietly(kPixelSizeSpin, m_size);
    MapItemNotification(kPixelSizeEdit, kPixelSizeChanged, EN_CHANGE);
    MapItemNotification(kPixelSizeEdit, kPixelSizeLeft, EN_KILLFOCUS);
    CreateItemTooltip(m_tooltip, kPixelSizeEdit, L"This adjusts the width of the Pixel brush");
    CreatePercentSliderRow(*this, kPixelDensityLabel, L"Density:", kPixelDensitySlider, kPixelDensityValue,
                           kPixelDensityMoved, kPixelDensityEnded);
    SetPercentLabel(*this, kPixelDensitySlider, kPixelDensityValue, m_densityPercent, true);
    CreateItemTooltip(m_tooltip, kPixelDensitySlider, L"Adjust the color transparency of pixels");
    const wchar_t* names[3] = {L"Draw", L"Erase", L"Move"};
    const wchar_t* tips[3] = {L"Draw new pixels (D)", L"Erase existing pixels (E)",
                              L"Move pixels by dragging it. Use Ctrl or Alt key to modify selection (M)"};
    for (int i = 0; i < 3; ++i) {
        // Picture buttons that stay pressed while their mode is on (Wine's buttons take icons).
        CreateButton(names[i], BS_CHECKBOX | BS_PUSHLIKE | (IsRunningOnWine() ? BS_ICON : BS_BITMAP), false,
                     kModeButtons[i]);
        CreateItemTooltip(m_tooltip, kModeButtons[i], tips[i]);
    }
    ApplyPictures();
    if (m_expanded) {
        m_expanded = 0;
        ExpandControls();
    }
    ShowMode();
    EnableEditModes(m_editModesEnabled != 0);
    UpdateContentHeight();
}

void PixelBrushOptionsPanel::ExpandControls()
{
    if (m_expanded)
        return;
    m_expanded = 1;
    if (!m_window)
        return;
    CreateSlider(kPixelSizeSlider);
    SetSliderRange(kPixelSizeSlider, kPixelMinimumSize, kPixelMaximumSize);
    MapSliderScroll(kPixelSizeSlider, kPixelSizeSliderMoved, 0);
    MapSliderScroll(kPixelSizeSlider, kPixelSizeSliderEnded, TB_ENDTRACK);
    CreateItemTooltip(m_tooltip, kPixelSizeSlider, L"This adjusts the width of the Pixel brush");
    CreateSpinEdit(ES_NUMBER | WS_BORDER, kPixelDensitySpin);
    SetupSpinControl(kPixelDensitySpin, 0, 100);
    MapItemNotification(kPixelDensityEdit, kPixelDensityTyped, EN_CHANGE);
    m_updating = 1;
    SetSliderPos(kPixelSizeSlider, m_size);
    m_updating = 0;
    SetSpinQuietly(kPixelDensitySpin, DensityPosition());
    HideItem(kPixelDensityValue, true);
    UpdateContentHeight();
}

void PixelBrushOptionsPanel::UpdateContentHeight()
{
    const int row = RowPixels();
    const int gap = GapPixels();
    const int button = DialogUnitsToPixelsY(kModeButtonUnits);
    int height = 2 * DialogUnitsToPixelsY(kMarginUnits) + 2 * (row + gap) + button;
    if (m_expanded)
        height += row + gap;
    if (m_shownForSelection)
        height += gap + button;
    SetContentPixels(height);
}

void PixelBrushOptionsPanel::LayoutContent(int x, int y, int width, int)
{
    if (!m_window)
        return;
    const int margin = MarginPixels();
    const int gap = DialogUnitsToPixelsX(kGapUnits);
    const wchar_t* labels[] = {L"Brush Size:", L"Density:"};
    const int label = WidestText(labels, 2);
    const int row = RowPixels();
    const int inner = width - 2 * margin;
    const int left = x + margin;
    int top = y + DialogUnitsToPixelsY(kMarginUnits);
    MoveItem(kPixelSizeLabel, left, top, label, row);
    MoveSpinEdit(kPixelSizeSpin, left + label + gap, top, inner - label - gap);
    top += row + GapPixels();
    if (m_expanded) {
        MoveItem(kPixelSizeSlider, left, top, inner, row);
        top += row + GapPixels();
        const int spin = DialogUnitsToPixelsX(40);
        MoveItem(kPixelDensityLabel, left, top, label, row);
        MoveItem(kPixelDensitySlider, left + label + gap, top, inner - label - spin - 2 * gap, row);
        MoveSpinEdit(kPixelDensitySpin, left + inner - spin, top, spin);
        top += row + GapPixels();
    } else {
        LayoutPercentSliderRow(*this, top, kPixelDensitySlider, kPixelDensityLabel, kPixelDensityValue, inner, label,
                               left);
    }
    const int half = (inner - gap) / 2;
    const int button = DialogUnitsToPixelsY(kModeButtonUnits);
    MoveItem(kPixelDrawButton, left, top, half, button);
    HideItem(kPixelEraseButton, !m_shownForSelection);
    HideItem(kPixelMoveButton, !m_shownForSelection);
    if (m_shownForSelection) {
        MoveItem(kPixelEraseButton, left + half + gap, top, half, button);
        MoveItem(kPixelMoveButton, left, top + button + GapPixels(), half, button);
    }
}

int PixelBrushOptionsPanel::DensityPosition() const
{
    return m_window ? GetSliderPos(kPixelDensitySlider) : m_densityPercent;
}

uint8_t PixelBrushOptionsPanel::Opacity() const
{
    return PercentToAlpha(DensityPosition());
}

void PixelBrushOptionsPanel::ShowMode()
{
    if (!m_window)
        return;
    for (int i = 0; i < 3; ++i)
        SetItemCheck(kModeButtons[i], m_mode == i);
}

void PixelBrushOptionsPanel::EnableEditModes(bool enable)
{
    m_editModesEnabled = enable ? 1 : 0;
    if (!m_window)
        return;
    EnableItem(kPixelEraseButton, enable);
    EnableItem(kPixelMoveButton, enable);
}

void PixelBrushOptionsPanel::ChooseMode(int32_t mode)
{
    // "Erase" and "Move" wait for cells to work on.
    if (mode == m_mode || (mode != kPixelModeDraw && !m_editModesEnabled))
        return;
    m_mode = mode;
    ShowMode();
    Send(kNotifyChanged);
}

bool PixelBrushOptionsPanel::OnKey(UINT virtualKey)
{
    switch (virtualKey) {
    case 'D':
        OnCommand(kPixelDrawButton, BN_CLICKED);
        return true;
    case 'E':
        OnCommand(kPixelEraseButton, BN_CLICKED);
        return true;
    case 'M':
        OnCommand(kPixelMoveButton, BN_CLICKED);
        return true;
    default:
        return false;
    }
}

void PixelBrushOptionsPanel::OnSizeChanged()
{
    int value = 0;
    if (m_updating || !ReadInt(kPixelSizeEdit, value) || value < kPixelMinimumSize || value > kPixelMaximumSize)
        return;
    m_size = value;
    if (m_expanded) {
        m_updating = 1;
        SetSliderPos(kPixelSizeSlider, value);
        m_updating = 0;
    }
    Send(kNotifySize, static_cast<WPARAM>(value), 0);
    Send(kNotifyChanged);
}

void PixelBrushOptionsPanel::OnSizeLeft()
{
    // The clamped value then applies through the field's change.
    if (!m_updating && m_window && !ClampSpinValue(*this, kPixelSizeSpin, kPixelMinimumSize, kPixelMaximumSize))
        ShowMessageAt(kPixelSizeEdit, L"Size must be between 1 and 32");
}

void PixelBrushOptionsPanel::OnCommand(WPARAM wparam, int notificationCode)
{
    const int id = LOWORD(wparam);
    switch (id) {
    case kPixelSizeChanged:
        OnSizeChanged();
        return;
    case kPixelSizeLeft:
        OnSizeLeft();
        return;
    case kPixelSizeSliderMoved:
    case kPixelSizeSliderEnded: {
        if (m_updating || !m_window)
            return;
        const int position = GetSliderPos(kPixelSizeSlider);
        if (id == kPixelSizeSliderEnded) {
            Send(kNotifySize, static_cast<WPARAM>(position), 0);
            Send(kNotifyApplied, kPixelBrushPanelId, kPixelSizeSlider);
        }
        SetSpinQuietly(kPixelSizeSpin, position);
        m_size = position;
        Send(kNotifyChanged);
        return;
    }
    case kPixelDensityMoved:
        if (!m_updating && m_window) {
            const int position = GetSliderPos(kPixelDensitySlider);
            if (m_expanded)
                SetSpinQuietly(kPixelDensitySpin, position);
            else
                SetPercentLabel(*this, kPixelDensitySlider, kPixelDensityValue, position, false);
        }
        return;
    case kPixelDensityEnded:
        if (m_updating || !m_window)
            return;
        // The tool's recolouring takes what the slider shows.
        m_densityPercent = static_cast<uint8_t>(GetSliderPos(kPixelDensitySlider));
        Send(kNotifyDensity, 1, 1);
        Send(kNotifyApplied, kPixelBrushPanelId, kPixelDensitySlider);
        return;
    case kPixelDensityTyped: {
        if (m_updating)
            return;
        int value = 0;
        if (ReadInt(kPixelDensityEdit, value) && value >= 0 && value <= 100) {
            m_densityPercent = static_cast<uint8_t>(value);
            m_updating = 1;
            SetSliderPos(kPixelDensitySlider, value);
            m_updating = 0;
            Send(kNotifyDensity, 1, 1);
        } else {
            SetSpinQuietly(kPixelDensitySpin, m_densityPercent);
        }
        return;
    }
    case kPixelDrawButton:
        ChooseMode(kPixelModeDraw);
        return;
    case kPixelEraseButton:
        ChooseMode(kPixelModeErase);
        return;
    case kPixelMoveButton:
        ChooseMode(kPixelModeMove);
        return;
    default:
        OptionPanel::OnCommand(wparam, notificationCode);
        return;
    }
}

void PixelBrushOptionsPanel::SetToolSize(float size)
{
    const long rounded = std::lround(size);
    const int clamped = rounded < kPixelMinimumSize   ? kPixelMinimumSize
                        : rounded > kPixelMaximumSize ? kPixelMaximumSize
                                                      : rounded;
    m_size = clamped;
    SetSpinQuietly(kPixelSizeSpin, clamped);
    if (m_expanded && m_window) {
        m_updating = 1;
        SetSliderPos(kPixelSizeSlider, clamped);
        m_updating = 0;
    }
}

void PixelBrushOptionsPanel::CommitEdits()
{
    int value = 0;
    if (m_window && ReadInt(kPixelSizeEdit, value) && value >= kPixelMinimumSize && value <= kPixelMaximumSize)
        m_size = value;
}

void PixelBrushOptionsPanel::SetSelectionMark(bool mark, bool)
{
    m_shownForSelection = mark ? 1 : 0;
    if (!m_window)
        return;
    UpdateContentHeight();
    ApplyScroll();
}

void PixelBrushOptionsPanel::ApplyToTool(PixelBrushTool& tool)
{
    const PaintValue stroke = m_colour ? m_colour->GetStrokePaint() : PaintValue::FromRgba(0, 0, 0, 255);
    tool.SetColour(stroke.colour, PercentToAlpha(m_densityPercent));
    if (tool.Cells().empty()) {
        m_mode = kPixelModeDraw;
        ShowMode();
        EnableEditModes(false);
    } else {
        EnableEditModes(true);
        if (!tool.Selection().empty())
            ShowMode();
    }
    tool.SetMode(m_mode);
    tool.SetBrushSize(m_size);
}

void PixelBrushOptionsPanel::SyncFromSelection(PixelBrushTool& tool)
{
    if (!tool.Selection().empty()) {
        m_mode = kPixelModeMove;
        tool.SetMode(m_mode);
        ShowMode();
        EnableEditModes(true);
    } else if (tool.Cells().empty()) {
        m_mode = kPixelModeDraw;
        tool.SetMode(m_mode);
        ShowMode();
        EnableEditModes(false);
    }
    SetToolSize(static_cast<float>(tool.GetBrushSize()));
}

void PixelBrushOptionsPanel::SyncFromToolSelection(Tool* tool)
{
    if (auto* pixels = dynamic_cast<PixelBrushTool*>(tool))
        SyncFromSelection(*pixels);
}

void PixelBrushOptionsPanel::TakeFromTool(PixelBrushTool& tool)
{
    uint32_t colour = 0;
    uint8_t alpha = 255;
    if (m_colour && tool.GetSelectionColour(colour, alpha))
        m_colour->SetStrokePaint(PaintValue::FromColour(LColor{colour, alpha}), true);
    if (tool.Cells().empty()) {
        EnableEditModes(false);
        m_mode = kPixelModeDraw;
    } else {
        EnableEditModes(true);
        m_mode = tool.GetMode();
    }
    ShowMode();
}

void PixelBrushOptionsPanel::LoadFromTool(Tool* tool)
{
    auto* pixels = dynamic_cast<PixelBrushTool*>(tool);
    if (!pixels)
        return;
    if (pixels != m_shownTool) {
        m_shownTool = pixels;
        TakeFromTool(*pixels);
    }
    ApplyToTool(*pixels);
}
