// The stamp options panel: its controls, sections and layout.
#include "panels/brushes/StampOptionsPanel.h"

#include "elements/brushes/BrushListFile.h"
#include "imaging/PixelFormat.h"

#include <commctrl.h>

#include <cmath>

namespace {

// The controls of each section, shown while the section is open.
const int kBrushSectionItems[] = {kBrushThumbnailList, kLoadCustomImageButton, kLoadBrushPackButton,
                                  kUseStrokeColourCheck, kResetBrushButton};
const int kStampSectionItems[] = {
        kBrushSizeLabel,       kBrushSizeSlider,   kBrushSizeText,       kRoundnessLabel,
        kRoundnessSlider,      kRoundnessText,     kHardnessLabel,       kHardnessSlider,
        kHardnessText,         kSpacingLabel,      kSpacingSlider,       kSpacingText,
        kRotationLabel,        kRotationSpin,      kRotationEdit,        kFlipVerticalCheck,
        kFlipHorizontalCheck,  kCountLabel,        kCountSpin,           kCountEdit,
        kCountFadeLabel,       kCountFadeSpin,     kCountFadeEdit,       kJitterScatterLabel,
        kJitterScatterSlider,  kJitterScatterText, kJitterRotationLabel, kJitterRotationSlider,
        kJitterRotationText,   kJitterCountLabel,  kJitterCountSlider,   kJitterCountText,
        kJitterSizeLabel,      kJitterSizeSlider,  kJitterSizeText,      kScatterHorizontalRadio,
        kScatterVerticalRadio, kScatterAllRadio};
const int kPressureSectionItems[] = {kPressureRadiusCheck,        kPressureSpacingCheck,    kPressureCountCheck,
                                     kPressureCountJitterCheck,   kPressureSizeJitterCheck, kPressureScatterJitterCheck,
                                     kPressureRotationJitterCheck};

struct SectionItems {
    int header;
    const int* items;
    int count;
};
const SectionItems kSections[3] = {
        {kBrushSectionHeader, kBrushSectionItems, static_cast<int>(std::size(kBrushSectionItems))},
        {kStampSectionHeader, kStampSectionItems, static_cast<int>(std::size(kStampSectionItems))},
        {kPressureSectionHeader, kPressureSectionItems, static_cast<int>(std::size(kPressureSectionItems))},
};

// Slider rows of the stamp section, top to bottom (label, slider, text).
struct SliderRow {
    int label;
    int slider;
    int text;
};
const SliderRow kUpperSliders[] = {{kBrushSizeLabel, kBrushSizeSlider, kBrushSizeText},
                                   {kRoundnessLabel, kRoundnessSlider, kRoundnessText},
                                   {kHardnessLabel, kHardnessSlider, kHardnessText},
                                   {kSpacingLabel, kSpacingSlider, kSpacingText}};
const SliderRow kJitterSliders[] = {{kJitterScatterLabel, kJitterScatterSlider, kJitterScatterText},
                                    {kJitterRotationLabel, kJitterRotationSlider, kJitterRotationText},
                                    {kJitterCountLabel, kJitterCountSlider, kJitterCountText},
                                    {kJitterSizeLabel, kJitterSizeSlider, kJitterSizeText}};

} // namespace

StampOptionsPanel::StampOptionsPanel() : LChildDialog(false, true), m_thumbnails(this)
{}

StampOptionsPanel::~StampOptionsPanel()
{
    // The panel's window goes before the objects its controls point at.
    if (m_window && IsWindow(m_window))
        DestroyWindow(m_window);
    if (m_tooltip && IsWindow(m_tooltip))
        DestroyWindow(m_tooltip);
    m_tooltip = nullptr;
    FreeBrushStampList(m_stock);
    FreeBrushStampList(m_added);
}

void StampOptionsPanel::SetStockBrushes(CustomBrushStyle*& list)
{
    FreeBrushStampList(m_stock);
    m_stock = list;
    list = nullptr;
}

void StampOptionsPanel::CreateSliderRow(int label, const wchar_t* text, int slider, int valueText, int minimum,
                                        int maximum, const wchar_t* tip)
{
    CreateLabel(text, label);
    CreateSlider(slider);
    SetSliderRange(slider, minimum, maximum);
    CreateLabel(L"", valueText);
    if (tip)
        AddTooltip(m_tooltip, slider, tip);
}

