// Modeless dialogs built from templates in memory. The window frees its handler records when it is
// destroyed; cancelling or ending it destroys the window. Every window a creator makes carries the
// window property "LModelessWindow".
#pragma once

#include "ui/window/LDialog.h"

// The property that marks the library's modeless windows, and its value.
constexpr const wchar_t* kModelessWindowProperty = L"LModelessWindow";
constexpr uintptr_t kModelessWindowMark = 0x7FFFFFFF;

class LModelessWindow : public LDialog {
public:
    LModelessWindow() = default;
    ~LModelessWindow() override;

    void OnDestroy() override;
    // Destroys the window.
    void Cancel() override;
    void End(INT_PTR result) override;

    // Creators: template with DS_SETFONT, 0 by 0, no caption, no extended style; the object is the
    // creation parameter. True when the window exists.
    // WS_POPUP, WS_CLIPCHILDREN, WS_BORDER, with a drop shadow.
    bool CreateModelessBordered(HWND owner);
    // WS_POPUP, WS_CLIPCHILDREN, with a drop shadow.
    bool CreateModelessPlain(HWND owner);
    // WS_POPUP, WS_CAPTION, WS_SYSMENU, DS_CENTER, DS_3DLOOK, no shadow.
    bool CreateModelessCaptioned(HWND owner);
    // WS_POPUP, WS_CLIPCHILDREN, WS_BORDER, no shadow.
    bool CreateModelessBorderedNoShadow(HWND owner);

protected:
    bool CreateFromTemplate(HWND owner, DWORD style, bool dropShadow);
};

// Marks a window as one of the library's modeless windows.
void MarkModelessWindow(HWND window);
