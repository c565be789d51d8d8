// TextEditTool: pointer, key, character and input-method input. In editing mode keys and characters
// edit the text; in box mode they go to the box (arrow keys move it). While the placeholder is shown
// the caret keys, Delete and Ctrl+A do nothing, so the placeholder cannot be edited piecemeal.
#include "text/elements/TextEditTool.h"

#include "text/richtext/RichTextDocument.h"
#include "text/richtext/RichTextEditor.h"

#include <windows.h>

namespace {

bool IsCaretKey(int key)
{
    return key == VK_END || key == VK_HOME || key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN;
}

} // namespace

int32_t TextEditTool::HitTestText(float x, float y) const
{
    const int32_t hit = HitTestTransformHandle(x, y);
    if (hit != HandleNone)
        return hit;
    // The rich kind answers its text area itself; for the others it is the box inside the frame band.
    const LPointF p = ToUnrotatedFrame(x, y);
    const LRectF b = GetBounds();
    if (moveBand && p.x >= b.left && p.x <= b.right && p.y >= b.top && p.y <= b.bottom)
        return HandleTextArea;
    return hit;
}

LPointF TextEditTool::ToTextPoint(float x, float y) const
{
    const LPointF p = ToUnrotatedFrame(x, y);
    return LPointF{p.x / scaleX, p.y / scaleY};
}

bool TextEditTool::OnMouseDown(float x, float y, bool& needsRedraw, bool& changedOut)
{
    needsRedraw = false;
    changedOut = false;
    if (HitTestText(x, y) == HandleTextArea) {
        if (!boxMode && !placeholderShown) {
            pressedInText = 1;
            if (editor)
                editor->OnMouseDown(ToTextPoint(x, y));
        }
        return true;
    }
    if (resizeStretchesText)
        UpdateUnscaledBounds();
    return Tool::OnMouseDown(x, y, needsRedraw, changedOut);
}

bool TextEditTool::OnMouseUp(float x, float y, bool& needsRedraw, bool& changedOut)
{
    needsRedraw = false;
    changedOut = false;
    bool taken = false;
    const bool wasDragging = dragging != 0;
    if (pressedInText) {
        pressedInText = 0;
        if (editor)
            editor->mouseSelecting = 0;
        taken = true;
    }
    const int32_t hit = HitTestText(x, y);
    if (hit == HandleMove) {
        EndEditing();
        taken = true;
    } else if (hit == HandleTextArea) {
        if (editor) {
            if (placeholderShown) {
                editor->caret = 0;
                editor->anchor = 0;
            }
            editor->caretEnabled = 1;
            editor->mouseSelecting = 0;
        } else {
            plainEditor.caretEnabled = 1;
        }
        boxMode = 0;
        taken = true;
    }
    if (wasDragging && resizeStretchesText)
        RescaleFromBounds();
    bool baseRedraw = false;
    bool baseChanged = false;
    if (wasDragging && Tool::OnMouseUp(x, y, baseRedraw, baseChanged))
        taken = true;
    changedOut = baseChanged;
    needsRedraw = baseRedraw || wasDragging || resizeStretchesText || SelectionFormatChanged() || taken;
    return taken;
}

bool TextEditTool::OnMouseMove(float x, float y, bool& needsRedraw, bool& changedOut, const void* horizontalGuides,
                               const void* verticalGuides, const SelectionBox* boxes)
{
    needsRedraw = false;
    changedOut = false;
    if (dragging) {
        const bool taken = Tool::OnMouseMove(x, y, needsRedraw, changedOut, horizontalGuides, verticalGuides, boxes);
        if (resizeStretchesText && IsResizeHandle(handle))
            RescaleFromBounds();
        else
            FollowBounds();
        return taken;
    }
    if (pressedInText) {
        if (editor) {
            editor->OnMouseMove(ToTextPoint(x, y));
            needsRedraw = true;
        }
        return true;
    }
    if (HitTestText(x, y) != HandleTextArea)
        return Tool::OnMouseMove(x, y, needsRedraw, changedOut, horizontalGuides, verticalGuides, boxes);
    Tool::SetDefaultCursor();
    return true;
}

void TextEditTool::SetDefaultCursor()
{
    Tool::SetDefaultCursor();
}

bool TextEditTool::OnKeyDown(int virtualKey, bool& needsRedraw, bool& changedOut)
{
    needsRedraw = false;
    changedOut = false;
    const bool ctrl = (virtualKey & kRichKeyCtrl) != 0 || IsToolCtrlOrAltDown();
    const bool shift = (virtualKey & kRichKeyShift) != 0 || IsToolShiftDown();
    const int key = virtualKey & 0xFFFF;
    if (boxMode) {
        const bool taken = Tool::OnKeyDown(key, needsRedraw, changedOut);
        FollowBounds();
        return taken;
    }
    shiftLatched = shift ? 1 : 0;
    const bool taken = editor ? RichKeyDown(key, ctrl, shift, needsRedraw, changedOut)
                              : PlainKeyDown(key, ctrl, shift, needsRedraw, changedOut);
    if (taken)
        needsRedraw = true;
    return taken;
}