void StampOptionsPanel::CreateSpinRow(int label, const wchar_t* text, int spin, int minimum, int maximum,
                                      const wchar_t* tip)
{
    CreateLabel(text, label);
    CreateSpinEdit(WS_TABSTOP | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL, spin);
    SetupSpinControl(spin, minimum, maximum);
    AddTooltip(m_tooltip, spin, tip);
}

void StampOptionsPanel::CreateControls()
{
    LCustomControl::RegisterWindowClass();
    static const wchar_t* const kTitles[3] = {L"Brush", L"Stamp Options", L"Pressure Sensitivity Options"};
    for (int i = 0; i < 3; ++i) {
        CreateChildControl(L"", kSections[i].header, L"LPC", WS_CHILD | WS_VISIBLE, 0);
        m_headers[i].AttachToDialogItem(this, kSections[i].header);
        m_headers[i].SetTitle(kTitles[i]);
        m_headers[i].SetCursor(LoadCursorW(nullptr, IDC_HAND));
    }

    // The brush section: the list and the ways to add and reset brushes.
    if (m_thumbnails.Create(m_window)) {
        SetWindowLongPtrW(m_thumbnails.Handle(), GWLP_ID, kBrushThumbnailList);
        m_thumbnails.Control().SetMinimumItemWidth(DialogUnitsToPixelsX(30));
        m_thumbnails.SetCommandValue(kBrushThumbnailCommand);
    }
    CreatePushButton(L"Load Custom Image", kLoadCustomImageButton);
    AddTooltip(m_tooltip, kLoadCustomImageButton,
               L"Choose an image with a transparent background to use as the stamp for a brush");
    CreatePushButton(L"Load Brush Pack", kLoadBrushPackButton);
    AddTooltip(m_tooltip, kLoadBrushPackButton, L"Load brushes from a brush pack in the .arb format");
    CreateCheckBox(L"Use Stroke Color", kUseStrokeColourCheck);
    CreatePushButton(L"Reset to Default", kResetBrushButton);
    AddTooltip(m_tooltip, kResetBrushButton, L"Reset brushes to default values");

    // The stamp section.
    CreateSliderRow(kBrushSizeLabel, L"Brush Size:", kBrushSizeSlider, kBrushSizeText, 5, 500,
                    L"Adjust the diameter of the brush tip");
    CreateSliderRow(kRoundnessLabel, L"Roundness:", kRoundnessSlider, kRoundnessText, 1, 100,
                    L"Smaller values will flatten the brush vertically");
    CreateSliderRow(kHardnessLabel, L"Hardness:", kHardnessSlider, kHardnessText, 0, 100, nullptr);
    CreateSliderRow(kSpacingLabel, L"Spacing:", kSpacingSlider, kSpacingText, 1, 100,
                    L"Adjust the amount of space between each drawing of the brush stamp");
    CreateSpinRow(kRotationLabel, L"Rotation:", kRotationSpin, 0, 360, L"Rotate the image of the stamp");
    CreateCheckBox(L"Flip Vertically", kFlipVerticalCheck);
    AddTooltip(m_tooltip, kFlipVerticalCheck, L"Flip the stamp image vertically");
    CreateCheckBox(L"Flip Horizontally", kFlipHorizontalCheck);
    AddTooltip(m_tooltip, kFlipHorizontalCheck, L"Flip the stamp image horizontally");
    CreateSpinRow(kCountLabel, L"Count:", kCountSpin, 1, 100,
                  L"How many times the stamp is drawn at each point along the path");
    CreateSpinRow(kCountFadeLabel, L"Count Fade:", kCountFadeSpin, 0, 100,
                  L"How many steps are drawn before the count is reduced to 1");
    CreateSliderRow(kJitterScatterLabel, L"Jitter Scatter:", kJitterScatterSlider, kJitterScatterText, 0, 100,
                    L"Randomly adjust the position of each stamp by this percentage of the brush size");
    CreateSliderRow(kJitterRotationLabel, L"Jitter Rotation:", kJitterRotationSlider, kJitterRotationText, 0, 180,
                    L"Randomly adjust the rotation of each stamp by this value in degrees");
    CreateSliderRow(kJitterCountLabel, L"Jitter Count:", kJitterCountSlider, kJitterCountText, 0, 100,
                    L"Randomly reduce the count by a maximum of this percentage value");
    CreateSliderRow(kJitterSizeLabel, L"Jitter Size:", kJitterSizeSlider, kJitterSizeText, 0, 100,
                    L"Randomly increase or decrease the brush size by this percentage value");
    CreateRadioGroupStart(L"Scatter Horizontally", kScatterHorizontalRadio);
    AddTooltip(m_tooltip, kScatterHorizontalRadio, L"The Jitter Scatter setting only adjusts position horizontally");
    CreateRadioButton(L"Scatter Vertically", kScatterVerticalRadio);
    AddTooltip(m_tooltip, kScatterVerticalRadio, L"The Jitter Scatter setting only adjusts position vertically");
    CreateRadioButton(L"Scatter all directions", kScatterAllRadio);
    AddTooltip(m_tooltip, kScatterAllRadio, L"The Jitter Scatter setting adjusts position in all directions");

    // The pressure section.
    struct PressureCheck {
        int id;
        const wchar_t* text;
        const wchar_t* tip;
    };
    static const PressureCheck kChecks[] = {
            {kPressureRadiusCheck, L"Radius", L"Lower pressure will decrease brush size"},
            {kPressureSpacingCheck, L"Spacing", L"Higher pressure will decrease the spacing between stamps"},
            {kPressureCountCheck, L"Count", L"Lower pressure will reduce the count at each step"},
            {kPressureCountJitterCheck, L"Count Jitter",
             L"Lower pressure will reduce the amount of count jitter at each step"},
            {kPressureSizeJitterCheck, L"Size Jitter",
             L"Lower pressure will reduce the amount of size jitter at each step"},
            {kPressureScatterJitterCheck, L"Scatter Jitter",
             L"Lower pressure will reduce the amount of scatter jitter at each step"},
            {kPressureRotationJitterCheck, L"Rotation Jitter",
             L"Lower pressure will reduce the amount of rotation of each stamp"},
    };
    for (const PressureCheck& check : kChecks) {
        CreateCheckBox(check.text, check.id);
        AddTooltip(m_tooltip, check.id, check.tip);
    }
}

