// ColorPickerPanel: construction, the controls, the paints and what the panel tells the editor.
#include "panels/colour/ColorPickerPanel.h"

#include "document/records/PatternLibrary.h"
#include "foundation/settings/FeatureFlags.h"
#include "foundation/system/SystemInfo.h"
#include "graphics/LImageGraphics.h"
#include "panels/ButtonPictures.h"
#include "targets/raster/RasterTarget.h"

#include <new>

namespace {

constexpr int kPanelId = 4032;
constexpr int kSwapPicture = 2171;
constexpr int kFillToolPicture = 2224;
constexpr int kEyedropperPicture = 2225;
constexpr int kSwapPictureSize = 20;
constexpr int kPatternNotification = 66;
constexpr int kGradientChanged = 81;
constexpr int kGradientDragged = 2010;
constexpr int kChildValueNotification = 2;
constexpr int kPanelCollapseNotification = 100;

constexpr const wchar_t* kStrokeTip = L"The stroke color, or outline color of basic shapes";
constexpr const wchar_t* kSwapTip = L"Swap the stroke and fill colors";
constexpr const wchar_t* kFillTip = L"The fill color of the shape";
constexpr const wchar_t* kFillToolTip = L"Fill an area (F)";
constexpr const wchar_t* kEyedropperTip = L"Select a color by clicking it (Y)";
constexpr const wchar_t* kPaletteTip = L"Select from recently used colors.";

// The swatch pictures are measured in the editor window's font (the desktop's before there is one).
uint32_t EditorCharWidths(HWND window, float n)
{
    const int pixels = CharWidthsToPixels(window ? window : GetDesktopWindow(), n);
    return pixels > 0 ? static_cast<uint32_t>(pixels) : 1u;
}

uint32_t EditorCharHeights(HWND window, float n)
{
    const int pixels = CharHeightsToPixels(window ? window : GetDesktopWindow(), n);
    return pixels > 0 ? static_cast<uint32_t>(pixels) : 1u;
}

} // namespace

ColorPickerPanel::ColorPickerPanel(HWND notify)
        : OptionPanel(kPanelId, L"Color Picker", GetFeatureFlag(L"Mpif") ? 1 : 0), m_notify(notify),
          m_swatch(EditorCharWidths(notify, 7.0f), EditorCharHeights(notify, 2.35f)), m_strokeEditor(this, true),
          m_fillEditor(this, true),
          m_basicColours(GetFeatureFlagByKeys(L"QUORVELBscclrswatchon", L"QUORVELBscclrswatchoff")),
          m_palette(new (std::nothrow) ColourCompareSwatch[kColourPaletteCount])
{
    if (m_basicColours) {
        const COLORREF basic[8] = {0x0000FF, 0x008000, 0xFF0000, 0x00FFFF, 0x0080FF, 0xFF00FF, 0xFFFFFF, 0x000000};
        for (int i = 0; i < 8; ++i)
            m_basic[i] = basic[i];
        m_basicCount = 8;
    }
    LoadPalette();
}

ColorPickerPanel::~ColorPickerPanel()
{
    DeleteCachedPattern();
}

void ColorPickerPanel::Send(int code, WPARAM wparam, LPARAM lparam)
{
    if (m_notify)
        SendMessageW(m_notify, WM_APP_NOTIFY_BASE + code, wparam, lparam);
}

void ColorPickerPanel::Applied(int item, int code)
{
    Send(kColourNotifyApplied, kPanelId, item);
    Send(code, 0, 0);
}

// --- controls ---

