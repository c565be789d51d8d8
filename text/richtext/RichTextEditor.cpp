// RichTextEditor: lifetime, notifications, selection, moves, keys and editing.
#include "text/richtext/RichTextEditor.h"

#include "text/richtext/Surrogates.h"
#include "ui/window/LWindow.h"

#include <cwchar>

namespace {

constexpr UINT kBlinkInterval = 500;

bool IsSpaceOrLineFeed(wchar_t c)
{
    return c == 32 || c == 10;
}

} // namespace

RichTextEditor::RichTextEditor(RichTextDocument* doc) : document(doc)
{
    pending.Reset();
    blinkWindow = CreateWindowExW(0, L"button", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    caretBrush.FromColor(LColor{0, 255});
    selectionBrush.FromColor(LColor{0xC0C0C0, 192});
    StartCaretBlinkTimer(this, kBlinkInterval);
}

RichTextEditor::~RichTextEditor()
{
    StopCaretBlinkTimer(this);
    if (blinkWindow)
        DestroyWindow(blinkWindow);
}

HWND RichTextEditor::CaretWindow() const
{
    return owner ? owner->Handle() : nullptr;
}

void RichTextEditor::Send(int32_t code, WPARAM wparam)
{
    if (owner && code != -1 && owner->Handle())
        owner->SendAppMessage(code, wparam, 0);
}

void RichTextEditor::NotifyOwner()
{
    Send(changeCode, 0);
}

void RichTextEditor::NotifyTextChanged()
{
    Send(textChangedCode, 0);
}

void RichTextEditor::ClampPositions()
{
    const uint32_t length = document->Length();
    if (caret > length)
        caret = length;
    if (anchor > static_cast<int32_t>(length))
        anchor = static_cast<int32_t>(length);
}

bool RichTextEditor::HasSelection() const
{
    return anchor != -1 && static_cast<uint32_t>(anchor) != caret;
}

uint32_t RichTextEditor::GetSelection(uint32_t& start, uint32_t& end) const
{
    if (!HasSelection()) {
        start = end = caret;
        return caret;
    }
    const uint32_t other = static_cast<uint32_t>(anchor);
    start = other < caret ? other : caret;
    end = other < caret ? caret : other;
    return caret;
}

void RichTextEditor::SelectAll()
{
    anchor = 0;
    caret = document->Length();
    NotifyOwner();
}

void RichTextEditor::SelectWordAtCaret()
{
    const wchar_t* text = document->text.GetText();
    const uint32_t length = document->Length();
    ClampPositions();
    uint32_t s = 0;
    while (s < length && !IsSpaceOrLineFeed(text[s]))
        ++s;
    if (s == length) {
        SelectAll();
        return;
    }
    if (caret < s) {
        anchor = 0;
        caret = s;
    } else if (caret == length) {
        uint32_t start = caret;
        while (start > 0 && text[start - 1] > 32)
            --start;
        anchor = static_cast<int32_t>(start);
    } else {
        uint32_t start = s + 1;
        uint32_t end = length;
        for (uint32_t p = s + 1; p < length; ++p) {
            if (text[p] > 32)
                continue;
            if (p <= caret) {
                start = p + 1;
            } else {
                end = p;
                break;
            }
        }
        anchor = static_cast<int32_t>(start);
        caret = end;
    }
    NotifyOwner();
}

void RichTextEditor::PrepareSelection(bool extend)
{
    if (!extend)
        anchor = -1;
    else if (anchor == -1)
        anchor = static_cast<int32_t>(caret);
    if (caretEnabled)
        pendingActive = 0;
}

void RichTextEditor::UpdateDesiredX()
{
    desiredX = document->CaretPoint(caret).x;
}

void RichTextEditor::SetCaret(uint32_t position)
{
    anchor = -1;
    if (caretEnabled)
        pendingActive = 0;
    caret = position < document->Length() ? position : document->Length();
    Relayout();
    UpdateDesiredX();
    NotifyOwner();
}

uint32_t RichTextEditor::PrevCharPos(uint32_t position) const
{
    if (position == 0)
        return 0;
    const wchar_t* text = document->text.GetText();
    if (position >= 2 && text[position - 1] >= 0xD800 && text[position - 1] <= 0xDFFF)
        return position - 2;
    return position - 1;
}

const TextSegment* RichTextEditor::CaretSegment()
{
    Relayout();
    return document->SegmentAt(caret);
}

void RichTextEditor::MoveLeft(bool extend)
{
    PrepareSelection(extend);
    ClampPositions();
    caret = PrevCharPos(caret);
    Relayout();
    UpdateDesiredX();
    blinkOff = 0;
    NotifyOwner();
}

void RichTextEditor::MoveRight(bool extend)
{
    PrepareSelection(extend);
    ClampPositions();
    const uint32_t length = document->Length();
    if (caret < length)
        caret += CharUnitsAt(document->text.GetText(), caret, length);
    Relayout();
    UpdateDesiredX();
    blinkOff = 0;
    NotifyOwner();
}

void RichTextEditor::MoveWordLeft(bool extend)
{
    PrepareSelection(extend);
    ClampPositions();
    if (caret == 0) {
        NotifyOwner();
        return;
    }
    Relayout();
    const wchar_t* text = document->text.GetText();
    const TextSegment* last = nullptr;
    uint32_t position = caret;
    for (;;) {
        const TextSegment* segment = document->SegmentAt(position);
        if (!segment)
            break;
        last = segment;
        if (position == segment->start) {
            if (position == 0)
                break;
            position = PrevCharPos(position);
            continue;
        }
        if (segment->start == 0 || IsSpaceOrLineFeed(text[segment->start - 1]))
            break;
        position = segment->start - 1;
    }
    caret = last ? last->start : 0;
    UpdateDesiredX();
    blinkOff = 0;
    NotifyOwner();
}

void RichTextEditor::MoveWordRight(bool extend)
{
    PrepareSelection(extend);
    ClampPositions();
    const uint32_t length = document->Length();
    if (caret >= length) {
        NotifyOwner();
        return;
    }
    Relayout();
    const wchar_t* text = document->text.GetText();
    const TextSegment* last = nullptr;
    uint32_t position = caret;
    while (position < length) {
        const TextSegment* segment = document->SegmentAt(position);
        if (!segment)
            break;
        if (position == segment->end) {
            // A line feed between segments: step over it.
            position += 1;
            continue;
        }
        last = segment;
        if (segment->end == 0 || text[segment->end - 1] == 32 || (segment->end < length && text[segment->end] == 10))
            break;
        position = segment->end;
    }
    caret = last ? last->end : position;
    UpdateDesiredX();
    blinkOff = 0;
    NotifyOwner();
}

void RichTextEditor::PositionOnAdjacentLine(bool up)
{
    const TextSegment* segment = CaretSegment();
    if (!segment)
        return;
    const uint32_t line = segment->line;
    if ((up && line == 0) || (!up && line + 1 >= document->lines.count))
        return;
    const uint32_t target = up ? line - 1 : line + 1;
    const TextLine& targetLine = document->lines[target];
    const TextSegment* taken = nullptr;
    for (uint32_t i = targetLine.firstSegment; i < document->segments.count && document->segments[i].line == target;
         ++i) {
        taken = &document->segments[i];
        const bool hasNext = i + 1 < document->segments.count && document->segments[i + 1].line == target;
        if (!hasNext || document->segments[i + 1].x + targetLine.xOffset >= desiredX)
            break;
    }
    if (!taken)
        return;
    const int32_t position = document->PositionInSegment(*taken, desiredX);
    caret = position < 0 ? 0 : static_cast<uint32_t>(position);
}

void RichTextEditor::MoveUp(bool extend)
{
    PrepareSelection(extend);
    ClampPositions();
    PositionOnAdjacentLine(true);
    blinkOff = 0;
    NotifyOwner();
}

void RichTextEditor::MoveDown(bool extend)
{
    PrepareSelection(extend);
    ClampPositions();
    PositionOnAdjacentLine(false);
    blinkOff = 0;
    NotifyOwner();
}

void RichTextEditor::MoveLineStart(bool extend)
{
    PrepareSelection(extend);
    ClampPositions();
    if (const TextSegment* segment = CaretSegment())
        if (segment->line < document->lines.count)
            caret = document->segments[document->lines[segment->line].firstSegment].start;
    UpdateDesiredX();
    NotifyOwner();
}

void RichTextEditor::MoveLineEnd(bool extend)
{
    PrepareSelection(extend);
    ClampPositions();
    if (const TextSegment* segment = CaretSegment())
        if (segment->line < document->lines.count)
            caret = document->segments[document->lines[segment->line].lastSegment].end;
    UpdateDesiredX();
    NotifyOwner();
}

void RichTextEditor::MoveToStart(bool extend)
{
    PrepareSelection(extend);
    caret = 0;
    Relayout();
    UpdateDesiredX();
    NotifyOwner();
}

void RichTextEditor::MoveToEnd(bool extend)
{
    PrepareSelection(extend);
    caret = document->Length();
    Relayout();
    UpdateDesiredX();
    NotifyOwner();
}

void RichTextEditor::MoveCaretToPoint(bool extend, float x, float y)
{
    const uint8_t pendingBefore = pendingActive;
    const uint32_t caretBefore = caret;
    PrepareSelection(extend);
    Relayout();
    desiredX = x - bounds.left;
    int32_t position = document->PositionFromPoint(x - bounds.left, y - bounds.top);
    if (position < 0)
        position = 0;
    caret = static_cast<uint32_t>(position) < document->Length() ? static_cast<uint32_t>(position) : document->Length();
    // A click at the caret keeps a format chosen for the next typed text.
    if (caret == caretBefore && !HasSelection())
        pendingActive = pendingBefore;
    NotifyOwner();
}

void RichTextEditor::OnMouseDown(LPointF point)
{
    MoveCaretToPoint(LWindow::IsKeyDown(VK_SHIFT), point.x, point.y);
    mouseSelecting = 1;
}

void RichTextEditor::OnMouseMove(LPointF point)
{
    if (mouseSelecting)
        MoveCaretToPoint(true, point.x, point.y);
}

bool RichTextEditor::OnKey(uint32_t code)
{
    const bool shift = (code & kRichKeyShift) != 0;
    switch (code) {
    case VK_BACK:
        DeleteSelectionOrChar(true);
        return true;
    case VK_TAB:
        InsertTab();
        return true;
    case VK_RETURN:
        ReplaceSelection(L"\n");
        return true;
    case VK_SPACE:
        if (imeUsed && !composing) {
            ReplaceSelection(L" ");
            return true;
        }
        return false;
    case VK_END:
    case VK_END | kRichKeyShift:
        MoveLineEnd(shift);
        return true;
    case VK_HOME:
    case VK_HOME | kRichKeyShift:
        MoveLineStart(shift);
        return true;
    case VK_LEFT:
    case VK_LEFT | kRichKeyShift:
        MoveLeft(shift);
        return true;
    case VK_RIGHT:
    case VK_RIGHT | kRichKeyShift:
        MoveRight(shift);
        return true;
    case VK_UP:
    case VK_UP | kRichKeyShift:
        MoveUp(shift);
        return true;
    case VK_DOWN:
    case VK_DOWN | kRichKeyShift:
        MoveDown(shift);
        return true;
    case VK_DELETE:
        DeleteSelectionOrChar(false);
        return true;
    case VK_BACK | kRichKeyCtrl:
        MoveWordLeft(true);
        if (HasSelection())
            DeleteSelectionOrChar(true);
        return true;
    case VK_END | kRichKeyCtrl:
    case VK_END | kRichKeyCtrl | kRichKeyShift:
        MoveToEnd(shift);
        return true;
    case VK_HOME | kRichKeyCtrl:
    case VK_HOME | kRichKeyCtrl | kRichKeyShift:
        MoveToStart(shift);
        return true;
    case VK_LEFT | kRichKeyCtrl:
    case VK_LEFT | kRichKeyCtrl | kRichKeyShift:
        MoveWordLeft(shift);
        return true;
    case VK_RIGHT | kRichKeyCtrl:
    case VK_RIGHT | kRichKeyCtrl | kRichKeyShift:
        MoveWordRight(shift);
        return true;
    case 'A' | kRichKeyCtrl:
        SelectAll();
        return true;
    case 'C' | kRichKeyCtrl:
        CopyToClipboard();
        return true;
    case 'V' | kRichKeyCtrl:
        PasteFromClipboard();
        return true;
    case 'X' | kRichKeyCtrl:
        if (HasSelection()) {
            CopyToClipboard();
            DeleteSelectionOrChar(true);
        }
        return true;
    default:
        return false;
    }
}

void RichTextEditor::OnChar(const wchar_t* text)
{
    if (!text || text[0] < 32)
        return;
    if (composing && compositionStart >= 0 && compositionEnd >= compositionStart) {
        // A typed character abandons the open composition.
        anchor = -1;
        caret = static_cast<uint32_t>(compositionEnd);
        ClampPositions();
        for (int32_t n = compositionEnd - compositionStart; n > 0; --n)
            DeleteSelectionOrChar(true);
        compositionStart = compositionEnd = -1;
        composing = 0;
    }
    ReplaceSelection(text);
}

void RichTextEditor::ReplaceSelection(const wchar_t* text)
{
    if (anchor == -1)
        anchor = static_cast<int32_t>(caret);
    ClampPositions();
    if (anchor < 0)
        anchor = 0;
    uint32_t start = 0;
    uint32_t end = 0;
    const uint32_t other = static_cast<uint32_t>(anchor);
    start = other < caret ? other : caret;
    end = other < caret ? caret : other;
    const uint32_t n = text ? static_cast<uint32_t>(std::wcslen(text)) : 0;
    document->ReplaceRange(start, end - start, text);
    if (pendingActive || (pendingTouched && !pendingApplied)) {
        document->ApplyCharFormat(start, start + n, pending);
        pendingActive = 0;
        pendingApplied = 1;
    }
    anchor = -1;
    caret = start + n;
    ClampPositions();
    Relayout();
    NotifyTextChanged();
    NotifyOwner();
}

uint32_t RichTextEditor::DeleteSelectionOrChar(bool backward)
{
    if (anchor == -1)
        anchor = static_cast<int32_t>(caret);
    ClampPositions();
    if (static_cast<uint32_t>(anchor) == caret) {
        if (backward)
            caret = PrevCharPos(caret);
        else if (caret < document->Length())
            caret += CharUnitsAt(document->text.GetText(), caret, document->Length());
    }
    const uint32_t other = static_cast<uint32_t>(anchor);
    const uint32_t start = other < caret ? other : caret;
    const uint32_t end = other < caret ? caret : other;
    if (end > start)
        document->ReplaceRange(start, end - start, nullptr);
    anchor = -1;
    caret = start;
    pendingActive = 0;
    Relayout();
    NotifyTextChanged();
    NotifyOwner();
    return end - start;
}

void RichTextEditor::InsertTab()
{
    for (int i = 0; i < 5; ++i)
        ReplaceSelection(L" ");
}

void RichTextEditor::InsertStyledTextAtSelection(const StyledText& source)
{
    if (anchor == -1)
        anchor = static_cast<int32_t>(caret);
    ClampPositions();
    if (anchor < 0)
        anchor = 0;
    const uint32_t other = static_cast<uint32_t>(anchor);
    const uint32_t start = other < caret ? other : caret;
    const uint32_t end = other < caret ? caret : other;
    document->InsertStyledText(start, end - start, source);
    anchor = -1;
    caret = start + source.Length();
    ClampPositions();
    pendingActive = 0;
    Relayout();
    NotifyTextChanged();
    NotifyOwner();
}

void RichTextEditor::Relayout()
{
    document->Layout(bounds.right - bounds.left, bounds.bottom - bounds.top);
}

LRectF RichTextEditor::GetBounds()
{
    Relayout();
    const float content = bounds.top + document->ContentHeight();
    return LRectF{bounds.left, bounds.top, bounds.right, bounds.bottom > content ? bounds.bottom : content};
}

void RichTextEditor::BeginPendingFormat()
{
    if (!pendingActive) {
        pendingActive = 1;
        Relayout();
        document->GetCharFormatAt(caret, pending);
    }
    pendingTouched = 1;
}

void RichTextEditor::SetPendingFontName(const wchar_t* face)
{
    BeginPendingFormat();
    std::wcsncpy(pending.face, face ? face : L"", 259);
    pending.face[259] = 0;
}

void RichTextEditor::SetPendingSize(float points)
{
    BeginPendingFormat();
    pending.size = static_cast<int32_t>(points * 2.0f);
}

void RichTextEditor::SetPendingColor(LColor colour)
{
    BeginPendingFormat();
    pending.colour = colour;
}

void RichTextEditor::SetPendingBold(uint8_t on)
{
    BeginPendingFormat();
    pending.bold = on ? 1 : 0;
}

void RichTextEditor::SetPendingItalic(uint8_t on)
{
    BeginPendingFormat();
    pending.italic = on ? 1 : 0;
}

void RichTextEditor::SetPendingUnderline(uint8_t on)
{
    BeginPendingFormat();
    pending.underline = on ? 1 : 0;
}

void RichTextEditor::GetCharFormat(TextCharFormat& out)
{
    if (anchor == -1)
        anchor = static_cast<int32_t>(caret);
    ClampPositions();
    uint32_t start = 0;
    uint32_t end = 0;
    GetSelection(start, end);
    Relayout();
    if (start == end && start > 0) {
        if (pendingActive) {
            out = pending;
            return;
        }
        document->GetCharFormatAt(PrevCharPos(start), out);
        return;
    }
    document->GetCharFormatAt(start, out);
}
