// ColorPickerPanel: the buttons, the drop-down menus and their commands.
#include "panels/colour/ColorPickerPanel.h"

#include "document/records/PatternLibrary.h"
#include "panels/patterns/BuiltInPatterns.h"

namespace {

ColorPickerPanel::MenuChooser g_menuChooser = nullptr;

const wchar_t* MenuText(int command)
{
    switch (command) {
    case kColourStrokeButton:
    case kColourFillButton:
        return L"Open Color Picker";
    case kColourGradientStroke:
        return L"Use Gradient Stroke";
    case kColourRestoreStroke:
        return L"Restore Stroke";
    case kColourRemoveStroke:
        return L"Remove Stroke";
    case kColourCopyFromFill:
        return L"Copy from Fill";
    case kColourFillWithPattern:
        return L"Fill with a Pattern";
    case kColourRestoreFill:
        return L"Restore Fill";
    case kColourRemoveFill:
        return L"Remove Fill";
    case kColourCopyFromStroke:
        return L"Copy from Stroke";
    case kColourFillWithGradient:
        return L"Fill with a Gradient";
    case kColourPaletteStroke:
        return L"Stroke";
    case kColourPaletteFill:
        return L"Fill";
    default:
        return L"";
    }
}

// The image of the library's selected pattern, or null.

} // namespace

void ColorPickerPanel::SetMenuChooserForTesting(MenuChooser chooser)
{
    g_menuChooser = chooser;
}

int ColorPickerPanel::BuildStrokeMenu(int* items, int capacity) const
{
    int count = 0;
    auto add = [&](int item) {
        if (count < capacity)
            items[count++] = item;
    };
    add(kColourStrokeButton);
    if (m_gradientStrokeAllowed)
        add(kColourGradientStroke);
    if (GetStrokePaint().alpha == 0)
        add(kColourRestoreStroke);
    else if (m_strokeRemovable)
        add(kColourRemoveStroke);
    const bool fillUnfit = m_fillPattern || (m_fillGradient && !m_gradientStrokeAllowed);
    add(fillUnfit ? -kColourCopyFromFill : kColourCopyFromFill);
    return count;
}

int ColorPickerPanel::BuildFillMenu(int* items, int capacity) const
{
    int count = 0;
    auto add = [&](int item) {
        if (count < capacity)
            items[count++] = item;
    };
    add(kColourFillButton);
    add(kColourFillWithPattern);
    add(GetFillPaint().alpha == 0 ? kColourRestoreFill : kColourRemoveFill);
    add(kColourCopyFromStroke);
    add(kColourFillWithGradient);
    return count;
}

void ColorPickerPanel::ShowMenu(const int* items, int count)
{
    int chosen = 0;
    if (g_menuChooser) {
        chosen = g_menuChooser(items, count);
    } else {
        HMENU menu = CreatePopupMenu();
        if (!menu)
            return;
        for (int i = 0; i < count; ++i) {
            const int command = items[i] < 0 ? -items[i] : items[i];
            AppendMenuW(menu, MF_STRING | (items[i] < 0 ? MF_GRAYED : 0), static_cast<UINT_PTR>(command),
                        MenuText(command));
        }
        POINT cursor = {};
        GetCursorPos(&cursor);
        chosen = static_cast<int>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN,
                                                 cursor.x, cursor.y, 0, m_window, nullptr));
        DestroyMenu(menu);
    }
    if (chosen > 0)
        OnCommand(static_cast<WPARAM>(chosen), 0);
}

