// ColorPickerPanel: the palette of 16 swatches and the layout of the panel's rows.
#include "panels/colour/ColorPickerPanel.h"

#include "foundation/settings/LSettings.h"
#include "panels/colours/StoredSwatches.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace {

ColorPickerPanel::MessageSink g_messageSink = nullptr;

constexpr const wchar_t* kPaletteSection = L"ColorPalette";
constexpr int kPaletteMarginUnits = 7;
constexpr int kPaletteGapUnits = 4;

int CountStoredSwatches()
{
    int count = 0;
    wchar_t name[32];
    while (count < kColourPaletteCount) {
        std::swprintf(name, 32, L"Swatch%d_R", count);
        if (ReadSettingInt(kPaletteSection, name, -1) == -1)
            break;
        ++count;
    }
    return count;
}

} // namespace

void ColorPickerPanel::SetMessageSinkForTesting(MessageSink sink)
{
    g_messageSink = sink;
}

const ColourCompareSwatch* ColorPickerPanel::PaletteSwatch(int index) const
{
    return m_palette && index >= 0 && index < kColourPaletteCount ? &m_palette[index] : nullptr;
}

void ColorPickerPanel::LoadPalette()
{
    if (!m_palette)
        return;
    const int stored = CountStoredSwatches();
    int firstStored = 0;
    int slot = 0;
    if (m_basicCount) {
        for (; slot < m_basicCount; ++slot) {
            m_palette[slot].SetNewColour(m_basic[slot], 255);
            m_palette[slot].SetHasColour(true);
        }
        firstStored = stored > kColourPaletteCount - m_basicCount ? stored - (kColourPaletteCount - m_basicCount) : 0;
    }
    for (int index = firstStored; slot < kColourPaletteCount; ++slot, ++index) {
        LColor colour = {};
        const bool exists = index < kColourPaletteCount && ReadStoredSwatch(index, true, colour);
        m_palette[slot].SetNewColour(exists ? colour.colour : RGB(255, 255, 255), exists ? colour.alpha : 255);
        m_palette[slot].SetHasColour(exists);
    }
    for (int i = 0; i < kColourPaletteCount; ++i)
        if (m_palette[i].Handle())
            InvalidateRect(m_palette[i].Handle(), nullptr, FALSE);
}

bool ColorPickerPanel::PaletteHasColour(int index) const
{
    return m_palette && index >= 0 && index < kColourPaletteCount && m_palette[index].HasColour();
}

int ColorPickerPanel::FindPaletteSwatch(const LColor& colour) const
{
    for (int i = 0; m_palette && i < kColourPaletteCount; ++i) {
        const ColourCompareSwatch::Colour slot = m_palette[i].NewColour();
        if (slot.colour == colour.colour && slot.alpha == colour.alpha)
            return i;
    }
    return -1;
}

void ColorPickerPanel::SelectPaletteIndex(int index)
{
    if (index < 0)
        return;
    m_previousIndex = m_selectedIndex;
    m_selectedIndex = index;
    HighlightPaletteSwatch();
}

void ColorPickerPanel::HighlightPaletteSwatch()
{
    if (m_selectedIndex < 0 || m_selectedIndex == m_previousIndex || !m_palette)
        return;
    for (int index : {m_previousIndex, m_selectedIndex}) {
        if (index < 0)
            continue;
        m_palette[index].SetSelected(index == m_selectedIndex);
        if (m_palette[index].Handle())
            InvalidateRect(m_palette[index].Handle(), nullptr, FALSE);
    }
}

bool ColorPickerPanel::IsPaletteSwatchSelected(int index) const
{
    return m_palette && index >= 0 && index < kColourPaletteCount && m_palette[index].IsSelected();
}

void ColorPickerPanel::OnPaletteSwatchClicked(int index)
{
    if (m_fillUsed && m_strokeUsed) {
        m_previousIndex = m_selectedIndex;
        m_selectedIndex = index;
        const int items[2] = {kColourPaletteStroke, kColourPaletteFill};
        ShowMenu(items, 2);
        return;
    }
    if (m_fillUsed || m_strokeUsed) {
        m_previousIndex = m_selectedIndex;
        m_selectedIndex = index;
        ApplyPaletteSwatch(m_strokeUsed);
        return;
    }
    const wchar_t* text = L"Selection doesn't use fill or stroke color property.";
    if (g_messageSink)
        g_messageSink(text, L"Color Swatch");
    else
        MessageBoxW(m_window, text, L"Color Swatch", MB_OK | MB_ICONINFORMATION);
}

