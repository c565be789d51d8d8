#include "editor/canvasarea/ElementOptionsPopup.h"

#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"
#include "ui/window/LMessageMap.h"
#include "ui/window/LWindow.h"

namespace {

INT_PTR OnStripClicked(LWindow* window, const LMessageParams* params, LHandlerData*)
{
    static_cast<ElementOptionsPopup*>(window)->OnStripNotify(params->wparam, params->lparam);
    return 1;
}

} // namespace

ElementOptionsPopup::ElementOptionsPopup(HWND owner) : m_ownerWindow(owner)
{
    m_timerWindow =
            CreateWindowExW(0, L"BUTTON", L"", 0, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    m_strip.SetTooltipHolder(&m_tooltip);
}

ElementOptionsPopup::~ElementOptionsPopup()
{
    if (IsShown())
        DestroyWindow(Handle());
    if (m_timerWindow) {
        KillTimer(m_timerWindow, reinterpret_cast<UINT_PTR>(this));
        DestroyWindow(m_timerWindow);
    }
}

void CALLBACK ElementOptionsPopup::CloseTimerProc(HWND, UINT, UINT_PTR id, DWORD)
{
    reinterpret_cast<ElementOptionsPopup*>(id)->OnCloseTimer();
}

void ElementOptionsPopup::ArmCloseTimer()
{
    if (!m_timerWindow || m_keptOpen)
        return;
    KillTimer(m_timerWindow, reinterpret_cast<UINT_PTR>(this));
    SetTimer(m_timerWindow, reinterpret_cast<UINT_PTR>(this), kElementOptionsCloseDelay, CloseTimerProc);
}

void ElementOptionsPopup::KeepOpenFor(Tool* tool)
{
    m_tool = tool;
    m_keptOpen = true;
    m_closedByTimeOut = false;
    if (m_timerWindow)
        KillTimer(m_timerWindow, reinterpret_cast<UINT_PTR>(this));
}

void ElementOptionsPopup::OnCloseTimer()
{
    if (m_timerWindow)
        KillTimer(m_timerWindow, reinterpret_cast<UINT_PTR>(this));
    if (m_keptOpen)
        return;
    if (!IsShown() || m_strip.PointerInside()) {
        ArmCloseTimer();
        return;
    }
    m_closedByTimeOut = true;
    DestroyWindow(Handle());
}

void ElementOptionsPopup::OnStripNotify(WPARAM wparam, LPARAM lparam)
{
    if (m_timerWindow)
        KillTimer(m_timerWindow, reinterpret_cast<UINT_PTR>(this));
    m_closedByTimeOut = false;
    SendMessageW(m_ownerWindow, WM_APP_NOTIFY_BASE + kElementOptionsNotify, wparam, lparam);
}

int ElementOptionsPopup::GetHeight()
{
    if (m_height)
        return m_height;
    int size = m_strip.IconSize();
    if (size <= 0) {
        LImage fallback;
        if (LImage::LoadFromResource(fallback, MAKEINTRESOURCEW(kElementOptionsFirstPicture + 1), kMemoryImagePng))
            size = fallback.format.height;
    }
    m_height = kElementOptionsItemCount * size + 10 * ::CharHeightsToPixels(m_ownerWindow, 1.0f);
    return m_height;
}

bool ElementOptionsPopup::Show(Tool* tool, bool topMost, bool bottomMost, int x, int y)
{
    // Kept open only for the tool it was kept for.
    if (tool != m_tool)
        m_keptOpen = false;
    m_tool = tool;
    ArmCloseTimer();
    m_closedByTimeOut = false;
    bool created = false;
    if (!IsShown()) {
        created = CreateModelessPlain(m_ownerWindow);
        if (!created)
            return false;
    }
    POINT at = {x, y};
    ClientToScreen(m_ownerWindow, &at);
    const int width = ::CharWidthsToPixels(m_ownerWindow, 6.0f);
    const int height = GetHeight();
    SetWindowPos(Handle(), nullptr, at.x, at.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(Handle(), SW_SHOWNOACTIVATE);
    if (m_strip.Handle())
        SetWindowPos(m_strip.Handle(), nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    if (tool)
        m_strip.UpdateItems(*tool, topMost, bottomMost);
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return created;
}

void ElementOptionsPopup::OnInitDialog()
{
    LCustomControl::RegisterWindowClass();
    HWND strip = CreateWindowExW(0, L"LPC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, Handle(),
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kElementOptionsStripId)),
                                 GetModuleHandleW(nullptr), nullptr);
    if (strip)
        m_strip.AttachToDialogItem(this, kElementOptionsStripId);
    CreateItemTooltip(m_tooltip, kElementOptionsStripId, L"Element Options");
    AddAppMessageHandler(kElementOptionsNotify, OnStripClicked, 0);
}

void ElementOptionsPopup::OnDestroy()
{
    // The owner stops keeping the popup's area out of the canvas (notification 67 without a rectangle).
    SendMessageW(m_ownerWindow, WM_APP_NOTIFY_BASE + kPopupAreaNotify, reinterpret_cast<WPARAM>(Handle()), 0);
    m_tooltip = nullptr;
    LModelessWindow::OnDestroy();
}
