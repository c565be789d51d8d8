// A RichTextEditor in a window of its own on the test display, driven by posted messages as a user's keys
// and mouse would drive it. With QUORVEL_RICHTEXT_SHOT naming a file, the window's picture is saved there as
// a BMP for review (nothing checks its pixels).
#include "testsupport/ClipboardTestSupport.h"
#include "testsupport/GdiplusSession.h"

#include "foundation/system/Clipboard.h"
#include "foundation/text/LString.h"
#include "graphics/LGraphics.h"
#include "graphics/LImageGraphics.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "graphics/LSolidBrush.h"
#include "text/richtext/RichTextEditor.h"
#include "ui/window/LWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const bool kGdiplusRichTextEditorWindow = RegisterGdiplusSession();

class EditorHostWindow {
public:
    EditorHostWindow()
    {
        static bool registered = false;
        if (!registered) {
            WNDCLASSW wc{};
            wc.lpfnWndProc = Proc;
            wc.lpszClassName = L"RichTextEditorTestHost";
            wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_IBEAM));
            RegisterClassW(&wc);
            registered = true;
        }
        doc.horizontalAlign = 0;
        doc.verticalAlign = 0;
        editor.bounds = LRectF{10.0f, 10.0f, 470.0f, 170.0f};
        window = CreateWindowExW(0, L"RichTextEditorTestHost", L"Rich text", WS_POPUP | WS_BORDER | WS_VISIBLE, 40, 40,
                                 480, 180, nullptr, nullptr, nullptr, this);
        owner.SetHandle(window);
        editor.owner = &owner;
        editor.changeCode = 1;
        editor.textChangedCode = 2;
    }
    ~EditorHostWindow()
    {
        owner.SetHandle(nullptr);
        DestroyWindow(window);
    }

    // Posts the keys with the modifiers held in the thread's keyboard state, then handles the queue.
    void PostKey(UINT key, bool ctrl = false, bool shift = false)
    {
        SetModifiers(ctrl, shift);
        PostMessageW(window, WM_KEYDOWN, key, 1);
        Pump();
        SetModifiers(false, false);
    }
    void PostText(const wchar_t* text)
    {
        for (const wchar_t* c = text; *c; ++c)
            PostMessageW(window, WM_CHAR, *c, 1);
        Pump();
    }
    // Client point of a text position (on the middle of its line).
    POINT PointOf(uint32_t position)
    {
        const LPointF caret = doc.CaretPoint(position);
        const float half = doc.lines.count ? doc.lines[0].bottom * 0.5f : 5.0f;
        return POINT{static_cast<LONG>(editor.bounds.left + caret.x + 0.5f),
                     static_cast<LONG>(editor.bounds.top + caret.y - half)};
    }
    void PostDrag(POINT from, POINT to)
    {
        PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        PostMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((from.x + to.x) / 2, to.y));
        PostMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
        Pump();
    }
    void Pump()
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        UpdateWindow(window);
    }
    bool SaveShot(const char* path)
    {
        RECT client;
        GetClientRect(window, &client);
        const int width = client.right;
        const int height = client.bottom;
        HDC screen = GetDC(window);
        HDC memory = CreateCompatibleDC(screen);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
        GdiFlush();
        BITMAPFILEHEADER file{};
        file.bfType = 0x4D42;
        file.bfOffBits = sizeof(file) + sizeof(info.bmiHeader);
        file.bfSize = file.bfOffBits + static_cast<DWORD>(width * height * 4);
        bool ok = false;
        if (FILE* out = std::fopen(path, "wb")) {
            ok = std::fwrite(&file, sizeof(file), 1, out) == 1 &&
                 std::fwrite(&info.bmiHeader, sizeof(info.bmiHeader), 1, out) == 1 &&
                 std::fwrite(bits, 4, static_cast<size_t>(width) * height, out) == static_cast<size_t>(width) * height;
            std::fclose(out);
        }
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(window, screen);
        return ok;
    }

    HWND window = nullptr;
    LWindow owner;
    RichTextDocument doc;
    RichTextEditor editor{&doc};

