#include "panels/pictures/WatermarkOptionsPanel.h"

#include "elements/images/ImageElement.h"
#include "elements/images/TransformTool.h"
#include "foundation/settings/ProductFeatures.h"
#include "foundation/system/SystemInfo.h"
#include "panels/common/PanelValueChecks.h"
#include "panels/selection/SelectionPanels.h"
#include "ui/panels/PanelReleaseCheck.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace {

constexpr int kMarkPanelWidthUnits = 172;
constexpr int kMarkMarginUnits = 7;
constexpr int kMarkGapUnits = 4;
constexpr int kMarkButtonUnits = 14;
constexpr int kMarkLabelUnits = 10;
constexpr int kMarkFieldUnits = 12;
constexpr int kMarkSliderUnits = 15;
constexpr int kMarkNotifyApplied = 2;
constexpr int kMarkNotifyToolSettings = 35;

struct WatermarkAlignmentButton {
    int id;
    int picture;
    const wchar_t* tip;
};

constexpr WatermarkAlignmentButton kMarkAlignmentButtons[9] = {
        {3111, 2308, L"Align watermark to top-left of the project"},
        {3112, 2303, L"Align watermark to top-middle of the project"},
        {3113, 2307, L"Align watermark to top-right of the project"},
        {3114, 2306, L"Align watermark to middle-left of the project"},
        {3115, 2311, L"Align watermark to center of the project"},
        {3116, 2305, L"Align watermark to middle-right of the project"},
        {3117, 2310, L"Align watermark to bottom-left of the project"},
        {3118, 2304, L"Align watermark to bottom-middle of the project"},
        {3119, 2309, L"Align watermark to bottom-right of the project"},
};

bool IsWatermarkAlignment(int id)
{
    return id >= WatermarkOptionsPanel::kFirstAlignment && id <= WatermarkOptionsPanel::kLastAlignment;
}

} // namespace

WatermarkOptionsPanel::WatermarkOptionsPanel(HWND host)
        : OptionPanel(kWatermarkOptionsPanelId, L"Watermark Options", IsFeatureMpifOn() ? 1 : 0), m_host(host)
{
    m_record.watermark = 1;
    m_scale.decimals = 2;
    m_scale.minimum = kScaleMinimum;
    m_scale.maximum = kScaleMaximum;
    m_scale.step = 1.0;
}

WatermarkOptionsPanel::~WatermarkOptionsPanel()
{
    if (m_tooltips)
        DestroyWindow(m_tooltips);
    m_deferred.Kill();
}

void WatermarkOptionsPanel::Notify(int code)
{
    SendPanelNotification(m_host, code);
}

void WatermarkOptionsPanel::PrepareContent()
{
    CreateLabel(L"Image Scale (%):", kScaleLabel);
    CreateSpinEdit(WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, kScaleField);
    m_scale.Attach(kScaleField, this);
    CreateLabel(L"Transparency:", kTransparencyLabel);
    CreateSlider(kTransparencySlider);
    SetSliderRange(kTransparencySlider, 0, 255);
    CreateLabel(L"Alignment:", kAlignmentLabel);
    const DWORD picture = IsRunningOnWine() ? BS_ICON : BS_BITMAP;
    for (const WatermarkAlignmentButton& button : kMarkAlignmentButtons) {
        CreateButton(L"", WS_TABSTOP | BS_AUTOCHECKBOX | BS_PUSHLIKE | picture, false, button.id);
        SetItemBitmapResource(button.id, button.picture);
        CreateItemTooltip(m_tooltips, button.id, button.tip);
    }
    CreateCheckBox(L"Manual Positioning", kManualPositioning);
    MapSliderScroll(kTransparencySlider, kTransparencyReleased, TB_ENDTRACK);
    MapEditChange(kScaleEdit, kScaleTyped);
    const int height = DialogUnitsToPixelsY(kMarkLabelUnits + 2 * (kMarkMarginUnits + 3 * kMarkGapUnits) +
                                            3 * kMarkButtonUnits + kMarkSliderUnits) +
                       std::max(DialogUnitsToPixelsY(kMarkLabelUnits), DialogUnitsToPixelsY(kMarkFieldUnits) + 2) +
                       DialogUnitsToPixelsY(kMarkFieldUnits) + 2;
    SetContentHeight(height);
    SetContentSize(DialogUnitsToPixelsX(kMarkPanelWidthUnits), height);
    if (!m_createdBefore) {
        m_createdBefore = true;
        return;
    }
    // The window was made again (the panel floated or docked): the controls show the record.
    ShowScale(std::min(std::max(static_cast<double>(m_record.scale), kScaleMinimum), kScaleMaximum));
    ShowTransparency(m_record.opacity);
    CheckAlignmentButtons();
    EnableAlignment(!m_record.manualPositioning);
}

