#include "ui/widgets/EditBuffer.h"

#include "ui/widgets/EditWordBreaks.h"

#include <windows.h>

#include <cstring>

namespace {

uint32_t PasteUnitsBeforeNul(const wchar_t* units, uint32_t count)
{
    uint32_t n = 0;
    while (n < count && units[n] != 0)
        ++n;
    return n;
}

} // namespace

void EditBuffer::MoveCaret(uint32_t p, bool extend)
{
    const uint32_t target = p < Length() ? p : Length();
    if (extend) {
        if (!HasSelection())
            selectionStart = caret;
        selectionEnd = target;
    } else {
        selectionStart = selectionEnd = target;
    }
    caret = target;
}

void EditBuffer::SelectAll()
{
    MoveCaret(0, false);
    MoveCaret(Length(), true);
}

void EditBuffer::SelectWordAtCaret()
{
    uint32_t start = 0;
    uint32_t end = 0;
    WordBoundsAt(text.Text(), Length(), caret, start, end);
    MoveCaret(start, false);
    MoveCaret(end, true);
}

bool EditBuffer::SetContent(const wchar_t* newText, bool onlyWhenDifferent)
{
    const wchar_t* source = newText ? newText : L"";
    if (onlyWhenDifferent && text.EqualsText(source))
        return false;
    if (!text.Assign(source))
        return false;
    const uint32_t length = Length();
    if (caret > length)
        caret = length;
    if (selectionStart > length)
        selectionStart = length;
    if (selectionEnd > length)
        selectionEnd = length;
    return true;
}

void EditBuffer::RemoveRange(uint32_t start, uint32_t end)
{
    if (start >= end || end > Length())
        return;
    wchar_t* units = text.characters;
    std::memmove(units + start, units + end, (Length() - end + 1) * sizeof(wchar_t));
    text.length -= end - start;
}

bool EditBuffer::InsertAtCaret(const wchar_t* units, uint32_t count)
{
    if (count == 0)
        return true;
    const uint32_t length = Length();
    if (!text.Reserve(length + count + 1))
        return false;
    wchar_t* block = text.characters;
    std::memmove(block + caret + count, block + caret, (length - caret) * sizeof(wchar_t));
    std::memcpy(block + caret, units, count * sizeof(wchar_t));
    text.length = length + count;
    block[text.length] = 0;
    MoveCaret(caret + count, false);
    return true;
}

void EditBuffer::DeleteSelection()
{
    const uint32_t start = SelectionMin();
    RemoveRange(start, SelectionMax());
    MoveCaret(start, false);
}

EditEffect EditBuffer::MoveEffect(uint32_t p, bool extend)
{
    MoveCaret(p, extend);
    EditEffect effect;
    effect.handled = true;
    effect.caretMoved = true;
    return effect;
}

EditEffect EditBuffer::DeleteKey(bool word, bool backspace)
{
    EditEffect effect;
    effect.handled = true;
    if (readOnly)
        return effect;
    if (HasSelection()) {
        // Removing a selection with these keys repaints but does not notify.
        DeleteSelection();
        effect.caretMoved = effect.textChanged = true;
        return effect;
    }
    uint32_t start = caret;
    uint32_t end = caret;
    bool notify = true;
    if (backspace) {
        // Ctrl+Backspace: from the last space before the caret (inclusive), or everything before it.
        start = 0;
        notify = false;
        for (uint32_t i = caret; i > 0; --i)
            if (text.characters[i - 1] == L' ') {
                start = i - 1;
                notify = true;
                break;
            }
    } else if (word) {
        end = NextWordStart(text.Text(), Length(), caret);
    } else if (caret < Length()) {
        end = caret + 1;
    }
    if (start == end)
        return effect;
    RemoveRange(start, end);
    MoveCaret(start, false);
    effect.caretMoved = effect.textChanged = true;
    effect.notify = notify;
    return effect;
}