void ColorPickerPanel::OnCommand(WPARAM wparam, int)
{
    const int command = LOWORD(wparam);
    if (command >= kColourFirstSwatch && command < kColourFirstSwatch + kColourPaletteCount) {
        OnPaletteSwatchClicked(command - kColourFirstSwatch);
        return;
    }
    int items[8];
    switch (command) {
    case kColourStrokeButton:
        EditStrokeColour();
        break;
    case kColourFillButton:
        EditFillColour();
        break;
    case kColourStrokeMenu:
        ShowMenu(items, BuildStrokeMenu(items, 8));
        break;
    case kColourFillMenu:
        ShowMenu(items, BuildFillMenu(items, 8));
        break;
    case kColourSwapButton:
        Swap();
        break;
    case kColourRemoveStroke: {
        LColor colour = m_swatch.GetColour(kColourStrokeButton);
        colour.alpha = 0;
        SetStrokePaint(PaintValue::FromColour(colour), true);
        Applied(kColourRemoveStroke, kColourNotifyStrokeChanged);
        break;
    }
    case kColourRemoveFill: {
        LColor colour = m_swatch.GetColour(kColourFillButton);
        colour.alpha = 0;
        SetFillPaint(PaintValue::FromColour(colour));
        Applied(kColourFillButton, kColourNotifyFillChanged);
        break;
    }
    case kColourRestoreStroke:
        RestoreStroke();
        break;
    case kColourRestoreFill:
        RestoreFill();
        break;
    case kColourCopyFromStroke:
        SetFillPaint(GetStrokePaint());
        Applied(kColourFillButton, kColourNotifyStrokeChanged);
        break;
    case kColourCopyFromFill:
        SetStrokePaint(GetFillPaint(), true);
        Applied(kColourStrokeButton, kColourNotifyStrokeChanged);
        break;
    case kColourFillWithPattern:
        FillWithPattern();
        break;
    case kColourFillWithGradient:
        m_fillEditorShown = true;
        SetFillPaint(PaintValue::FromGradient(m_fillEditor.Gradient()));
        Send(kColourNotifyApplied, 4032, kColourFillButton);
        Refresh();
        Send(kColourNotifyFillChanged, 0, 0);
        break;
    case kColourGradientStroke:
        m_fillEditorShown = false;
        SetStrokePaint(PaintValue::FromGradient(m_strokeEditor.Gradient()), true);
        Send(kColourNotifyApplied, 4032, kColourStrokeButton);
        Refresh();
        Send(kColourNotifyFillChanged, 0, 0);
        break;
    case kColourFillTool:
    case kColourEyedropper: {
        const bool fillTool = command == kColourFillTool;
        if (!(fillTool ? m_fillToolActive : m_eyedropperActive))
            Send(kColourNotifyToolWanted, fillTool ? 1 : 0, 0);
        // The pressed state follows the editor's tool, not the click.
        SetToolButtons(m_fillToolActive, m_eyedropperActive);
        break;
    }
    case kColourPaletteStroke:
        ApplyPaletteSwatch(true);
        break;
    case kColourPaletteFill:
        ApplyPaletteSwatch(false);
        break;
    default:
        break;
    }
}

void ColorPickerPanel::EditStrokeColour()
{
    if (m_strokeGradient && m_fillEditorShown) {
        m_fillEditorShown = false;
        Refresh();
        return;
    }
    Send(kColourNotifyDialog, 1, 0);
    const LColor before = m_swatch.GetColour(kColourStrokeButton);
    if (m_swatch.EditColour(kColourStrokeButton, LWindow::FromHandle(m_notify))) {
        m_strokeGradient = nullptr;
        const LColor after = m_swatch.GetColour(kColourStrokeButton);
        if (before.alpha == 0 && after.alpha == 0 && before.colour != after.colour)
            SetStrokePaint(PaintValue::FromColour(LColor{after.colour, 255}), true);
        AfterColourPicked(kColourStrokeButton, kColourNotifyStrokeChanged, !m_fillEditorShown);
    }
    Send(kColourNotifyDialog, 0, 0);
}

