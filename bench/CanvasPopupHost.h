// A visible popup dialog that hosts a canvas in the canvas benchmarks, sized 1960 x 1120 so that a
// 1920 x 1080 canvas (and its scroll bars) fits inside.
#pragma once

#include "ui/window/LDialog.h"

#include <windows.h>

class CanvasPopupHost : public LDialog {
public:
    // Creates the popup; null when the window could not be made (no display).
    HWND Create()
    {
        struct {
            DLGTEMPLATE header;
            WORD menu, windowClass, title;
        } dialogTemplate = {{WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, 10, 10}, 0, 0, 0};
        HWND window = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), &dialogTemplate.header, nullptr,
                                                 LWindow::StaticDialogProc, reinterpret_cast<LPARAM>(this));
        if (window)
            SetWindowPos(window, nullptr, 0, 0, 1960, 1120, SWP_NOZORDER);
        return window;
    }
};