void WatermarkOptionsPanel::LayoutContent(int x, int y, int width, int)
{
    if (!m_window || IsCollapsed())
        return;
    const int left = x + DialogUnitsToPixelsX(kMarkMarginUnits);
    int top = y + DialogUnitsToPixelsY(kMarkMarginUnits);
    const int button = DialogUnitsToPixelsX(kMarkButtonUnits);
    const int gapX = DialogUnitsToPixelsX(kMarkGapUnits);
    const int gapY = DialogUnitsToPixelsY(kMarkGapUnits);
    const int grid = 3 * button + 2 * gapX;
    const int gridLeft = x + width - DialogUnitsToPixelsX(kMarkMarginUnits) - grid;
    const int labelWidth = width - DialogUnitsToPixelsX(2 * kMarkMarginUnits + kMarkGapUnits) - grid;
    const int labelHeight = DialogUnitsToPixelsY(kMarkLabelUnits);
    const int field = DialogUnitsToPixelsY(kMarkFieldUnits) + 2;

    MoveItem(kScaleLabel, left, top, labelWidth, labelHeight);
    MoveSpinEdit(kScaleField, gridLeft, top, grid);
    top += std::max(field, labelHeight) + gapY;

    const int slider = DialogUnitsToPixelsY(kMarkSliderUnits);
    MoveItem(kTransparencyLabel, left, top, labelWidth, labelHeight);
    MoveItem(kTransparencySlider, gridLeft - CharWidthsToPixels(2.0f), top, grid + CharWidthsToPixels(4.0f), slider);
    top += std::max(slider, labelHeight) + gapY;

    MoveItem(kAlignmentLabel, left, top, labelWidth, labelHeight);
    const int buttonHeight = DialogUnitsToPixelsY(kMarkButtonUnits);
    for (int i = 0; i < 9; ++i)
        MoveItem(kMarkAlignmentButtons[i].id, gridLeft + (i % 3) * (button + gapX),
                 top + (i / 3) * (buttonHeight + gapY), button, buttonHeight);
    top += 3 * buttonHeight + 3 * gapY;
    MoveItem(kManualPositioning, left, top, width - DialogUnitsToPixelsX(2 * kMarkMarginUnits), labelHeight);
}

void WatermarkOptionsPanel::ShowScale(double scale)
{
    const bool saved = m_updating;
    m_updating = true;
    m_scale.SetValue(scale);
    m_updating = saved;
}

void WatermarkOptionsPanel::ShowTransparency(int value)
{
    if (!m_window)
        return;
    const bool saved = m_updating;
    m_updating = true;
    SetSliderPos(kTransparencySlider, value);
    m_updating = saved;
}

void WatermarkOptionsPanel::CheckAlignmentButtons()
{
    if (!m_window)
        return;
    for (const WatermarkAlignmentButton& button : kMarkAlignmentButtons)
        SetItemCheck(button.id, button.id == m_record.alignment);
    SetItemCheck(kManualPositioning, m_record.manualPositioning != 0);
}

void WatermarkOptionsPanel::EnableAlignment(bool enable)
{
    if (m_window)
        EnableItemRange(kFirstAlignment, kLastAlignment, enable);
}

void WatermarkOptionsPanel::LoadFromProperties(const ImageProperties& record)
{
    if (!record.watermark)
        return;
    m_record = record;
    EnableAlignment(!record.manualPositioning);
    CheckAlignmentButtons();
    ShowScale(record.scale);
    ShowTransparency(record.opacity);
}

void WatermarkOptionsPanel::ReadFromTool(Tool* tool)
{
    if (!tool)
        return;
    // A watermark the panel has not shown yet (one just inserted or selected) is loaded first: its
    // project size and placement are what the panel's operations work with.
    if (auto* image = dynamic_cast<ImageElement*>(tool->element);
        image && (tool->element != m_shownElement || m_record.canvasWidth <= 0)) {
        const ImageProperties record = image->GetProperties();
        if (record.watermark) {
            LoadFromProperties(record);
            m_shownElement = tool->element;
        }
    }
    const LRectF frame = tool->GetBounds();
    m_record.x = frame.left;
    m_record.y = frame.top;
    m_record.width = frame.right - frame.left;
    m_record.height = frame.bottom - frame.top;
    if (m_record.canvasWidth <= 0 || m_record.canvasHeight <= 0)
        return;
    const double fit = std::max(m_record.width / static_cast<double>(m_record.canvasWidth),
                                m_record.height / static_cast<double>(m_record.canvasHeight));
    // The field shows two decimals: a difference below their half is no new scale.
    if (m_scale.IsAttached() && std::fabs(m_scale.GetRawValue() - 100.0 * fit) < 0.005)
        return;
    m_record.WatermarkScaleFromSize();
    ShowScale(m_record.scale);
}