void ColorPickerPanel::PrepareContent()
{
    const bool first = !m_controlsCreated;
    const HWND swap = CreatePushButton(L"", kColourSwapButton);
    if (swap) {
        SetWindowLongPtrW(swap, GWL_STYLE,
                          GetWindowLongPtrW(swap, GWL_STYLE) | BS_CENTER | (IsRunningOnWine() ? BS_ICON : BS_BITMAP));
        if (HBITMAP picture = MakeButtonPicture(kSwapPicture, kSwapPictureSize, kSwapPictureSize))
            if (!SetItemBitmap(kColourSwapButton, picture))
                DeleteObject(picture);
    }
    CreatePushButton(L"", kColourStrokeButton);
    MakeSplitButton(kColourStrokeButton, kColourStrokeMenu);
    CreatePushButton(L"", kColourFillButton);
    MakeSplitButton(kColourFillButton, kColourFillMenu);

    // The swatch entries: black and white at first, the current paints afterwards.
    const LColor stroke = first ? LColor{0x000000, 255} : m_swatch.GetColour(kColourStrokeButton);
    const LColor fill = first ? LColor{0xFFFFFF, 255} : m_swatch.GetColour(kColourFillButton);
    const wchar_t* label = L"Stroke";
    if (m_swatch.IndexOf(kColourStrokeButton) < 0) {
        m_swatch.AddToWindow(this, kColourStrokeButton, label, stroke);
        m_swatch.AddToWindow(this, kColourFillButton, L"Fill", fill);
    } else {
        // A window made again: the entries keep their colours and are drawn on the new buttons.
        m_swatch.SetOwner(this);
        m_swatch.SetColour(kColourStrokeButton, stroke);
        m_swatch.SetColour(kColourFillButton, fill);
    }
    AddTooltip(m_tooltips, kColourStrokeButton, kStrokeTip);
    AddTooltip(m_tooltips, kColourSwapButton, kSwapTip);
    AddTooltip(m_tooltips, kColourFillButton, kFillTip);

    LCustomControl::RegisterWindowClass();
    for (int i = 0; m_palette && i < kColourPaletteCount; ++i) {
        CreateChildControl(L"", kColourFirstSwatch + i, L"LPC", WS_CHILD | WS_VISIBLE, 0);
        m_palette[i].AttachToDialogItem(this, kColourFirstSwatch + i);
        AddTooltip(m_tooltips, kColourFirstSwatch + i, kPaletteTip);
    }
    for (int code : {kPatternNotification, kChildValueNotification, kGradientChanged, kGradientDragged, 153})
        AddAppMessageHandler(code, OnChildNotification, reinterpret_cast<uintptr_t>(this));
    m_strokeEditor.Create(m_window);
    m_fillEditor.Create(m_window);
    m_patternBrowser.Create(m_window);

    if (!first) {
        if (m_fillEditorShown) {
            if (m_fillPattern)
                DrawPatternSwatch();
            else if (m_fillGradient)
                RedrawGradientSwatch(kColourFillButton);
        } else if (m_strokeGradient) {
            RedrawGradientSwatch(kColourStrokeButton);
        }
        EnableItem(kColourFillButton, m_fillUsed);
        EnableItem(kColourStrokeButton, m_strokeUsed);
    }

    const DWORD picture = IsRunningOnWine() ? BS_ICON : BS_BITMAP;
    CreateButton(L"Fill", BS_AUTOCHECKBOX | BS_PUSHLIKE | picture, false, kColourFillTool);
    CreateButton(L"Eyedropper", BS_AUTOCHECKBOX | BS_PUSHLIKE | picture, false, kColourEyedropper);
    LoadToolBitmaps();
    AddTooltip(m_tooltips, kColourFillTool, kFillToolTip);
    AddTooltip(m_tooltips, kColourEyedropper, kEyedropperTip);
    EnableItem(kColourFillTool, m_toolButtonsEnabled);
    EnableItem(kColourEyedropper, m_toolButtonsEnabled);
    SetToolButtons(m_fillToolActive, m_eyedropperActive);
    UpdateContentSize();
    m_controlsCreated = true;
}