private:
    static void SetModifiers(bool ctrl, bool shift)
    {
        BYTE state[256];
        GetKeyboardState(state);
        state[VK_CONTROL] = ctrl ? 0x80 : 0;
        state[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(state);
    }

    void Paint()
    {
        LGraphics graphics;
        if (!graphics.BeginPaint(window))
            return;
        graphics.AttachGdip();
        RECT client;
        GetClientRect(window, &client);
        // Drawn into a 32-bit image first, as the canvas draws elements, then shown.
        LImage picture;
        picture.Create(kPixelFormatBGRA32, client.right, client.bottom);
        {
            LImageGraphics offscreen(picture);
            offscreen.FillRectColour(0xFFFFFF, 0.0f, 0.0f, static_cast<float>(client.right),
                                     static_cast<float>(client.bottom));
            editor.Draw(offscreen);
            LSolidBrush brush;
            RichTextEditor::DrawRuns(offscreen, doc, brush, editor.bounds);
        }
        graphics.DrawImageAt(picture, 0.0f, 0.0f, 0);
        graphics.ReleaseGdip();
        graphics.EndPaint();
    }

    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
    {
        if (message == WM_NCCREATE) {
            auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* self = reinterpret_cast<EditorHostWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (!self)
            return DefWindowProcW(hwnd, message, wparam, lparam);
        const LPointF point{static_cast<float>(static_cast<short>(LOWORD(lparam))),
                            static_cast<float>(static_cast<short>(HIWORD(lparam)))};
        switch (message) {
        case WM_KEYDOWN: {
            uint32_t code = static_cast<uint32_t>(wparam);
            if (GetKeyState(VK_CONTROL) < 0)
                code |= kRichKeyCtrl;
            if (GetKeyState(VK_SHIFT) < 0)
                code |= kRichKeyShift;
            if (self->editor.OnKey(code))
                return 0;
            break;
        }
        case WM_CHAR: {
            const wchar_t text[2] = {static_cast<wchar_t>(wparam), 0};
            self->editor.OnChar(text);
            return 0;
        }
        case WM_LBUTTONDOWN:
            self->editor.OnMouseDown(point);
            return 0;
        case WM_MOUSEMOVE:
            self->editor.OnMouseMove(point);
            return 0;
        case WM_LBUTTONUP:
            self->editor.mouseSelecting = 0;
            return 0;
        case WM_PAINT:
            self->Paint();
            return 0;
        default:
            if (message >= WM_APP + 200 && message < WM_APP + 300) {
                InvalidateRect(hwnd, nullptr, FALSE);
                return 0;
            }
            break;
        }
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
};

class RichTextEditorWindow : public ClipboardTest {};

TEST_F(RichTextEditorWindow, TypesSelectsMovesCopiesAndPastesThroughPostedMessages)
{
    ASSERT_TRUE(kGdiplusRichTextEditorWindow);
    EditorHostWindow host;
    ASSERT_NE(host.window, nullptr);
    host.PostText(L"Hello big world");
    EXPECT_EQ(std::wstring(host.doc.text.GetText()), L"Hello big world");
    EXPECT_EQ(host.editor.caret, 15u);

    // Shift+Ctrl+Left selects the last word; Ctrl+C copies it as RTF and text.
    host.PostKey(VK_LEFT, true, true);
    EXPECT_EQ(host.editor.anchor, 15);
    EXPECT_EQ(host.editor.caret, 10u);
    host.PostKey('C', true);
    LString copied;
    ASSERT_TRUE(GetClipboardText(copied));
    EXPECT_STREQ(copied.Text(), L"world");
    EXPECT_TRUE(ClipboardHasRichText());

    // Home, then Ctrl+V pastes at the start; Enter breaks the line.
    host.PostKey(VK_HOME);
    host.PostKey('V', true);
    host.PostKey(VK_RETURN);
    EXPECT_EQ(std::wstring(host.doc.text.GetText()), L"world\nHello big world");
    EXPECT_EQ(host.doc.lines.count, 2u);

    // Ctrl+Right moves by words on the second line; Down and Up keep to the lines.
    host.PostKey(VK_RIGHT, true);
    EXPECT_EQ(host.editor.caret, 12u);
    host.PostKey(VK_UP);
    EXPECT_LE(host.editor.caret, 5u);
    host.PostKey(VK_DOWN);
    EXPECT_EQ(host.editor.caret, 12u);

    // A drag with the mouse from "big" to its end selects it; typing replaces it.
    host.PostDrag(host.PointOf(12), host.PointOf(15));
    uint32_t start = 0;
    uint32_t end = 0;
    host.editor.GetSelection(start, end);
    EXPECT_EQ(start, 12u);
    EXPECT_EQ(end, 15u);
    host.editor.SetPendingBold(1);
    host.PostText(L"BIG");
    EXPECT_EQ(std::wstring(host.doc.text.GetText()), L"world\nHello BIG world");
    EXPECT_EQ(host.doc.text.FormatAt(13).bold, 1);
    EXPECT_EQ(host.doc.text.FormatAt(16).bold, 0);

    // Backspace and Delete, and a selection left for the picture.
    host.PostKey(VK_BACK);
    host.PostKey(VK_END, true);
    host.PostKey(VK_BACK);
    EXPECT_EQ(std::wstring(host.doc.text.GetText()), L"world\nHello BI worl");
    host.PostKey(VK_HOME, true, true);
    host.PostKey(VK_RIGHT, false, true);
    host.editor.anchor = 6;
    host.editor.caret = 11;
    InvalidateRect(host.window, nullptr, FALSE);
    host.Pump();
    if (const char* shot = std::getenv("QUORVEL_RICHTEXT_SHOT")) {
        EXPECT_TRUE(host.SaveShot(shot));
    }
}

} // namespace