void StampOptionsPanel::OnInitDialog()
{
    m_updating = true;
    CreateControls();
    for (CustomBrushStyle* brush = m_stock; brush; brush = brush->next)
        AddThumbnail(brush);
    for (CustomBrushStyle* brush = m_added; brush; brush = brush->next)
        AddThumbnail(brush);
    m_updating = false;
    if (m_selected || m_stock)
        SelectBrush(m_selected ? m_selected : m_stock);
    else
        ShowStyle(m_edited);
}

void StampOptionsPanel::AddThumbnail(CustomBrushStyle* brush)
{
    LImage picture;
    if (!brush || !MakeBrushThumbnail(*brush, picture))
        return;
    const int value = static_cast<int>(m_thumbnailBrushes.size());
    m_thumbnailBrushes.push_back(brush);
    if (!m_thumbnails.AddItem(picture, value, L""))
        m_thumbnailBrushes.pop_back();
}

bool StampOptionsPanel::IsSectionExpanded(int section) const
{
    for (int i = 0; i < 3; ++i)
        if (kSections[i].header == section)
            return m_headers[i].IsExpanded();
    return false;
}

void StampOptionsPanel::ToggleSection(int header)
{
    // The header has flipped its own state; the sections below move up or down.
    (void)header;
    m_neededHeight = 0;
    ReapplyLayout();
}

void StampOptionsPanel::ReapplyLayout()
{
    if (!m_window)
        return;
    ApplyScroll();
    InvalidateRect(m_window, nullptr, TRUE);
}