void ColorPickerPanel::LoadToolBitmaps()
{
    const int side = CharWidthsToPixels(4.0f);
    const int items[2] = {kColourFillTool, kColourEyedropper};
    const int pictures[2] = {kFillToolPicture, kEyedropperPicture};
    for (int i = 0; i < 2; ++i) {
        if (HBITMAP picture = MakeButtonPicture(pictures[i], side, side))
            if (!SetItemBitmap(items[i], picture))
                DeleteObject(picture);
    }
}

void ColorPickerPanel::DestroyContent()
{
    // The panel's handlers go with its window (OptionPanel::OnDestroy clears them).
    for (LChildDialog* below : {static_cast<LChildDialog*>(&m_strokeEditor), static_cast<LChildDialog*>(&m_fillEditor),
                                static_cast<LChildDialog*>(&m_patternBrowser)})
        if (below->Handle())
            DestroyWindow(below->Handle());
    m_tooltips = nullptr;
}

bool ColorPickerPanel::IsStrokeButtonEnabled() const
{
    HWND button = m_window ? GetDlgItem(m_window, kColourStrokeButton) : nullptr;
    return button ? IsWindowEnabled(button) != FALSE : m_strokeUsed;
}

bool ColorPickerPanel::IsFillButtonEnabled() const
{
    HWND button = m_window ? GetDlgItem(m_window, kColourFillButton) : nullptr;
    return button ? IsWindowEnabled(button) != FALSE : m_fillUsed;
}

HWND ColorPickerPanel::StrokeButton() const
{
    return m_window ? GetDlgItem(m_window, kColourStrokeButton) : nullptr;
}

const wchar_t* ColorPickerPanel::StrokeLabel() const
{
    const wchar_t* label = m_swatch.Label(kColourStrokeButton);
    return label ? label : L"Stroke";
}

void ColorPickerPanel::SetStrokeLabel(const wchar_t* label)
{
    m_swatch.SetLabel(kColourStrokeButton, label);
}

void ColorPickerPanel::SetToolButtonState(int item, bool pressed)
{
    if (!m_window)
        return;
    // A plain push-like check box keeps its check; a skinned one the toggled bit.
    SendDlgItemMessageW(m_window, item, BM_SETCHECK, pressed ? BST_CHECKED : BST_UNCHECKED, 0);
    SetItemToggled(this, item, pressed);
}

void ColorPickerPanel::SetToolButtons(bool fillTool, bool eyedropper)
{
    m_fillToolActive = fillTool;
    m_eyedropperActive = eyedropper;
    SetToolButtonState(kColourFillTool, fillTool);
    SetToolButtonState(kColourEyedropper, eyedropper);
}

// --- the paints ---

PaintValue ColorPickerPanel::GetStrokePaint() const
{
    if (m_strokeGradient)
        return PaintValue::FromGradient(*m_strokeGradient);
    return PaintValue::FromColour(m_swatch.GetColour(kColourStrokeButton));
}

PaintValue ColorPickerPanel::GetFillPaint() const
{
    if (m_fillPattern)
        return PaintValue::FromPattern(*m_fillPattern);
    if (m_fillGradient)
        return PaintValue::FromGradient(*m_fillGradient);
    return PaintValue::FromColour(m_swatch.GetColour(kColourFillButton));
}

void ColorPickerPanel::SetStrokePaint(PaintValue paint, bool refresh)
{
    if (paint.IsGradient()) {
        m_strokeEditor.SetGradient(*paint.gradient);
        m_strokeGradient = &m_strokeEditor.Gradient();
        RedrawGradientSwatch(kColourStrokeButton);
    } else {
        if (paint.alpha == 0) {
            // The stroke is being removed: what it was comes back with "Restore Stroke".
            if (m_strokeGradient)
                m_savedStrokeGradient = true;
            else
                m_savedStrokeAlpha = m_swatch.GetColour(kColourStrokeButton).alpha;
        }
        m_strokeGradient = nullptr;
        m_swatch.SetColour(kColourStrokeButton, paint.GetColour());
    }
    if (refresh)
        Refresh();
}

