// CurvedTextEditTool: pointer, key, character and input-method input, the point menu and commands.
// A press on a baseline anchor drags it; a press near the text places the caret and a drag selects;
// the box's corners scale the whole curve, its body moves it and the rotation handle turns it.
#include "text/elements/CurvedTextEditTool.h"

#include "document/paths/EditablePath.h"
#include "ui/window/LWindow.h"

#include <algorithm>
#include <cmath>
#include <windows.h>

namespace {

// A curve made so large that this share of its mean side exceeds the font size takes a new size.
constexpr float kGrowShare = 0.05f;
constexpr float kGrownSizeShare = 0.125f;

} // namespace

void CurvedTextEditTool::MoveCaret(int32_t position, bool extend)
{
    if (extend) {
        if (anchor == -1)
            anchor = caret;
    } else {
        anchor = -1;
    }
    caret = position;
    if (anchor == caret)
        anchor = -1;
    LoadFormatAtCaret();
}

bool CurvedTextEditTool::OnMouseDown(float x, float y, bool& needsRedraw, bool& changedOut)
{
    needsRedraw = false;
    changedOut = false;
    // An anchor (first) or a shown control handle under the pointer: the path widget edits the baseline.
    const LPointF p{PixelCentreOf(x), PixelCentreOf(y)};
    int32_t side = -1;
    PathPoint* anchorHit = HitTestPoint(p.x, p.y);
    PathPoint* handleHit = anchorHit ? nullptr : HitTestControlHandle(p.x, p.y, side);
    if (anchorHit || handleHit) {
        handlePoint = handleHit;
        handleSide = handleHit ? side : -1;
        BezierTool::OnMouseDown(x, y, needsRedraw, changedOut);
        editingPoints = 1;
        boundsAtStart = GetBounds();
        StopCaret();
        needsRedraw = true;
        return true;
    }
    selectedPoint = nullptr;
    handlePoint = nullptr;
    handleSide = -1;
    const LRectF b = GetBounds();
    if (x >= b.left && x <= b.right && y >= b.top && y <= b.bottom) {
        const int32_t position = CaretFromPoint(x, y);
        if (position >= 0) {
            caret = position;
            anchor = -1;
            allSelected = 0;
            selectingText = 1;
            LoadFormatAtCaret();
            needsRedraw = true;
            return true;
        }
    }
    hitHandle = HitTestTransformHandle(x, y);
    dragStart = LPointF{x, y};
    if (hitHandle >= HandleTopLeft && hitHandle <= HandleBottomLeft) {
        scaling = 1;
        dragging = 1;
        minBoxSize = WidestCharacter();
        keepAspect = IsToolShiftDown() ? 1 : 0;
        boundsAtStart = GetBounds();
        return true;
    }
    if (hitHandle == HandleMove) {
        moving = 1;
        dragging = 1;
        boundsAtStart = GetBounds();
        return true;
    }
    if (hitHandle == HandleRotate && allowRotateHandle) {
        rotating = 1;
        return Tool::OnMouseDown(x, y, needsRedraw, changedOut);
    }
    return false;
}

bool CurvedTextEditTool::OnMouseMove(float x, float y, bool& needsRedraw, bool& changedOut,
                                     const void* horizontalGuides, const void* verticalGuides,
                                     const SelectionBox* boxes)
{
    needsRedraw = false;
    changedOut = false;
    if (editingPoints) {
        BezierTool::OnPointerMove(x, y, needsRedraw, changedOut);
        if (needsRedraw)
            TakeBaselineFromBase();
        return true;
    }
    if (moving) {
        OffsetBaseline(x - dragStart.x, y - dragStart.y);
        dragStart = LPointF{x, y};
        Relayout();
        needsRedraw = true;
        return true;
    }
    if (selectingText) {
        const int32_t position = CaretFromPoint(x, y);
        anchor = position == caret ? -1 : position;
        needsRedraw = true;
        return true;
    }
    if (scaling) {
        const LRectF from = GetBounds();
        // The corner opposite the dragged one stays; the dragged one stops minBoxSize short of it.
        const bool leftSide = hitHandle == HandleTopLeft || hitHandle == HandleBottomLeft;
        const bool topSide = hitHandle == HandleTopLeft || hitHandle == HandleTopRight;
        const float fixedX = leftSide ? from.right : from.left;
        const float fixedY = topSide ? from.bottom : from.top;
        float w = std::max(std::fabs(x - fixedX), minBoxSize);
        float h = std::max(std::fabs(y - fixedY), minBoxSize);
        if (keepAspect && from.Height() > 0.0f) {
            const float aspect = from.Width() / from.Height();
            if (w / aspect > h)
                h = w / aspect;
            else
                w = h * aspect;
        }
        const LRectF to{leftSide ? fixedX - w : fixedX, topSide ? fixedY - h : fixedY, leftSide ? fixedX : fixedX + w,
                        topSide ? fixedY : fixedY + h};
        if (from.Width() > 0.0f && from.Height() > 0.0f)
            ScaleBaseline(from, to);
        Relayout();
        needsRedraw = true;
        return true;
    }
    if (rotating)
        return Tool::OnMouseMove(x, y, needsRedraw, changedOut, horizontalGuides, verticalGuides, boxes);
    // Hover: the widget marks the anchor or handle under the pointer; the caret blinks while the
    // pointer is over the text.
    bool hoverRedraw = false;
    bool hoverChanged = false;
    BezierTool::OnPointerMove(x, y, hoverRedraw, hoverChanged);
    needsRedraw = hoverRedraw;
    const LRectF b = GetBounds();
    const bool inside = x >= b.left && x <= b.right && y >= b.top && y <= b.bottom;
    if (inside && outsideText && m_caretBlink.Window())
        StartCaretBlink(m_caretBlink.Window());
    UpdateTransformCursor(x, y);
    return inside;
}

