// PlainTextEditor: the single-format text box behind the plain text element. One font, size, style and
// colour, wrapped at word boundaries inside a box, aligned horizontally and vertically, with a caret and a
// selection. The element uses it to break its text into lines; the text edit tool edits with it on the
// canvas (typing, deleting, caret moves, mouse selection, drawing text, selection and caret).
//
// It measures with GDI+ through whatever graphics context the caller passes (the context's current font);
// PlainTextMeasureBox pairs an editor with a 1 x 1 pixel image for callers without a screen context. Moves
// between lines are pending until the next draw, when the line breaks are known. Every change ends with
// NotifyChanged, which tells the listener.
#pragma once

#include "foundation/geometry/LGeometry.h"
#include "foundation/memory/LArray.h"
#include "foundation/memory/LList.h"
#include "foundation/text/LString.h"
#include "graphics/LColor.h"

#include <windows.h>

#include <cstdint>

class LGraphics;
class LImage;
class LImageGraphics;

// Told of every change of a PlainTextEditor.
class PlainTextListener {
public:
    virtual void OnPlainTextChanged() = 0;

protected:
    ~PlainTextListener() = default;
};

// One line of SplitLines: a heap node with the line's characters.
struct PlainTextLine : LListNode {
    uint8_t flag;
    LString text;
};

// Frees the nodes SplitLines appended.
void FreePlainTextLines(LList& lines);

// Width of the text measured with the context's current font in a 32767 x 32767 box.
float MeasureStringWidth(LGraphics& graphics, const wchar_t* text);

class PlainTextEditor {
public:
    uint8_t placeCaretAtPoint = 0;
    uint8_t moveLineUp = 0;
    uint8_t moveLineDown = 0;
    uint8_t moveLineStart = 0;
    uint8_t moveLineEnd = 0;
    uint8_t selectByPoints = 0;
    uint8_t hideText = 0;
    wchar_t faceName[260] = {};
    float fontSize = 20.0f;
    uint8_t bold = 0;
    uint8_t italic = 0;
    uint8_t underline = 0;
    int32_t horizontalAlign = 0; // 0 left, 1 centre, 2 right
    int32_t verticalAlign = 0;   // 0 top, 1 middle, 2 bottom
    uint8_t transparent = 0;
    uint32_t backgroundColour = 0xFFFFFF;
    uint32_t textColour = 0x000000;
    uint32_t caretColour = 0x000000;
    LColor selectionColour{0xC0C0C0, 255};
    uint8_t textAlpha = 255;
    uint32_t caret = 0;
    HWND blinkWindow = nullptr;
    uint8_t caretShown = 1;
    uint8_t caretEnabled = 1;
    int32_t selectionPoints[4] = {0, 0, 0, 0}; // x1, y1, x2, y2 in box units
    int32_t selectionStart = -1;
    int32_t selectionEnd = -1;
    LRectF box{0.0f, 0.0f, 0.0f, 0.0f};
    float zoom = 2.0f;
    uint8_t hidden = 0;
    uint8_t typographic = 1;
    float lineSpacing = 1.0f;
    LString text;
    PlainTextListener* listener = nullptr;
    int32_t fontUnit = 0;

    PlainTextEditor();
    ~PlainTextEditor();
    PlainTextEditor(const PlainTextEditor&) = delete;
    PlainTextEditor& operator=(const PlainTextEditor&) = delete;

    void SetText(const wchar_t* newText);
    void SetFontSize(uint32_t size);
    void ResetZoom();
    void MoveCaretLeft(bool extend);
    void MoveCaretRight(bool extend);
    void MoveCaretUp(bool extend);
    void MoveCaretDown(bool extend);
    void MoveCaretToLineStart(bool extend);
    void MoveCaretToLineEnd(bool extend);
    void InsertChar(wchar_t ch);
    void DeleteChar(bool backward);
    void NotifyChanged();

    // Line start positions: length + 1 entries, entry 0 is 0, the entries after the last line -1.
    void BreakLines(LGraphics& graphics, LArray<int32_t>& breaks);
    // Appends one PlainTextLine per line; the last line takes the rest of the text.
    void SplitLines(LList& lines, LGraphics& graphics);
    bool IsTooWide(LGraphics& graphics, const wchar_t* piece);
    int GetHalfDotWidth(LGraphics& graphics);
    void GetCaretPoint(LGraphics& graphics, uint32_t position, int32_t& x, int32_t& y);
    uint32_t PositionFromPoint(LGraphics& graphics, int32_t x, int32_t y);
    void ApplyPendingMoves(LGraphics& graphics);
    void DrawSelection(LGraphics& graphics);
    void Draw(LGraphics& graphics);

    // The context's font from the editor's face, size, unit and style.
    void SelectFont(LGraphics& graphics) const;

private:
    bool HasSelection() const { return selectionStart >= 0 && selectionEnd > selectionStart; }
    void PrepareSelection(bool extend);
    float Width(LGraphics& graphics, uint32_t start, uint32_t end, bool trimTrailing);
    float HeightOf(LGraphics& graphics, const wchar_t* piece);
    uint32_t LineOf(const LArray<int32_t>& breaks, uint32_t position, uint32_t& lineEnd) const;
};

// A PlainTextEditor with a 1 x 1 pixel image and its graphics, for measuring without a screen.
class PlainTextMeasureBox {
public:
    PlainTextEditor editor;
    LImage* image = nullptr;
    LImageGraphics* graphics = nullptr;

    PlainTextMeasureBox();
    ~PlainTextMeasureBox();
    PlainTextMeasureBox(const PlainTextMeasureBox&) = delete;
    PlainTextMeasureBox& operator=(const PlainTextMeasureBox&) = delete;
};