void ColorPickerPanel::ApplyPaletteSwatch(bool toStroke)
{
    if (m_selectedIndex < 0 || m_selectedIndex >= kColourPaletteCount || !m_palette)
        return;
    const ColourCompareSwatch::Colour swatch = m_palette[m_selectedIndex].NewColour();
    const PaintValue paint = PaintValue::FromColour(LColor{swatch.colour, swatch.alpha});
    if (toStroke)
        SetStrokePaint(paint, true);
    else
        SetFillPaint(paint);
    Applied(toStroke ? kColourStrokeButton : kColourFillButton, kColourNotifyStrokeChanged);
    HighlightPaletteSwatch();
}

void ColorPickerPanel::LayoutContent(int x, int y, int width, int)
{
    if (!m_window || IsCollapsed())
        return;
    const int mx = DialogUnitsToPixelsX(kPaletteMarginUnits);
    const int my = DialogUnitsToPixelsY(kPaletteMarginUnits);
    const int gx = DialogUnitsToPixelsX(kPaletteGapUnits);
    const int gy = DialogUnitsToPixelsY(kPaletteGapUnits);
    const int cell = (width - 2 * mx) / 5;

    // Row 1: stroke, swap, fill.
    int top = y + my;
    int left = x + mx;
    const int rowOne = CharHeightsToPixels(4.0f);
    MoveItem(kColourStrokeButton, left, top, 2 * cell, rowOne);
    left += 2 * cell + gx / 2;
    MoveItem(kColourSwapButton, left, top, cell - gx, rowOne);
    left += cell - gx + gx / 2;
    MoveItem(kColourFillButton, left, top, 2 * cell, rowOne);

    // Row 2: the fill-tool and eyedropper buttons.
    top += rowOne + gy;
    const int rowTwo = CharHeightsToPixels(3.1f);
    const int toolWidth = (width - 2 * mx - gx) / 2;
    MoveItem(kColourFillTool, x + mx, top, toolWidth, rowTwo);
    MoveItem(kColourEyedropper, x + mx + toolWidth + gx, top, toolWidth, rowTwo);

    // The palette: 8 swatches a row, the division's remainder halved into the left margin.
    top += rowTwo + gy;
    const int paletteTop = top;
    const int perRow = kColourPaletteCount / 2;
    const int spare = width - 2 * mx - (perRow - 1) * gx;
    const int w = spare / perRow;
    const int h = std::min(static_cast<int>(std::lround(0.9 * DialogUnitsToPixelsY(14))), w);
    const int start = x + mx + (spare % perRow) / 2;
    int sx = start;
    for (int i = 0; m_palette && i < kColourPaletteCount; ++i) {
        if (sx + w > x + width - mx && sx != start) {
            sx = start;
            top += h + static_cast<int>(std::lround(0.8 * gy));
        }
        MoveItem(kColourFirstSwatch + i, sx, top, w, h);
        sx += w + gx;
    }
    top += h + gy;
    m_paletteHeight = top - paletteTop;

    // Below the palette: the fill's gradient editor or pattern browser, or the stroke's gradient editor.
    const bool fillEnabled = IsFillButtonEnabled();
    const bool strokeEnabled = IsStrokeButtonEnabled();
    const bool fillGradientShown = m_fillEditorShown && m_fillGradient && fillEnabled;
    const bool strokeGradientShown = !m_fillEditorShown && m_strokeGradient && strokeEnabled;
    if (m_fillEditor.Handle()) {
        if (fillGradientShown)
            MoveWindow(m_fillEditor.Handle(), x + mx, top, width - 2 * mx, m_fillEditor.GetPanelHeight(), TRUE);
        ShowWindow(m_fillEditor.Handle(), fillGradientShown ? SW_SHOWNA : SW_HIDE);
    }
    const bool patternShown = m_fillEditorShown && m_fillPattern && fillEnabled;
    if (m_patternBrowser.Handle()) {
        if (patternShown)
            MoveWindow(m_patternBrowser.Handle(), x + mx, top, width - 2 * mx, m_patternBrowser.GetHeight(), TRUE);
        ShowWindow(m_patternBrowser.Handle(), patternShown ? SW_SHOWNA : SW_HIDE);
    }
    if (m_strokeEditor.Handle()) {
        if (strokeGradientShown)
            MoveWindow(m_strokeEditor.Handle(), x + mx, top, width - 2 * mx, m_strokeEditor.GetPanelHeight(), TRUE);
        ShowWindow(m_strokeEditor.Handle(), strokeGradientShown ? SW_SHOWNA : SW_HIDE);
    }
}