EditEffect EditBuffer::OnKey(uint32_t key)
{
    const uint32_t length = Length();
    const bool shift = (key & kWidgetKeyShift) != 0;
    EditEffect none;
    none.handled = true;
    switch (key) {
    case VK_HOME:
        return MoveEffect(0, false);
    case VK_END:
        return MoveEffect(length, false);
    case VK_LEFT:
        if (HasSelection())
            return MoveEffect(SelectionMin(), false);
        return caret > 0 ? MoveEffect(caret - 1, false) : none;
    case VK_RIGHT:
        return MoveEffect(caret + 1, false);
    case VK_HOME | kWidgetKeyShift:
        return caret > 0 ? MoveEffect(0, true) : none;
    case VK_END | kWidgetKeyShift:
        return caret < length ? MoveEffect(length, true) : none;
    case VK_LEFT | kWidgetKeyShift:
        return caret > 0 ? MoveEffect(caret - 1, true) : none;
    case VK_RIGHT | kWidgetKeyShift:
        return caret < length ? MoveEffect(caret + 1, true) : none;
    case VK_LEFT | kWidgetKeyCtrl:
    case VK_LEFT | kWidgetKeyCtrl | kWidgetKeyShift:
        return MoveEffect(PreviousWordStart(text.Text(), length, caret), shift);
    case VK_RIGHT | kWidgetKeyCtrl:
    case VK_RIGHT | kWidgetKeyCtrl | kWidgetKeyShift:
        return MoveEffect(NextWordStart(text.Text(), length, caret), shift);
    case VK_DELETE:
        return DeleteKey(false, false);
    case VK_DELETE | kWidgetKeyCtrl:
        return DeleteKey(true, false);
    case VK_BACK | kWidgetKeyCtrl:
        return DeleteKey(false, true);
    case 'A' | kWidgetKeyCtrl:
        SelectAll();
        none.caretMoved = true;
        return none;
    case 'C' | kWidgetKeyCtrl:
        none.copy = true;
        return none;
    case 'V' | kWidgetKeyCtrl:
        none.paste = !readOnly;
        return none;
    default:
        return EditEffect{};
    }
}

EditEffect EditBuffer::OnChar(wchar_t unit)
{
    EditEffect effect;
    if (unit == L'\t' || unit == L'\r')
        return effect;
    effect.handled = true;
    // Control units, and the DEL that Ctrl+Backspace produces as a character, are consumed.
    if ((unit < 32 && unit != L'\b') || unit == 0x7F || readOnly)
        return effect;
    if (unit == L'\b') {
        if (HasSelection()) {
            DeleteSelection();
        } else if (caret > 0) {
            RemoveRange(caret - 1, caret);
            MoveCaret(caret - 1, false);
        } else {
            return effect;
        }
    } else {
        // Room first, so that a failed allocation leaves the content and selection as they were.
        if (!text.Reserve(Length() + 2))
            return effect;
        if (HasSelection())
            DeleteSelection();
        InsertAtCaret(&unit, 1);
    }
    effect.caretMoved = effect.textChanged = effect.notify = true;
    return effect;
}

EditEffect EditBuffer::Paste(const wchar_t* units, uint32_t count)
{
    EditEffect effect;
    effect.handled = true;
    const uint32_t available = units ? PasteUnitsBeforeNul(units, count) : 0;
    if (readOnly || available == 0)
        return effect;
    const uint32_t kept = Length() - (SelectionMax() - SelectionMin());
    const uint32_t room = kept < kEditPasteLimit ? kEditPasteLimit - kept : 0;
    uint32_t take = available < room ? available : room;
    // Never split a surrogate pair at the cut.
    if (take > 0 && take < available && units[take - 1] >= 0xD800 && units[take - 1] <= 0xDBFF)
        --take;
    if (!text.Reserve(kept + take + 1))
        return effect;
    const bool hadSelection = HasSelection();
    if (hadSelection)
        DeleteSelection();
    InsertAtCaret(units, take);
    if (!hadSelection && take == 0)
        return effect;
    effect.caretMoved = effect.textChanged = effect.notify = true;
    return effect;
}