bool TextEditTool::RichKeyDown(int key, bool ctrl, bool shift, bool& needsRedraw, bool& changedOut)
{
    const uint32_t modifiers = (ctrl ? kRichKeyCtrl : 0) | (shift ? kRichKeyShift : 0);
    switch (key) {
    case VK_RETURN:
        if (ignoreNextEnter) {
            ignoreNextEnter = 0;
            return false;
        }
        ClearPlaceholder();
        editor->OnKey(VK_RETURN);
        changedOut = true;
        return true;
    case VK_SHIFT:
        shiftLatched = 0;
        return true;
    case VK_SPACE:
        spaceHandled = editor->OnKey(VK_SPACE) ? 1 : 0;
        changedOut = spaceHandled != 0;
        return spaceHandled != 0;
    case VK_DELETE:
        if (placeholderShown)
            return true;
        editor->DeleteSelectionOrChar(false);
        changedOut = true;
        return true;
    default:
        break;
    }
    if (IsCaretKey(key)) {
        if (placeholderShown)
            return true;
        // Ctrl with a caret key moves by words or to the ends of the text.
        editor->OnKey(static_cast<uint32_t>(key) | modifiers);
        return true;
    }
    if (ctrl && (key == 'A' || key == 'C' || key == 'X' || key == 'V')) {
        if (placeholderShown && key != 'V')
            return true;
        if (key != 'A')
            ClearPlaceholder();
        editor->OnKey(static_cast<uint32_t>(key) | kRichKeyCtrl);
        changedOut = key == 'X' || key == 'V';
        return true;
    }
    (void)needsRedraw;
    return false;
}

bool TextEditTool::PlainKeyDown(int key, bool ctrl, bool shift, bool&, bool& changedOut)
{
    switch (key) {
    case VK_RETURN:
        plainEditor.InsertChar(L'\n');
        changedOut = true;
        return true;
    case VK_SHIFT:
        shiftLatched = 0;
        return true;
    case VK_END:
        plainEditor.MoveCaretToLineEnd(shift);
        return true;
    case VK_HOME:
        plainEditor.MoveCaretToLineStart(shift);
        return true;
    case VK_LEFT:
        plainEditor.MoveCaretLeft(shift);
        return true;
    case VK_UP:
        plainEditor.MoveCaretUp(shift);
        return true;
    case VK_RIGHT:
        plainEditor.MoveCaretRight(shift);
        return true;
    case VK_DOWN:
        plainEditor.MoveCaretDown(shift);
        return true;
    case VK_DELETE:
        plainEditor.DeleteChar(false);
        changedOut = true;
        return true;
    case 'A':
        if (!ctrl)
            return false;
        plainEditor.selectionStart = 0;
        plainEditor.selectionEnd = static_cast<int32_t>(plainEditor.text.length);
        plainEditor.NotifyChanged();
        return true;
    default:
        return false;
    }
}

bool TextEditTool::OnChar(int character)
{
    if (character == L' ' && spaceHandled) {
        spaceHandled = 0;
        return true;
    }
    if (boxMode)
        return false;
    if (character == VK_BACK) {
        if (editor) {
            if (!placeholderShown)
                editor->DeleteSelectionOrChar(true);
        } else {
            plainEditor.DeleteChar(true);
        }
        needsRefresh = 1;
        return true;
    }
    if (character < 32 && character != L'\t')
        return false;
    if (!editor) {
        plainEditor.InsertChar(static_cast<wchar_t>(character));
        return true;
    }
    if (!IsToolCtrlOrAltDown())
        ClearPlaceholder();
    const wchar_t text[2] = {static_cast<wchar_t>(character), 0};
    if (character == L'\t')
        editor->InsertTab();
    else
        editor->OnChar(text);
    return true;
}

void TextEditTool::OnImeEvent(const ImeEventRecord& event)
{
    if (!editor)
        return;
    imeSeen = 1;
    if (!IsToolCtrlOrAltDown())
        ClearPlaceholder();
    RichTextImeEvent update{event.text ? event.text : L"", event.cursor, event.selectionStart, event.selectionEnd,
                            event.result != 0};
    switch (event.kind) {
    case kImeEventStart:
        editor->StartImeComposition();
        break;
    case kImeEventUpdate:
        editor->OnImeComposition(update);
        break;
    case kImeEventEnd:
        editor->EndImeComposition(event.result ? &update : nullptr);
        ignoreNextEnter = 1;
        break;
    case kImeEventClauses:
        editor->SetImeClauses(event.clauses, event.clauseCount);
        break;
    case kImeEventTargetClause:
        editor->compositionTarget = event.targetClause;
        break;
    default:
        break;
    }
    spaceHandled = 0;
}
