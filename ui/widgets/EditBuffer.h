// EditBuffer: the content, caret and selection of the single-line edit widget and its editing by keys,
// characters and the clipboard. It knows nothing of drawing: the widget compares the state before and
// after each call and scrolls, repaints and notifies as the returned effect says.
#pragma once

#include "ui/widgets/WidgetMessages.h"

#include "foundation/text/LString.h"

#include <cstdint>

// The most characters a paste may bring the content to: what a read of the field's text returns.
constexpr uint32_t kEditPasteLimit = 259;

// What one key, character or paste did.
struct EditEffect {
    bool handled = false;     // the event was consumed (0 leaves it to the host window)
    bool caretMoved = false;  // a caret move ran: the view scrolls, shows the caret and restarts the blink
    bool textChanged = false; // the content changed: its old and new extents are repainted
    bool notify = false;      // the parent is told of the change
    bool copy = false;        // the widget puts the selection on the clipboard
    bool paste = false;       // the widget pastes the clipboard's text (Paste below)
};

class EditBuffer {
public:
    LString text;
    uint32_t caret = 0;
    // Equal when nothing is selected; start is where the selection began, end follows the caret.
    uint32_t selectionStart = 0;
    uint32_t selectionEnd = 0;
    bool readOnly = false;

    uint32_t Length() const { return text.length; }
    bool HasSelection() const { return selectionStart != selectionEnd; }
    uint32_t SelectionMin() const { return selectionStart < selectionEnd ? selectionStart : selectionEnd; }
    uint32_t SelectionMax() const { return selectionStart < selectionEnd ? selectionEnd : selectionStart; }

    // Moves the caret to p (at most the length). Extending, the selection starts at the old caret when
    // nothing was selected and its end follows the caret; otherwise the selection is cleared.
    void MoveCaret(uint32_t p, bool extend);
    void SelectAll();
    // The word around the caret, from just after the space before it to the space after it.
    void SelectWordAtCaret();
    // Replaces the content (a null text reads as empty); the caret moves back when it lies beyond the
    // new length and a selection is cut to it. False (nothing changed) when the text is equal and
    // onlyWhenDifferent is set, or when the memory for it cannot be had.
    bool SetContent(const wchar_t* newText, bool onlyWhenDifferent);

    // A key value (virtual-key code with the modifier bits kWidgetKey*) of a key press or key down.
    EditEffect OnKey(uint32_t key);
    // A UTF-16 unit of a character event. Tab and Enter are left to the host window.
    EditEffect OnChar(wchar_t unit);
    // Pastes units of text (ending at the first NUL) in place of the selection, cut so that the content
    // holds at most kEditPasteLimit characters. Nothing happens for a read-only field or an empty text.
    EditEffect Paste(const wchar_t* units, uint32_t count);

private:
    // The selection is removed and the caret goes to its smaller end.
    void DeleteSelection();
    void RemoveRange(uint32_t start, uint32_t end);
    // Inserts at the caret and moves the caret after the units; false when memory cannot be had.
    bool InsertAtCaret(const wchar_t* units, uint32_t count);
    EditEffect MoveEffect(uint32_t p, bool extend);
    EditEffect DeleteKey(bool word, bool backspace);
};
