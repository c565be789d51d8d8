// RichTextEditor: the interactive half of the rich-text engine, over a RichTextDocument its owner also owns.
// It adds a caret, a selection anchor, a pending character format for the next typed text, keyboard and
// mouse handling, input-method composition, clipboard copy and paste in RTF and plain text, drawing of
// selection, caret and composition underlines, and notifications to an owner window. It has no window of
// its own for input: the owner forwards keys, characters, mouse points and input-method events, and draws
// the editor (and the text, with DrawRuns) inside its own painting. A hidden "button" window owns the
// clipboard while the editor writes it; the caret blinks on the thread's blink timer.
//
// Everything runs on the owner's user-interface thread.
#pragma once

#include "foundation/geometry/LGeometry.h"
#include "foundation/memory/LArray.h"
#include "graphics/LSolidBrush.h"
#include "text/richtext/RichTextDocument.h"
#include "ui/controls/CaretBlinkTimer.h"

#include <windows.h>

#include <cstdint>

class LGraphics;
class LWindow;

// Modifier bits of the key codes OnKey takes: the virtual key plus these.
constexpr uint32_t kRichKeyCtrl = 0x20000;
constexpr uint32_t kRichKeyShift = 0x40000;

// One input-method composition update, as the owner forwards it.
struct RichTextImeEvent {
    const wchar_t* text;    // composition (or result) text
    int32_t cursor;         // cursor offset in the text
    int32_t selectionStart; // target clause offsets in the text; equal when none
    int32_t selectionEnd;
    bool result; // the text is the final result
};

class RichTextEditor : public CaretBlinkOwner {
public:
    RichTextDocument* document;
    LRectF bounds{0.0f, 0.0f, 0.0f, 0.0f}; // the text box in world units; set by the owner
    uint32_t caret = 0;
    int32_t anchor = -1;
    uint8_t caretEnabled = 1;
    float desiredX = 0.0f;
    uint8_t mouseSelecting = 0; // cleared by the owner on button release
    uint8_t composing = 0;
    int32_t compositionStart = -1;
    int32_t compositionEnd = -1;
    int32_t compositionTarget = 0;
    LArray<uint32_t> clauses; // clause boundaries, offsets from compositionStart
    int32_t lastImePoint[2] = {-0x7FFFFFFF, -0x7FFFFFFF};
    float thickUnderline = 2.0f;
    uint8_t imeUsed = 0;
    HWND blinkWindow = nullptr;
    uint8_t blinkOff = 0;
    TextCharFormat pending;
    uint8_t pendingTouched = 0;
    uint8_t pendingApplied = 0;
    uint8_t pendingActive = 0;
    LWindow* owner = nullptr;
    int32_t changeCode = -1;
    int32_t textChangedCode = -1;
    int32_t imePositionCode = -1;
    LSolidBrush caretBrush;
    LSolidBrush selectionBrush;

    explicit RichTextEditor(RichTextDocument* doc);
    ~RichTextEditor() override;
    RichTextEditor(const RichTextEditor&) = delete;
    RichTextEditor& operator=(const RichTextEditor&) = delete;

    // Lays the document out for the rectangle's size and draws its segments piece by piece at their places
    // in the rectangle, each in its font and colour (the brush takes each segment's colour).
    static void DrawRuns(LGraphics& graphics, RichTextDocument& doc, LSolidBrush& brush, const LRectF& rect);

    // Notifications: WM_APP + 200 + the owner's code; nothing without an owner or with code -1.
    void NotifyOwner();
    void NotifyTextChanged();

    // Selection.
    bool HasSelection() const;
    uint32_t GetSelection(uint32_t& start, uint32_t& end) const;
    void SelectAll();
    void SelectWordAtCaret();
    void PrepareSelection(bool extend);
    void SetCaret(uint32_t position);

    // Moves.
    void MoveLeft(bool extend);
    void MoveRight(bool extend);
    void MoveWordLeft(bool extend);
    void MoveWordRight(bool extend);
    void MoveUp(bool extend);
    void MoveDown(bool extend);
    void MoveLineStart(bool extend);
    void MoveLineEnd(bool extend);
    void MoveToStart(bool extend);
    void MoveToEnd(bool extend);
    void MoveCaretToPoint(bool extend, float x, float y);

    // Input from the owner.
    void OnMouseDown(LPointF point);
    void OnMouseMove(LPointF point);
    // True when the key (virtual key plus kRichKeyCtrl and kRichKeyShift) was handled.
    bool OnKey(uint32_t code);
    void OnChar(const wchar_t* text);

    // Editing.
    void ReplaceSelection(const wchar_t* text);
    uint32_t DeleteSelectionOrChar(bool backward);
    void InsertTab();
    void InsertStyledTextAtSelection(const StyledText& source);
    void Relayout();
    LRectF GetBounds();
    uint32_t PrevCharPos(uint32_t position) const;

    // Pending format.
    void BeginPendingFormat();
    void SetPendingFontName(const wchar_t* face);
    void SetPendingSize(float points);
    void SetPendingColor(LColor colour);
    void SetPendingBold(uint8_t on);
    void SetPendingItalic(uint8_t on);
    void SetPendingUnderline(uint8_t on);
    void GetCharFormat(TextCharFormat& out);

    // Clipboard ("Rich Text Format" and CF_UNICODETEXT).
    void CopyToClipboard();
    void PasteFromClipboard();

    // Selection, caret and composition underlines in the graphics' current transform.
    void Draw(LGraphics& graphics);

    // Input method.
    void StartImeComposition();
    void OnImeComposition(const RichTextImeEvent& event);
    void EndImeComposition(const RichTextImeEvent* event);
    void SetImeClauses(const uint32_t* boundaries, uint32_t count);
    void SetImeUnderlineWidth();
    void DrawImeUnderlines(LGraphics& graphics);

    // CaretBlinkOwner.
    HWND CaretWindow() const override;
    void ToggleCaretShown() override { blinkOff = blinkOff ? 0 : 1; }
    void NotifyCaretChange() override { NotifyOwner(); }

private:
    void UpdateDesiredX();
    void PositionOnAdjacentLine(bool up);
    void Send(int32_t code, WPARAM wparam);
    const TextSegment* CaretSegment();
    void ClampPositions();
};