void StampOptionsPanel::Layout(int x, int y, int width, int height)
{
    (void)height;
    if (!m_window || m_laying > 0)
        return;
    ++m_laying;
    const int margin = DialogUnitsToPixelsX(4);
    PlaceSections(x + margin, y + margin, width - 2 * margin);
    const int content = m_neededHeight + 2 * margin;
    if (content != ContentHeight() || width != ContentWidth())
        SetContentSize(width, content);
    --m_laying;
}

void StampOptionsPanel::PlaceSections(int x, int y, int width)
{
    const int gap = DialogUnitsToPixelsY(3);
    const int rowHeight = DialogUnitsToPixelsY(12);
    const int headerHeight = DialogUnitsToPixelsY(11);
    const int labelWidth = DialogUnitsToPixelsX(52);
    const int textWidth = DialogUnitsToPixelsX(18);
    const int column = (width - gap) / 2;
    const int labelOffset = (rowHeight - DialogUnitsToPixelsY(8)) / 2;
    int top = y;

    auto placeSliderRow = [&](const SliderRow& row) {
        MoveItem(row.label, x, top + labelOffset, labelWidth, rowHeight);
        MoveItem(row.slider, x + labelWidth, top, width - labelWidth - textWidth - gap, rowHeight);
        MoveItem(row.text, x + width - textWidth, top + labelOffset, textWidth, rowHeight);
        top += rowHeight + gap;
    };
    auto placeSpinRow = [&](int label, int spin) {
        MoveItem(label, x, top + labelOffset, labelWidth, rowHeight);
        MoveSpinEditPair(x + labelWidth, spin, top, DialogUnitsToPixelsX(40), rowHeight);
        top += rowHeight + gap;
    };

    for (int i = 0; i < 3; ++i) {
        const SectionItems& section = kSections[i];
        MoveItem(section.header, x, top, width, headerHeight);
        top += headerHeight + gap;
        const bool open = m_headers[i].IsExpanded();
        for (int n = 0; n < section.count; ++n)
            HideItem(section.items[n], !open);
        if (!open)
            continue;
        if (section.header == kBrushSectionHeader) {
            const int listHeight = DialogUnitsToPixelsY(72);
            MoveItem(kBrushThumbnailList, x, top, width, listHeight);
            top += listHeight + gap;
            const int buttonHeight = DialogUnitsToPixelsY(14);
            MoveItem(kLoadCustomImageButton, x, top, column, buttonHeight);
            MoveItem(kLoadBrushPackButton, x + column + gap, top, width - column - gap, buttonHeight);
            top += buttonHeight + gap;
            MoveItem(kUseStrokeColourCheck, x, top, column, buttonHeight);
            MoveItem(kResetBrushButton, x + column + gap, top, width - column - gap, buttonHeight);
            top += buttonHeight + gap;
        } else if (section.header == kStampSectionHeader) {
            for (const SliderRow& row : kUpperSliders)
                placeSliderRow(row);
            placeSpinRow(kRotationLabel, kRotationSpin);
            MoveItem(kFlipVerticalCheck, x, top, column, rowHeight);
            MoveItem(kFlipHorizontalCheck, x + column + gap, top, width - column - gap, rowHeight);
            top += rowHeight + gap;
            placeSpinRow(kCountLabel, kCountSpin);
            placeSpinRow(kCountFadeLabel, kCountFadeSpin);
            for (const SliderRow& row : kJitterSliders)
                placeSliderRow(row);
            for (int radio : {kScatterHorizontalRadio, kScatterVerticalRadio, kScatterAllRadio}) {
                MoveItem(radio, x, top, width, rowHeight);
                top += rowHeight;
            }
            top += gap;
        } else {
            for (int n = 0; n < section.count; ++n) {
                const bool right = n % 2 != 0;
                MoveItem(section.items[n], right ? x + column + gap : x, top, right ? width - column - gap : column,
                         rowHeight);
                if (right || n + 1 == section.count)
                    top += rowHeight;
            }
            top += gap;
        }
    }
    m_neededHeight = top - y;
}

INT_PTR StampOptionsPanel::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_HSCROLL && lparam) {
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lparam));
        const INT_PTR result = LChildDialog::HandleMessage(message, wparam, lparam);
        OnSliderMoved(id);
        return result;
    }
    return LChildDialog::HandleMessage(message, wparam, lparam);
}