bool WatermarkOptionsPanel::ApplyToTool(Tool* tool)
{
    auto* image = dynamic_cast<TransformTool*>(tool);
    if (!image)
        return false;
    image->manualPositioning = m_record.manualPositioning != 0;
    image->SetBounds(m_record.GetRect(), true);
    return true;
}

bool WatermarkOptionsPanel::BuildImageRecord(ImageProperties& out) const
{
    // Without a watermark's project size the panel holds no placement to give: the element keeps its own
    // (a scale of 0 would shrink it to nothing).
    if (m_record.canvasWidth <= 0 || m_record.canvasHeight <= 0)
        return false;
    out.watermark = 1;
    if (m_record.width > 0.0f && m_record.height > 0.0f) {
        out.x = m_record.x;
        out.y = m_record.y;
        out.width = m_record.width;
        out.height = m_record.height;
    }
    out.alignment = m_record.alignment;
    out.opacity = m_record.opacity;
    out.scale = m_record.scale;
    out.manualPositioning = m_record.manualPositioning;
    return true;
}

void WatermarkOptionsPanel::OnScaleTyped()
{
    const PanelNumberRange range = {kScaleMinimum, kScaleMaximum};
    if (!IsEditNumberInRange(*this, range)) {
        std::swprintf(m_lastMessage, 96, L"Image scale should be within range of %.1f - %.1f", kScaleMinimum,
                      kScaleMaximum);
        ShowItemBalloon(kScaleEdit, TTI_NONE, nullptr, m_lastMessage);
        ShowScale(m_record.scale);
        return;
    }
    m_record.SetWatermarkScale(static_cast<float>(m_scale.GetValue()));
    if (!IsPanelLeftButtonDown()) {
        m_deferred.Kill();
        Notify(kMarkNotifyApplied);
    } else {
        m_deferred.Arm();
    }
    if (m_record.manualPositioning)
        Notify(kMarkNotifyToolSettings);
}

void WatermarkOptionsPanel::OnDeferredApply(void* owner)
{
    auto* panel = static_cast<WatermarkOptionsPanel*>(owner);
    // Still held: another wait; released: the change is applied once.
    if (IsPanelLeftButtonDown())
        panel->m_deferred.Arm();
    else
        panel->Notify(kMarkNotifyApplied);
}

void WatermarkOptionsPanel::OnAlignmentChosen(int alignment)
{
    if (alignment == m_record.alignment) {
        // A second click on the chosen position does not clear it.
        SetItemCheck(alignment, true);
        return;
    }
    if (IsWatermarkAlignment(m_record.alignment))
        SetItemCheck(m_record.alignment, false);
    m_record.AlignWatermark(alignment);
    SetItemCheck(alignment, true);
    Notify(kMarkNotifyApplied);
}

void WatermarkOptionsPanel::OnManualPositioning()
{
    m_record.manualPositioning = m_record.manualPositioning ? 0 : 1;
    if (IsWatermarkAlignment(m_record.alignment))
        SetItemCheck(m_record.alignment, false);
    m_record.AlignWatermark(kAlignManual);
    SetItemCheck(kManualPositioning, m_record.manualPositioning != 0);
    EnableAlignment(!m_record.manualPositioning);
    Notify(kMarkNotifyApplied);
    Notify(kMarkNotifyToolSettings);
}

void WatermarkOptionsPanel::OnCommand(WPARAM wparam, int notificationCode)
{
    const int id = LOWORD(wparam);
    if (id == kScaleTyped || id == kTransparencyReleased || IsWatermarkAlignment(id) || id == kManualPositioning) {
        if (m_updating)
            return;
        if (id == kScaleTyped)
            OnScaleTyped();
        else if (id == kTransparencyReleased) {
            m_record.opacity = GetSliderPos(kTransparencySlider);
            Notify(kMarkNotifyApplied);
        } else if (id == kManualPositioning)
            OnManualPositioning();
        else
            OnAlignmentChosen(id);
        return;
    }
    OptionPanel::OnCommand(wparam, notificationCode);
}