bool CurvedTextEditTool::OnMouseUp(float x, float y, bool& needsRedraw, bool& changedOut)
{
    needsRedraw = true;
    changedOut = false;
    if (editingPoints) {
        editingPoints = 0;
        BezierTool::OnMouseUp(x, y, needsRedraw, changedOut);
        TakeBaselineFromBase();
        needsRedraw = true;
        return true;
    }
    if (scaling) {
        scaling = 0;
        dragging = 0;
        const LRectF b = GetBounds();
        const float mean = (b.Width() + b.Height()) * 0.5f;
        if (kGrowShare * mean > font.fontSize) {
            font.fontSize = kGrownSizeShare * mean;
            for (TextRun* run = runs; run; run = run->next)
                run->fontSize = font.fontSize;
            Relayout();
        }
        changedOut = true;
        return true;
    }
    if (rotating) {
        rotating = 0;
        Tool::OnMouseUp(x, y, needsRedraw, changedOut);
        needsRedraw = true;
        return true;
    }
    if (moving) {
        moving = 0;
        dragging = 0;
        changedOut = x != dragStart.x || y != dragStart.y || GetBounds().left != boundsAtStart.left ||
                     GetBounds().top != boundsAtStart.top;
        return true;
    }
    if (selectingText) {
        selectingText = 0;
        const int32_t position = CaretFromPoint(x, y);
        if (position >= 0) {
            const int32_t before = caret;
            caret = position;
            anchor = before == position ? -1 : before;
        }
        LoadFormatAtCaret();
        if (m_caretBlink.Window())
            StartCaretBlink(m_caretBlink.Window());
        return true;
    }
    return false;
}

void CurvedTextEditTool::OnRightButtonDown(float x, float y, void** menu)
{
    if (!menu)
        return;
    // Away from the anchors the menu given stays as it is.
    hoveredPoint = HitTestPoint(PixelCentreOf(x), PixelCentreOf(y));
    if (!hoveredPoint)
        return;
    BezierTool::OnRightButtonDown(x, y, menu);
    if (*menu)
        AppendMenuW(static_cast<HMENU>(*menu), MF_STRING, kCurvedTextDeleteElement, L"Delete Element");
}

bool CurvedTextEditTool::OnDoubleClick(float x, float y, bool& needsRedraw, bool& changedOut)
{
    const uint32_t before = path.GetPointCount();
    const bool handled = BezierTool::OnDoubleClick(x, y, needsRedraw, changedOut);
    if (path.GetPointCount() != before)
        TakeBaselineFromBase();
    return handled;
}

bool CurvedTextEditTool::OnCommand(int commandId, bool& needsRedraw, bool& changedOut)
{
    needsRedraw = false;
    changedOut = false;
    switch (commandId) {
    case kCurvedTextDeletePoint:
        // A curve keeps at least two points.
        if (path.GetPointCount() <= 2 || !hoveredPoint)
            return false;
        [[fallthrough]];
    case kBezierCommandUndo:
    case kBezierCommandRedo: {
        const uint32_t stepsBefore = undoList.GetCount() - undoList.undoneCount;
        BezierTool::OnCommand(commandId, needsRedraw, changedOut);
        const bool edited = needsRedraw || undoList.GetCount() - undoList.undoneCount != stepsBefore;
        if (edited) {
            TakeBaselineFromBase();
            needsRedraw = true;
            changedOut = true;
        }
        return true;
    }
    case kCurvedTextDeleteElement: {
        HWND window = ownerWindow ? ownerWindow->Handle() : m_caretBlink.Window();
        if (HWND root = window ? GetAncestor(window, GA_ROOT) : nullptr)
            PostMessageW(root, WM_COMMAND, kDeleteElementCommand, 0);
        return true;
    }
    default:
        return false;
    }
}

