#include "ui/dialogs/LModelessWindow.h"

#include "ui/dialogs/DialogTemplate.h"

LModelessWindow::~LModelessWindow()
{
    m_grid.Destroy();
}

void LModelessWindow::OnDestroy()
{
    if (m_window)
        RemovePropW(m_window, kModelessWindowProperty);
    ClearMessageHandlers();
}

void LModelessWindow::Cancel()
{
    if (m_window)
        DestroyWindow(m_window);
}

void LModelessWindow::End(INT_PTR)
{
    Cancel();
}

bool LModelessWindow::CreateFromTemplate(HWND owner, DWORD style, bool dropShadow)
{
    DialogTemplateRequest request;
    request.style = style;
    request.dropShadow = dropShadow;
    LDialogTemplate block;
    if (!block.Build(request))
        return false;
    HWND window = block.CreateModeless(owner, StaticDialogProc, reinterpret_cast<LPARAM>(this));
    block.Free();
    if (!window || !IsWindow(window))
        return false;
    MarkModelessWindow(window);
    return true;
}

bool LModelessWindow::CreateModelessBordered(HWND owner)
{
    return CreateFromTemplate(owner, WS_POPUP | WS_CLIPCHILDREN | WS_BORDER, true);
}

bool LModelessWindow::CreateModelessPlain(HWND owner)
{
    return CreateFromTemplate(owner, WS_POPUP | WS_CLIPCHILDREN, true);
}

bool LModelessWindow::CreateModelessCaptioned(HWND owner)
{
    return CreateFromTemplate(owner, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER | DS_3DLOOK, false);
}

bool LModelessWindow::CreateModelessBorderedNoShadow(HWND owner)
{
    return CreateFromTemplate(owner, WS_POPUP | WS_CLIPCHILDREN | WS_BORDER, false);
}

void MarkModelessWindow(HWND window)
{
    SetPropW(window, kModelessWindowProperty, reinterpret_cast<HANDLE>(kModelessWindowMark));
}
