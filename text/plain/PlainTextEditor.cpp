// PlainTextEditor: state, caret moves and edits.
#include "text/plain/PlainTextEditor.h"

#include "foundation/geometry/LNumeric.h"
#include "graphics/LImageGraphics.h"
#include "imaging/LImage.h"

PlainTextEditor::PlainTextEditor()
{
    blinkWindow = CreateWindowExW(0, L"button", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
}

PlainTextEditor::~PlainTextEditor()
{
    if (blinkWindow) {
        KillTimer(blinkWindow, reinterpret_cast<UINT_PTR>(&blinkWindow));
        DestroyWindow(blinkWindow);
    }
}

void PlainTextEditor::NotifyChanged()
{
    if (listener)
        listener->OnPlainTextChanged();
}

void PlainTextEditor::SetText(const wchar_t* newText)
{
    text.Assign(newText);
    selectionStart = selectionEnd = -1;
    NotifyChanged();
}

void PlainTextEditor::SetFontSize(uint32_t size)
{
    const float value = static_cast<float>(size);
    if (FloatsEqual(value, fontSize))
        return;
    fontSize = value;
    NotifyChanged();
}

void PlainTextEditor::ResetZoom()
{
    if (zoom < 0.0001f)
        zoom = 0.0001f;
    zoom = 1.0f;
    NotifyChanged();
}

void PlainTextEditor::PrepareSelection(bool extend)
{
    if (extend) {
        if (selectionStart == -1)
            selectionStart = static_cast<int32_t>(caret);
        if (selectionEnd == -1)
            selectionEnd = static_cast<int32_t>(caret);
    } else {
        selectionStart = selectionEnd = -1;
    }
}

void PlainTextEditor::MoveCaretLeft(bool extend)
{
    caretShown = 1;
    PrepareSelection(extend);
    if (caret > text.length)
        caret = text.length;
    if (caret == 0)
        return;
    --caret;
    if (extend) {
        if (selectionStart == static_cast<int32_t>(caret))
            selectionStart = selectionEnd = -1;
        else if (selectionStart > static_cast<int32_t>(caret))
            selectionStart = static_cast<int32_t>(caret);
        else
            selectionEnd = static_cast<int32_t>(caret);
    }
    NotifyChanged();
}

void PlainTextEditor::MoveCaretRight(bool extend)
{
    caretShown = 1;
    PrepareSelection(extend);
    if (caret >= text.length)
        return;
    ++caret;
    if (extend) {
        if (selectionEnd == static_cast<int32_t>(caret))
            selectionStart = selectionEnd = -1;
        else if (selectionEnd < static_cast<int32_t>(caret))
            selectionEnd = static_cast<int32_t>(caret);
        else
            selectionStart = static_cast<int32_t>(caret);
    }
    NotifyChanged();
}

void PlainTextEditor::MoveCaretUp(bool extend)
{
    PrepareSelection(extend);
    caretShown = 1;
    moveLineUp = 1;
    NotifyChanged();
}

void PlainTextEditor::MoveCaretDown(bool extend)
{
    PrepareSelection(extend);
    caretShown = 1;
    moveLineDown = 1;
    NotifyChanged();
}

void PlainTextEditor::MoveCaretToLineStart(bool extend)
{
    PrepareSelection(extend);
    caretShown = 1;
    moveLineStart = 1;
    NotifyChanged();
}

void PlainTextEditor::MoveCaretToLineEnd(bool extend)
{
    PrepareSelection(extend);
    caretShown = 1;
    moveLineEnd = 1;
    NotifyChanged();
}

void PlainTextEditor::InsertChar(wchar_t ch)
{
    caretShown = 1;
    const wchar_t one[2] = {ch, 0};
    LString result;
    if (HasSelection()) {
        const uint32_t start = static_cast<uint32_t>(selectionStart) < text.length ? selectionStart : text.length;
        const uint32_t end = static_cast<uint32_t>(selectionEnd) < text.length ? selectionEnd : text.length;
        result.AppendUnits(text.Text(), start);
        result.Append(one);
        result.AppendUnits(text.Text() + end, text.length - end);
        caret = start + 1;
        selectionStart = selectionEnd = -1;
    } else {
        if (caret > text.length)
            caret = text.length;
        result.AppendUnits(text.Text(), caret);
        result.Append(one);
        result.AppendUnits(text.Text() + caret, text.length - caret);
        ++caret;
    }
    result.MoveTo(text);
    NotifyChanged();
}

void PlainTextEditor::DeleteChar(bool backward)
{
    caretShown = 1;
    LString result;
    if (HasSelection()) {
        const uint32_t start = static_cast<uint32_t>(selectionStart) < text.length ? selectionStart : text.length;
        const uint32_t end = static_cast<uint32_t>(selectionEnd) < text.length ? selectionEnd : text.length;
        result.AppendUnits(text.Text(), start);
        result.AppendUnits(text.Text() + end, text.length - end);
        result.MoveTo(text);
        caret = start;
        selectionStart = selectionEnd = -1;
    } else if (backward) {
        if (caret > 0) {
            if (caret > text.length)
                caret = text.length;
            result.AppendUnits(text.Text(), caret - 1);
            result.AppendUnits(text.Text() + caret, text.length - caret);
            result.MoveTo(text);
            --caret;
        }
    } else if (caret < text.length) {
        result.AppendUnits(text.Text(), caret);
        result.AppendUnits(text.Text() + caret + 1, text.length - caret - 1);
        result.MoveTo(text);
    }
    NotifyChanged();
}

PlainTextMeasureBox::PlainTextMeasureBox()
{
    image = new LImage();
    if (image)
        image->Create(1, 1, 1);
    editor.zoom = 1.0f;
    if (image)
        graphics = new LImageGraphics(*image);
}

PlainTextMeasureBox::~PlainTextMeasureBox()
{
    delete graphics;
    delete image;
}