void ColorPickerPanel::SetFillPaint(PaintValue paint)
{
    if (paint.IsPattern()) {
        LImage* image = GetPatternLibrary().FindOrAdd(*paint.pattern);
        m_patternBrowser.SelectPattern(paint);
        m_fillPattern = image;
        m_fillGradient = nullptr;
        DrawPatternSwatch();
    } else if (paint.IsGradient()) {
        m_fillEditor.SetGradient(*paint.gradient);
        m_fillGradient = &m_fillEditor.Gradient();
        m_fillPattern = nullptr;
        RedrawGradientSwatch(kColourFillButton);
    } else {
        if (paint.alpha == 0) {
            m_savedFillAlpha = m_swatch.GetColour(kColourFillButton).alpha;
            if (m_fillPattern)
                m_savedFillPattern = m_fillPattern;
            else if (m_fillGradient)
                m_savedFillGradient = true;
        } else if (m_fillPattern || m_savedFillPattern) {
            m_savedFillPattern = nullptr;
            DeleteCachedPattern();
        } else if (m_fillGradient || m_savedFillGradient) {
            m_savedFillGradient = false;
        }
        m_fillPattern = nullptr;
        m_fillGradient = nullptr;
        m_swatch.SetColour(kColourFillButton, paint.GetColour());
    }
    Refresh();
}

void ColorPickerPanel::DropStrokeGradient(bool allowed)
{
    if (!allowed && m_strokeGradient) {
        m_strokeGradient = nullptr;
        m_swatch.SetColour(kColourStrokeButton, m_swatch.GetColour(kColourStrokeButton));
    }
    Refresh();
}

void ColorPickerPanel::SetPaintsUsed(bool fill, bool stroke)
{
    m_fillUsed = fill;
    m_strokeUsed = stroke;
    for (int item : {kColourFillButton, kColourStrokeButton}) {
        const bool on = item == kColourFillButton ? fill : stroke;
        HWND button = m_window ? GetDlgItem(m_window, item) : nullptr;
        if (!button)
            continue;
        // A disabled item that has the focus passes it on first.
        if (!on && GetFocus() == button)
            SendMessageW(m_window, WM_NEXTDLGCTL, 0, FALSE);
        EnableWindow(button, on ? TRUE : FALSE);
    }
    Refresh();
    UpdateCollapsed(true);
}

void ColorPickerPanel::SetFillUsed(bool used, bool updateCollapsed)
{
    m_fillUsed = used;
    EnableItem(kColourFillButton, used);
    if (updateCollapsed)
        UpdateCollapsed(false);
    Refresh();
}

void ColorPickerPanel::UpdateCollapsed(bool refresh)
{
    if (IsFloating())
        return;
    const bool inUse = m_fillUsed || m_strokeUsed;
    const bool expanded = !IsCollapsed();
    if (inUse == expanded)
        return;
    SetCollapsed(!inUse);
    EnableContent(inUse);
    NotifyParent(kPanelCollapseNotification, kPanelId, expanded ? 1 : 0);
    // Expanding enabled the whole content (here and in the host): the paint buttons follow their use.
    if (inUse) {
        EnableItem(kColourFillButton, m_fillUsed);
        EnableItem(kColourStrokeButton, m_strokeUsed);
    }
    if (refresh)
        Refresh();
}

void ColorPickerPanel::RevealContent()
{
    if (IsCollapsed()) {
        SetCollapsed(false);
        NotifyParent(kPanelCollapseNotification, kPanelId, 0);
    }
    EnableContent(true);
}

void ColorPickerPanel::ApplyFillKind(const PaintValue& model)
{
    if (model.IsPattern()) {
        SendMessageW(m_window, WM_COMMAND, kColourFillWithPattern, 0);
        return;
    }
    if (model.IsGradient()) {
        SendMessageW(m_window, WM_COMMAND, kColourFillWithGradient, 0);
        return;
    }
    LColor colour = m_swatch.GetColour(kColourFillButton);
    if (colour.alpha == 0 && model.alpha != 0)
        colour.alpha = 255;
    SetFillPaint(PaintValue::FromColour(colour));
    Applied(kColourFillButton, kColourNotifyStrokeChanged);
}

