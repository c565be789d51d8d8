// Painting of the message bar: background, top line, close cross, buttons and the message.
#include "ui/mainwindow/InfoBarControl.h"

#include "graphics/LGraphics.h"

#include <algorithm>

void InfoBarControl::Paint(LGraphics& graphics)
{
    HDC dc = graphics.dc;
    const RECT area = graphics.paint.rcPaint;
    if (IsFlatLook()) {
        graphics.LPaintDC::FillRect(0x83F5FF, area.left, area.top, area.right - area.left, area.bottom - area.top);
    } else {
        TRIVERTEX vertices[2] = {};
        vertices[0].x = area.left;
        vertices[0].y = area.top;
        vertices[0].Red = static_cast<COLOR16>(GetRValue(0x83F5FF) << 8);
        vertices[0].Green = static_cast<COLOR16>(GetGValue(0x83F5FF) << 8);
        vertices[0].Blue = static_cast<COLOR16>(GetBValue(0x83F5FF) << 8);
        vertices[1].x = area.right;
        vertices[1].y = area.bottom;
        vertices[1].Red = static_cast<COLOR16>(GetRValue(0x3EEBFA) << 8);
        vertices[1].Green = static_cast<COLOR16>(GetGValue(0x3EEBFA) << 8);
        vertices[1].Blue = static_cast<COLOR16>(GetBValue(0x3EEBFA) << 8);
        GRADIENT_RECT rect = {0, 1};
        GradientFill(dc, vertices, 2, &rect, 1, GRADIENT_FILL_RECT_V);
    }
    RECT client = {};
    if (m_window)
        GetClientRect(m_window, &client);
    HGDIOBJ oldPen = m_borderPen ? SelectObject(dc, m_borderPen) : nullptr;
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, client.right, 0);
    if (oldPen)
        SelectObject(dc, oldPen);

    HGDIOBJ oldFont = m_font.Handle() ? SelectObject(dc, m_font.Handle()) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    if (m_closeCommand > 0)
        PaintCross(dc);
    for (const Button& button : m_buttons)
        if (button.text[0])
            PaintButton(dc, button);

    SetTextColor(dc, kColours[6]);
    RECT text = m_textRect;
    RECT measured = {0, 0, text.right - text.left, 0};
    DrawTextW(dc, m_message, -1, &measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    const int lineHeight = LinesToPixels(1.0f);
    if (measured.bottom <= lineHeight) {
        DrawTextW(dc, m_message, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    } else {
        const int width = text.right - text.left;
        const int height = graphics.MeasureWrappedHeight(m_message, width);
        const int top = std::max(0, (static_cast<int>(text.bottom - text.top) - height) / 2);
        graphics.DrawTextWrapped(m_message, text.left, text.top + top, width, text.bottom - text.top - top);
    }
    if (oldFont)
        SelectObject(dc, oldFont);
}

void InfoBarControl::PaintCross(HDC dc)
{
    const bool hot = m_hot == m_closeCommand;
    const int shift = m_pressed == m_closeCommand ? 1 : 0;
    HPEN pen = CreatePen(PS_SOLID, 1, kColours[hot ? 1 : 0]);
    HGDIOBJ old = SelectObject(dc, pen);
    const int size = m_crossRect.right - m_crossRect.left;
    const int sixth = std::max(1, size / 6);
    const int left = m_crossRect.left + shift, top = m_crossRect.top + shift;
    const int arm = sixth * 6;
    // Three parallel strokes along each diagonal make the thick cross.
    for (int d = -1; d <= 1; ++d) {
        MoveToEx(dc, left + std::max(0, d), top + std::max(0, -d), nullptr);
        LineTo(dc, left + arm + std::min(0, d), top + arm + std::min(0, -d));
        MoveToEx(dc, left + arm - 1 + std::min(0, d), top + std::max(0, -d), nullptr);
        LineTo(dc, left - 1 + std::max(0, d), top + arm + std::min(0, -d));
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

void InfoBarControl::PaintButton(HDC dc, const Button& button)
{
    const bool hot = m_hot == button.command;
    const int shift = m_pressed == button.command ? 1 : 0;
    RECT rect = button.hit;
    OffsetRect(&rect, 0, shift);
    HBRUSH face = CreateSolidBrush(0xF5F5F5);
    ::FillRect(dc, &rect, face);
    DeleteObject(face);
    const COLORREF frameColour = kColours[button.isDefault ? (hot ? 5 : 4) : (hot ? 3 : 2)];
    HBRUSH frame = CreateSolidBrush(frameColour);
    FrameRect(dc, &rect, frame);
    DeleteObject(frame);
    SetTextColor(dc, kColours[button.isDefault ? 6 : 0]);
    DrawTextW(dc, button.text, -1, &rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
}