bool CurvedTextEditTool::OnKeyDown(int virtualKey, bool& needsRedraw, bool& changedOut)
{
    needsRedraw = false;
    changedOut = false;
    const int key = virtualKey & 0xFFFF;
    const bool shift = (virtualKey & 0x40000) != 0 || IsToolShiftDown();
    const bool ctrl = (virtualKey & 0x20000) != 0 || IsToolCtrlOrAltDown();
    // With an anchor chosen the arrow keys move the whole curve by one unit.
    if (selectedPoint && (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN)) {
        const float dx = key == VK_LEFT ? -1.0f : (key == VK_RIGHT ? 1.0f : 0.0f);
        const float dy = key == VK_UP ? -1.0f : (key == VK_DOWN ? 1.0f : 0.0f);
        OffsetBaseline(dx, dy);
        Relayout();
        needsRedraw = changedOut = true;
        return true;
    }
    shiftLatched = shift ? 1 : 0;
    const int32_t count = static_cast<int32_t>(GlyphCount());
    switch (key) {
    case VK_RIGHT:
    case VK_END:
        if (shiftLatched) {
            if (caret < count)
                MoveCaret(key == VK_END ? count : caret + 1, true);
        } else {
            if (HasSelection())
                anchor = -1; // collapses where the caret is
            else if (caret < count)
                MoveCaret(key == VK_END ? count : caret + 1, false);
            allSelected = 0;
        }
        break;
    case VK_LEFT:
    case VK_HOME:
        if (shiftLatched) {
            if (caret > 0)
                MoveCaret(key == VK_HOME ? 0 : caret - 1, true);
        } else if (allSelected) {
            allSelected = 0;
            MoveCaret(0, false);
        } else if (HasSelection()) {
            anchor = -1;
        } else if (caret > 0) {
            MoveCaret(key == VK_HOME ? 0 : caret - 1, false);
        }
        break;
    case VK_UP:
    case VK_DOWN:
    case VK_RETURN:
        break;
    case VK_SHIFT:
        shiftLatched = 0;
        break;
    case VK_DELETE:
        DeleteChar(false);
        changedOut = true;
        break;
    case 'A':
        if (!ctrl)
            return false;
        caret = count;
        if (caret != 0) {
            LoadFormatAtCaret();
            anchor = 0;
            allSelected = 1;
        }
        break;
    case 'C':
        if (!ctrl)
            return false;
        CopySelectionText(ownerWindow ? ownerWindow->Handle() : nullptr);
        break;
    default:
        return false;
    }
    needsRedraw = true;
    return true;
}

bool CurvedTextEditTool::OnChar(int character)
{
    // Keys typed while an anchor is chosen belong to the path, not the text.
    if (selectedPoint)
        return false;
    if (character == VK_BACK) {
        DeleteChar(true);
        textReplaceable = 0;
        return true;
    }
    if (character < 32)
        return false;
    if (textReplaceable) {
        // A sample text: the first character typed replaces all of it.
        FreeTextRunList(runs);
        runs = nullptr;
        caret = 0;
        anchor = -1;
        textReplaceable = 0;
    }
    const wchar_t text[2] = {static_cast<wchar_t>(character), 0};
    InsertText(text);
    return true;
}

void CurvedTextEditTool::OnImeEvent(const ImeEventRecord& event)
{
    switch (event.kind) {
    case kImeEventStart:
        compositionStart = compositionEnd = -1;
        composing = 0;
        if (HasSelection())
            DeleteSelection();
        break;
    case kImeEventUpdate: {
        if (compositionStart < 0)
            compositionStart = compositionEnd = caret;
        // The previous composition text is replaced by the new one.
        anchor = compositionStart;
        caret = compositionEnd;
        if (HasSelection())
            DeleteSelection();
        else
            anchor = -1;
        caret = compositionStart;
        const wchar_t* text = event.text ? event.text : L"";
        InsertText(text);
        const int32_t length = static_cast<int32_t>(wcslen(text));
        compositionEnd = compositionStart + length;
        caret = compositionStart + std::clamp(event.cursor, 0, length);
        if (event.selectionStart != event.selectionEnd) {
            anchor = compositionStart + std::clamp(event.selectionStart, 0, length);
            caret = compositionStart + std::clamp(event.selectionEnd, 0, length);
        } else {
            anchor = -1;
        }
        composing = event.result ? 0 : 1;
        if (event.result) {
            caret = compositionEnd;
            anchor = -1;
            compositionStart = compositionEnd = -1;
        }
        ClampSelection();
        break;
    }
    case kImeEventEnd:
        if (compositionEnd >= 0) {
            caret = compositionEnd;
            anchor = -1;
        }
        compositionStart = compositionEnd = -1;
        composing = 0;
        ClampSelection();
        break;
    case kImeEventClauses:
        if (clauses.SetCount(event.clauses ? event.clauseCount : 0))
            for (uint32_t i = 0; i < clauses.count; ++i)
                clauses[i] = event.clauses[i];
        break;
    default:
        break;
    }
}
