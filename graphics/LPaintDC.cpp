#include "graphics/LPaintDC.h"

#include "graphics/LSolidBrush.h"

#include "foundation/text/DrawTextAligned.h"
#include "foundation/memory/LMemory.h"

#include <cwchar>

LPaintDC::~LPaintDC()
{
    while (ownedObjects) {
        LOwnedGdiNode* node = ownedObjects;
        ownedObjects = node->next;
        if (node->handle)
            DeleteObject(node->handle);
        LFree(node);
    }
}

int LPaintDC::GetSize(int& width, int& height) const
{
    HWND window = dc ? WindowFromDC(dc) : nullptr;
    RECT client;
    if (window && GetClientRect(window, &client)) {
        width = client.right - client.left + 1;
        height = client.bottom - client.top + 1;
    } else {
        width = paint.rcPaint.right - paint.rcPaint.left + 1;
        height = paint.rcPaint.bottom - paint.rcPaint.top + 1;
    }
    return height;
}

bool LPaintDC::BeginPaint(HWND window)
{
    dc = ::BeginPaint(window, &paint);
    if (!dc)
        return false;
    m_paintedWindow = window;
    SetBkMode(dc, TRANSPARENT);
    return true;
}

void LPaintDC::EndPaint()
{
    if (m_paintedWindow)
        ::EndPaint(m_paintedWindow, &paint);
    m_paintedWindow = nullptr;
}

void LPaintDC::AttachDC(HDC target, const RECT& area)
{
    dc = target;
    paint.hdc = target;
    paint.rcPaint = area;
}

bool LPaintDC::AddOwnedObject(HGDIOBJ object)
{
    auto* node = static_cast<LOwnedGdiNode*>(LMalloc(sizeof(LOwnedGdiNode)));
    if (!node) {
        if (object)
            DeleteObject(object);
        return false;
    }
    node->handle = object;
    node->next = ownedObjects;
    ownedObjects = node;
    return true;
}

void LPaintDC::FillPaintRect(uint32_t colorref)
{
    HBRUSH brush = CreateSolidBrush(colorref);
    ::FillRect(dc, &paint.rcPaint, brush);
    DeleteObject(brush);
}

void LPaintDC::FillRect(uint32_t colorref, int x, int y, int width, int height)
{
    HBRUSH brush = CreateSolidBrush(colorref);
    const RECT area{x, y, x + width, y + height};
    ::FillRect(dc, &area, brush);
    DeleteObject(brush);
}

void LPaintDC::FillRectBrush(const LSolidBrush& brush, int x, int y, int width, int height)
{
    const RECT area{x, y, x + width, y + height};
    ::FillRect(dc, &area, brush.Brush());
}

void LPaintDC::FrameRect(const LSolidBrush& brush, int x, int y, int width, int height)
{
    const RECT area{x, y, x + width, y + height};
    ::FrameRect(dc, &area, brush.Brush());
}

void LPaintDC::DrawLine(int x1, int y1, int x2, int y2)
{
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

void LPaintDC::DrawRectLines(int left, int top, int right, int bottom)
{
    const POINT points[5] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
    const DWORD counts[1] = {5};
    PolyPolyline(dc, points, counts, 1);
}

void LPaintDC::TextOut(const wchar_t* text, int x, int y)
{
    ::TextOutW(dc, x, y, text, static_cast<int>(std::wcslen(text)));
}

void LPaintDC::DrawTextCentred(const wchar_t* text, int x, int y, int width, int height)
{
    RECT box{x, y, x + width, y + height};
    DrawTextAligned(dc, text, -1, &box, DT_NOPREFIX | DT_SINGLELINE | DT_WORDBREAK | DT_VCENTER | DT_CENTER);
}

void LPaintDC::DrawTextCentredWrapped(const wchar_t* text, int x, int y, int width, int height)
{
    RECT box{x, y, x + width, y + height};
    DrawTextAligned(dc, text, -1, &box, DT_NOPREFIX | DT_WORDBREAK | DT_CENTER);
}

int LPaintDC::ItalicAllowance()
{
    HGDIOBJ current = GetCurrentObject(dc, OBJ_FONT);
    LOGFONTW logFont;
    if (current && GetObjectW(current, sizeof(logFont), &logFont) == sizeof(logFont) && logFont.lfItalic)
        return (logFont.lfHeight + 5) / 6;
    return 0;
}

int LPaintDC::MeasureTextWidth(const wchar_t* text)
{
    RECT box{0, 0, 0x7FFF, 0x7FFF};
    DrawTextAligned(dc, text, -1, &box, DT_CALCRECT | DT_NOPREFIX);
    return box.right + ItalicAllowance();
}

int LPaintDC::MeasureWrappedWidth(const wchar_t* text, int width)
{
    RECT box{0, 0, width, 0x7FFF};
    DrawTextAligned(dc, text, -1, &box, DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK);
    return box.right + ItalicAllowance();
}

int LPaintDC::FitPrefix(const wchar_t* text, int width, LString& out)
{
    out.SetText(L"");
    const int n = text ? static_cast<int>(std::wcslen(text)) : 0;
    if (n == 0)
        return 0;
    LString prefix;
    int low = 1; // always taken
    int high = n;
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        prefix.AssignMid(text, 0, middle);
        if (MeasureWrappedWidth(prefix.Text(), width) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    out.AssignMid(text, 0, low);
    return low;
}

void LPaintDC::BreakLongWords(const wchar_t* text, int width, LString& out)
{
    out.SetText(L"");
    LString piece;
    const wchar_t* rest = text;
    while (*rest) {
        const int taken = FitPrefix(rest, width, piece);
        if (taken <= 0)
            break;
        if (!out.IsEmpty())
            out.AppendChar(L' ');
        out.Append(piece);
        rest += taken;
    }
}

void LPaintDC::DrawTextWrapped(const wchar_t* text, int x, int y, int width, int height)
{
    DrawWrappedIn(text, x, y, width, height, DT_NOPREFIX | DT_WORDBREAK);
}

void LPaintDC::DrawTextRightWrapped(const wchar_t* text, int width, int height)
{
    DrawWrappedIn(text, 0, 0, width, height, DT_NOPREFIX | DT_WORDBREAK | DT_RIGHT);
}

void LPaintDC::DrawWrappedIn(const wchar_t* text, int x, int y, int width, int height, UINT format)
{
    RECT box{x, y, x + width, y + height};
    if (MeasureWrappedWidth(text, width) <= width) {
        DrawTextAligned(dc, text, -1, &box, format);
        return;
    }
    LString pieces;
    BreakLongWords(text, width, pieces);
    DrawTextAligned(dc, pieces.Text(), -1, &box, format);
}

int LPaintDC::MeasureWrappedHeight(const wchar_t* text, int width)
{
    LString pieces;
    const wchar_t* laidOut = text;
    if (MeasureWrappedWidth(text, width) > width) {
        BreakLongWords(text, width, pieces);
        laidOut = pieces.Text();
    }
    RECT box{0, 0, width, 0x8000};
    return DrawTextAligned(dc, laidOut, -1, &box, DT_NOPREFIX | DT_CALCRECT | DT_WORDBREAK);
}
