#include "ui/widgets/LEditWidget.h"

#include "ui/controls/LCustomControl.h"
#include "graphics/LSolidBrush.h"
#include "ui/widgets/LContainerWidget.h"
#include "ui/widgets/WidgetRequests.h"

#include "foundation/system/Clipboard.h"

#include <cstring>

LEditWidget::LEditWidget(LContainerWidget* parent, int32_t) : LClickableTextWidget(parent, kEditWidgetId)
{
    m_layout.margin = CharWidthsToPixels(2.0f);
    m_caretWindow = CreateWindowExW(0, L"button", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
}

LEditWidget::~LEditWidget()
{
    StopCaretBlinkTimer(this);
    if (m_caretWindow)
        DestroyWindow(m_caretWindow);
    delete m_measurer;
}

void LEditWidget::OnDestroying()
{
    StopCaretBlinkTimer(this);
    LClickableTextWidget::OnDestroying();
}

float LEditWidget::TextWidth(const wchar_t* text, uint32_t count) const
{
    if (count == 0)
        return 0.0f;
    if (!m_measurer || std::memcmp(&m_measuredFont, &m_text.font, sizeof(LFontDesc)) != 0) {
        delete m_measurer;
        m_measurer = new LTextMeasurer(m_text.font, m_measuring);
        m_measuredFont.CopyFrom(m_text.font);
    }
    return m_measurer ? m_measurer->GetTextWidth(text, static_cast<int>(count)) : 0.0f;
}

void LEditWidget::SyncLayout()
{
    m_layout.rect = m_rect;
    m_layout.centred = m_text.format.horizontalAlignment == LTextFormat::Centre;
    const float charWidth = CharWidthsToPixels(1.0f);
    m_layout.charWidth = charWidth > 0.0f ? charWidth : 1.0f;
}

LRectF LEditWidget::CaretRect() const
{
    const float x = m_composition.IsEmpty() ? m_layout.caretX : m_compositionEndX;
    const float height = m_rect.Height();
    return LRectF{x, m_rect.top + height * 0.15f, x + 1.0f, m_rect.top + height * 0.85f};
}

void LEditWidget::AfterEdit(const EditBuffer& before, const EditEffect& effect)
{
    SyncLayout();
    const EditTextMetrics& metrics = Metrics();
    if (effect.caretMoved || effect.textChanged) {
        if (m_caretShown)
            InvalidateRect(CaretRect());
        if (m_layout.ScrollToCaret(m_buffer, metrics))
            InvalidateRect(m_layout.InnerRect());
        m_caretShown = 1;
        InvalidateRect(CaretRect());
        if (m_text.hasFocus)
            StartCaretBlinkTimer(this, kCaretBlinkMs);
    }
    const bool selectionChanged = before.selectionStart != m_buffer.selectionStart ||
                                  before.selectionEnd != m_buffer.selectionEnd || effect.textChanged;
    if (selectionChanged) {
        const LRectF old = m_layout.selection;
        m_layout.selection = m_layout.SelectionRect(m_buffer, metrics);
        if (old.Differs(m_layout.selection)) {
            LRectF area = m_layout.selection;
            old.UnionInto(area);
            InvalidateRect(area);
        }
    }
    if (effect.textChanged)
        InvalidateRect(m_layout.InnerRect());
    if (effect.notify)
        NotifyParent(0);
}

void LEditWidget::MoveCaretTo(uint32_t index, bool extend)
{
    const EditBuffer before = m_buffer;
    m_buffer.MoveCaret(index, extend);
    EditEffect effect;
    effect.caretMoved = true;
    AfterEdit(before, effect);
}

int LEditWidget::SetContent(const wchar_t* text, bool onlyWhenDifferent)
{
    if (!m_buffer.SetContent(text, onlyWhenDifferent))
        return kWidgetHandled;
    // The view follows without the caret's blink or a notification.
    SyncLayout();
    m_layout.ScrollToCaret(m_buffer, Metrics());
    m_layout.selection = m_layout.SelectionRect(m_buffer, Metrics());
    InvalidateRect(m_layout.InnerRect());
    return kWidgetHandled;
}

void LEditWidget::FocusLost()
{
    m_composition.Free();
    StopCaretBlinkTimer(this);
    if (m_caretShown) {
        InvalidateRect(CaretRect());
        m_caretShown = 0;
    }
    if (!m_text.pressed && m_buffer.HasSelection()) {
        const EditBuffer before = m_buffer;
        m_buffer.MoveCaret(m_buffer.caret, false);
        AfterEdit(before, EditEffect{});
    }
}

void LEditWidget::FocusGained()
{
    StartCaretBlinkTimer(this, kCaretBlinkMs);
    m_caretShown = 1;
    SyncLayout();
    m_layout.caretX = m_layout.XOfIndex(m_buffer, Metrics(), m_buffer.caret);
    InvalidateRect(CaretRect());
}

void LEditWidget::CopySelection()
{
    if (!m_buffer.HasSelection())
        return;
    LString selected(m_buffer.text.Text(), static_cast<int>(m_buffer.SelectionMin()),
                     static_cast<int>(m_buffer.SelectionMax() - m_buffer.SelectionMin()));
    if (!OpenClipboard(m_caretWindow))
        return;
    EmptyClipboard();
    SetClipboardText(selected.Text());
    CloseClipboard();
}

void LEditWidget::Paste()
{
    LString text;
    if (!GetClipboardText(text))
        return;
    const EditBuffer before = m_buffer;
    const EditEffect effect = m_buffer.Paste(text.Text(), text.length);
    AfterEdit(before, effect);
}

int LEditWidget::OnKey(WidgetEvent event)
{
    const EditBuffer before = m_buffer;
    const EditEffect effect = m_buffer.OnKey(static_cast<uint32_t>(event.data));
    if (!effect.handled)
        return LClickableTextWidget::HandleEvent(event);
    if (effect.copy)
        CopySelection();
    if (effect.paste)
        Paste();
    AfterEdit(before, effect);
    return kWidgetHandled;
}

int LEditWidget::OnChar(WidgetEvent event)
{
    // Ctrl+Backspace was handled as a key; the character some keyboard layers add for it (DEL, or a
    // plain backspace under Wine) must not delete again.
    if (event.data == L'\b' && (GetKeyState(VK_CONTROL) & 0x8000) != 0)
        return kWidgetHandled;
    const EditBuffer before = m_buffer;
    const EditEffect effect = m_buffer.OnChar(static_cast<wchar_t>(event.data));
    if (!effect.handled)
        return kWidgetNotHandled;
    AfterEdit(before, effect);
    return kWidgetHandled;
}

int LEditWidget::OnComposition(WidgetEvent event)
{
    m_composition.AppendChar(static_cast<wchar_t>(event.data));
    SyncLayout();
    m_compositionEndX = m_layout.caretX + Metrics().TextWidth(m_composition.Text(), m_composition.length);
    if (m_text.hasFocus)
        StartCaretBlinkTimer(this, kCaretBlinkMs);
    InvalidateRect(LRectF{m_layout.caretX, m_rect.top, m_compositionEndX + 1.0f, m_rect.bottom});
    return kWidgetHandled;
}

int LEditWidget::HandleEvent(WidgetEvent event)
{
    const bool enabled = m_text.enabled != 0;
    int32_t x = 0;
    int32_t y = 0;
    switch (event.code) {
    case kEvLeftDown:
        if (!enabled || !ReadEventPoint(event, x, y))
            return kWidgetHandled;
        m_text.pressed = 1;
        SyncLayout();
        MoveCaretTo(m_layout.NearestIndex(m_buffer, Metrics(), m_rect.left + static_cast<float>(x)), false);
        SetCapture(m_handle);
        return kWidgetHandled;
    case kEvLeftUp:
        if (!enabled) {
            NotifyParent(0);
        } else if (m_text.pressed) {
            if (!m_text.hasFocus)
                SetFocus(m_handle, true);
            m_text.pressed = 0;
            ReleaseCapture();
        }
        return kWidgetHandled;
    case kEvDoubleClick:
        if (enabled) {
            const EditBuffer before = m_buffer;
            m_buffer.SelectWordAtCaret();
            EditEffect effect;
            effect.caretMoved = true;
            AfterEdit(before, effect);
        }
        return kWidgetHandled;
    case kEvPointerMove:
        if (!enabled || !m_text.pressed || !ReadEventPoint(event, x, y))
            return kWidgetNotHandled;
        if (!m_text.hasFocus)
            SetFocus(m_handle, true);
        SyncLayout();
        MoveCaretTo(m_layout.NearestIndex(m_buffer, Metrics(), m_rect.left + static_cast<float>(x)), true);
        return kWidgetHandled;
    case kEvKeyPress:
    case kEvKeyDown:
        return OnKey(event);
    case kEvChar:
        return OnChar(event);
    case kEvCompositionChar:
        return OnComposition(event);
    case kEvCompositionEnded:
        InvalidateRect(LRectF{m_layout.caretX, m_rect.top, m_compositionEndX + 1.0f, m_rect.bottom});
        m_composition.Free();
        return kWidgetHandled;
    default:
        return LClickableTextWidget::HandleEvent(event);
    }
}

int LEditWidget::HandleRequest(WidgetRequest request)
{
    switch (request.code) {
    case kReqPointerEntered:
        if (LCustomControl* host = FindHostControl(this)) {
            const HCURSOR beam = LoadCursorW(nullptr, IDC_IBEAM);
            host->SetCursor(beam);
            ::SetCursor(beam);
        }
        return kWidgetHandled;
    case kReqFocusLost:
        m_text.hasFocus = 0;
        FocusLost();
        return kWidgetHandled;
    case kReqFocusGained:
        m_text.hasFocus = 1;
        FocusGained();
        return kWidgetHandled;
    case kReqFocusByKeyboard: {
        const EditBuffer before = m_buffer;
        m_buffer.SelectAll();
        EditEffect effect;
        effect.caretMoved = true;
        AfterEdit(before, effect);
        return kWidgetHandled;
    }
    case kReqAccessibleText:
        if (!request.data)
            return kWidgetMissingData;
        CopyWidgetText(reinterpret_cast<wchar_t*>(request.data), m_buffer.text.Text());
        return kWidgetHandled;
    case kReqSetText:
        if (!request.data)
            return kWidgetMissingTarget;
        return SetContent(reinterpret_cast<const wchar_t*>(request.data), true);
    case kReqSetCue: {
        const wchar_t* cue = request.data ? reinterpret_cast<const wchar_t*>(request.data) : L"";
        if (!m_cue.EqualsText(cue)) {
            m_cue.Assign(cue);
            if (m_buffer.Length() == 0)
                Invalidate();
        }
        return kWidgetHandled;
    }
    case kReqContentLength:
        if (!request.data)
            return kWidgetMissingData;
        *reinterpret_cast<int32_t*>(request.data) = static_cast<int32_t>(m_buffer.Length());
        return kWidgetHandled;
    case kReqCaretRect: {
        if (!CheckRequestStruct(request, false, sizeof(LRectF)) || !request.data)
            return kWidgetMissingTarget;
        const LRectF caret{m_layout.caretX, m_rect.top, m_layout.caretX + 1.0f, m_rect.bottom};
        std::memcpy(reinterpret_cast<void*>(request.data), &caret, sizeof(LRectF));
        return kWidgetHandled;
    }
    case kReqSetRect: {
        const int result = LClickableTextWidget::HandleRequest(request);
        if (result == kWidgetHandled) {
            SyncLayout();
            m_layout.ScrollToCaret(m_buffer, Metrics());
            m_layout.selection = m_layout.SelectionRect(m_buffer, Metrics());
        }
        return result;
    }
    case kReqHandlesArrows:
    case kReqFocusedChildBool3:
        return AnswerBool(request, true);
    case kReqSetEnabled: {
        const int result = LClickableTextWidget::HandleRequest(request);
        if (!request.data) {
            m_text.hasFocus = 0;
            FocusLost();
        }
        return result;
    }
    case kReqSetReadOnly:
        m_buffer.readOnly = request.data != 0;
        return kWidgetHandled;
    case kReqContentObject:
        if (!request.data)
            return kWidgetMissingData;
        reinterpret_cast<LString*>(request.data)->Assign(m_buffer.text);
        return kWidgetHandled;
    case kReqSetContentObject:
        if (!request.data)
            return kWidgetMissingTarget;
        return SetContent(reinterpret_cast<const LString*>(request.data)->Text(), false);
    default:
        return LClickableTextWidget::HandleRequest(request);
    }
}

void LEditWidget::DrawContent(LGraphics& graphics, bool enabled)
{
    const LRectF inner = m_layout.InnerRect();
    const float left = m_rect.left + m_layout.LeftInset(m_buffer, Metrics());
    const LRectF line{left, m_rect.top, left + 100000.0f, m_rect.bottom};
    LTextFormat format = m_text.format;
    format.horizontalAlignment = LTextFormat::Near;
    format.wrap = 0;
    format.trimming = LTextFormat::TrimNone;
    const wchar_t* visible = m_buffer.text.Text() +
                             (m_layout.firstVisible < m_buffer.Length() ? m_layout.firstVisible : m_buffer.Length());
    graphics.SetFont(m_text.font);
    LGdipRegion clip;
    clip.FromRect(inner);
    graphics.SaveState();
    graphics.IntersectClipRegion(clip);
    LSolidBrush brush;
    brush.FromRgb(enabled ? m_text.textColour : kWidgetDisabledText);
    graphics.DrawStringTypographic(line, visible, format, brush);
    if (m_buffer.HasSelection() && !m_layout.selection.IsEmpty()) {
        // The selected characters again, white on the highlight.
        LGdipRegion selection;
        selection.FromRect(m_layout.selection);
        graphics.IntersectClipRegion(selection);
        LSolidBrush white;
        white.FromRgb(0xFFFFFF);
        graphics.DrawStringTypographic(line, visible, format, white);
    }
    graphics.RestoreState();
}

void LEditWidget::Draw(LGraphics& graphics)
{
    SyncLayout();
    const bool enabled = m_text.enabled != 0;
    FillWidgetRect(graphics, m_rect, enabled ? m_text.background : m_text.disabledBackground);
    FrameWidgetRect(graphics, m_rect, m_secondColour);
    const COLORREF textColour = enabled ? m_text.textColour : kWidgetDisabledText;
    const float height = m_rect.Height();
    if (m_buffer.Length() == 0 && !m_cue.IsEmpty()) {
        DrawWidgetText(graphics, m_layout.InnerRect(), m_cue.Text(), m_text.font, m_text.format, m_cueColour);
    } else {
        if (m_buffer.HasSelection())
            FillWidgetRect(graphics, m_layout.selection, m_selectionColour);
        DrawContent(graphics, enabled);
    }
    if (!m_composition.IsEmpty()) {
        const LRectF box{m_layout.caretX, m_rect.top + height * 0.15f, m_compositionEndX, m_rect.top + height * 0.85f};
        FillWidgetRect(graphics, box, 0x808080);
        LTextFormat format = m_text.format;
        format.horizontalAlignment = LTextFormat::Near;
        format.wrap = 0;
        format.trimming = LTextFormat::TrimNone;
        format.clip = 0;
        graphics.SetFont(m_text.font);
        LSolidBrush brush;
        brush.FromRgb(textColour);
        graphics.DrawStringTypographic(LRectF{box.left, m_rect.top, box.right + 100.0f, m_rect.bottom},
                                       m_composition.Text(), format, brush);
        graphics.FillRectColour(textColour, box.left, box.bottom - 1.0f, box.Width(), 1.0f);
    }
    if (m_caretShown && m_text.hasFocus) {
        const LRectF caret = CaretRect();
        graphics.FillRectColour(textColour, caret.left, caret.top, 1.0f, caret.Height());
    }
}

LEditWidget* CreateEditWidget(LContainerWidget* container)
{
    return CreateChildWidget<LEditWidget>(container, kEditWidgetId);
}