// --- drawing the buttons ---

void ColorPickerPanel::RedrawGradientSwatch(int item)
{
    const GradientStyle* gradient = item == kColourFillButton ? m_fillGradient : m_strokeGradient;
    if (!gradient)
        return;
    const int width = static_cast<int>(m_swatch.Width());
    const int height = static_cast<int>(m_swatch.Height()) / (m_swatch.Label(item) && *m_swatch.Label(item) ? 2 : 1);
    LImage image;
    image.Create(0, width, height);
    if (!image.IsValid())
        return;
    {
        LImageGraphics context(image);
        context.Clear(RGB(255, 255, 255));
        LBrushHolder* brush = nullptr;
        CreateGradientBrush(LRectF{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)}, &brush,
                            *gradient);
        if (brush) {
            context.FillRectI(0, 0, width, height, *brush);
            delete brush;
        }
    }
    m_swatch.DrawImageEntry(item, image);
}

void ColorPickerPanel::DrawPatternSwatch()
{
    if (m_fillPattern)
        m_swatch.DrawImageEntry(kColourFillButton, *m_fillPattern);
}

void ColorPickerPanel::DeleteCachedPattern()
{
    delete m_cachedPattern;
    m_cachedPattern = nullptr;
}

// --- the panel's size ---

void ColorPickerPanel::UpdateContentSize()
{
    if (!m_window)
        return;
    int height = DialogUnitsToPixelsY(2 * 7 + 2 * 14 + 4) + CharHeightsToPixels(4.0f);
    height += m_paletteHeight >= 0 ? m_paletteHeight : DialogUnitsToPixelsY(2 * 14 + 4);
    const bool fillEnabled = IsFillButtonEnabled();
    const bool strokeEnabled = IsStrokeButtonEnabled();
    if (m_fillEditorShown) {
        if (m_fillGradient && fillEnabled)
            height += m_fillEditor.GetPanelHeight() + DialogUnitsToPixelsY(4) + 1;
        if (m_fillPattern && fillEnabled)
            height += m_patternBrowser.GetHeight() + DialogUnitsToPixelsY(4);
    } else if (m_strokeGradient && strokeEnabled) {
        height += m_strokeEditor.GetPanelHeight() + DialogUnitsToPixelsY(4) + 2;
    }
    SetContentHeight(height);
    SetContentSize(DialogUnitsToPixelsX(172), height);
}

void ColorPickerPanel::Refresh()
{
    ApplyScroll();
    UpdateContentSize();
    if (m_window)
        LayoutContent(0, HeaderHeight(), GetClientWidth(), ContentHeight());
    Send(kColourNotifyHeight, 0, 0);
}

INT_PTR ColorPickerPanel::OnChildNotification(LWindow*, const LMessageParams* params, LHandlerData* data)
{
    reinterpret_cast<ColorPickerPanel*>(data->context)
            ->OnNotify(static_cast<int>(data->key), params->wparam, params->lparam);
    return 1;
}

void ColorPickerPanel::OnNotify(int code, WPARAM wparam, LPARAM lparam)
{
    switch (code) {
    case kChildValueNotification:
        Send(code, wparam, lparam);
        return;
    case kPatternNotification:
        if (wparam)
            OnPatternChosen(reinterpret_cast<LImage*>(wparam), lparam != 0);
        return;
    case kGradientChanged:
    case kGradientDragged: {
        const int item = m_fillEditorShown ? kColourFillButton : kColourStrokeButton;
        RedrawGradientSwatch(item);
        if (code == kGradientChanged)
            Applied(item, kColourNotifyFillChanged);
        return;
    }
    default:
        return;
    }
}