void ColorPickerPanel::EditFillColour()
{
    if ((m_fillGradient || m_fillPattern) && !m_fillEditorShown) {
        m_fillEditorShown = true;
        Refresh();
        return;
    }
    Send(kColourNotifyDialog, 1, 0);
    const LColor before = m_swatch.GetColour(kColourFillButton);
    if (m_swatch.EditColour(kColourFillButton, LWindow::FromHandle(m_notify))) {
        m_fillGradient = nullptr;
        m_fillPattern = nullptr;
        m_savedFillPattern = nullptr;
        DeleteCachedPattern();
        const LColor after = m_swatch.GetColour(kColourFillButton);
        if (before.alpha == 0 && after.alpha == 0 && before.colour != after.colour)
            SetFillPaint(PaintValue::FromColour(LColor{after.colour, 255}));
        AfterColourPicked(kColourFillButton, kColourNotifyFillChanged, m_fillEditorShown);
    }
    Send(kColourNotifyDialog, 0, 0);
}

void ColorPickerPanel::AfterColourPicked(int item, int code, bool refresh)
{
    if (refresh)
        Refresh();
    Applied(item, code);
    // The dialog may have stored the colour among the swatches: the palette shows it, highlighted.
    LoadPalette();
    SelectPaletteIndex(FindPaletteSwatch(m_swatch.GetColour(item)));
}

void ColorPickerPanel::RestoreStroke()
{
    if (m_savedStrokeGradient) {
        m_savedStrokeGradient = false;
        m_strokeGradient = &m_strokeEditor.Gradient();
        RedrawGradientSwatch(kColourStrokeButton);
        Refresh();
    } else {
        LColor colour = m_swatch.GetColour(kColourStrokeButton);
        colour.alpha = m_savedStrokeAlpha == 0 ? 255 : m_savedStrokeAlpha;
        SetStrokePaint(PaintValue::FromColour(colour), true);
    }
    Applied(kColourRestoreStroke, kColourNotifyStrokeChanged);
}

void ColorPickerPanel::RestoreFill()
{
    if (m_savedFillPattern) {
        m_fillPattern = m_savedFillPattern;
        m_savedFillPattern = nullptr;
        DrawPatternSwatch();
        Refresh();
    } else if (m_savedFillGradient) {
        m_savedFillGradient = false;
        m_fillGradient = &m_fillEditor.Gradient();
        RedrawGradientSwatch(kColourFillButton);
        Refresh();
    } else {
        LColor colour = m_swatch.GetColour(kColourFillButton);
        colour.alpha = m_savedFillAlpha;
        SetFillPaint(PaintValue::FromColour(colour));
    }
    Applied(kColourFillButton, kColourNotifyFillChanged);
}

void ColorPickerPanel::FillWithPattern()
{
    m_fillEditorShown = true;
    // Before any pattern browser was opened the list is empty: it takes the built-in patterns as the
    // first browser would, so the fill is the first of them.
    if (GetPatternLibrary().GetCount() == 0)
        LoadBuiltInPatterns();
    if (LImage* pattern = GetSelectedPatternImage())
        SetFillPaint(PaintValue::FromPattern(*pattern));
    Send(kColourNotifyApplied, 4032, kColourFillButton);
    Refresh();
    Send(kColourNotifyFillChanged, 0, 0);
}

void ColorPickerPanel::Swap()
{
    const PaintValue oldStroke = GetStrokePaint();
    const PaintValue oldFill = GetFillPaint();
    SetFillPaint(oldStroke);
    if (!(oldFill.IsGradient() && !m_gradientStrokeAllowed)) {
        // A pattern reaches the stroke as its colour part only.
        SetStrokePaint(oldFill.IsPattern() ? PaintValue::FromColour(oldFill.GetColour()) : oldFill, true);
    }
    Applied(kColourSwapButton, kColourNotifyStrokeChanged);
}

void ColorPickerPanel::OnPatternChosen(LImage* image, bool asPaint)
{
    if (!image)
        return;
    if (!asPaint) {
        m_fillPattern = image;
        DeleteCachedPattern();
        DrawPatternSwatch();
        if (m_fillGradient) {
            m_fillGradient = nullptr;
            Refresh();
        }
    } else {
        SetFillPaint(PaintValue::FromPattern(*image));
    }
    Applied(kColourFillButton, kColourNotifyFillChanged);
}
