#include "ui/dialogs/LDialogWithKeys.h"

#include "foundation/settings/LSettings.h"
#include "ui/dialogs/DialogTemplate.h"

#include <algorithm>

namespace {

constexpr DWORD kKeyDialogStyle = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | DS_CONTEXTHELP |
                                  DS_CENTER | DS_MODALFRAME | DS_3DLOOK;
constexpr DWORD kKeyDialogExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTEXTHELP;
constexpr DWORD kResizableStyle = WS_POPUP | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                                  WS_MINIMIZEBOX | WS_MAXIMIZEBOX | DS_CENTER | DS_FIXEDSYS | DS_3DLOOK;
constexpr int kResizableLines = 30;

HWND TopLevelOf(HWND window)
{
    return window ? GetAncestor(window, GA_ROOT) : nullptr;
}

} // namespace

void LSizeRecord::OnSize(int, int)
{}

void LSizeRecord::GetMinimumSize(int& width, int& height)
{
    width = minimumWidth;
    height = minimumHeight;
}

bool LDialogWithKeys::RunModal(HWND owner, int width, int height)
{
    m_result = 2;
    DialogTemplateRequest request;
    request.style = kKeyDialogStyle;
    request.exStyle = kKeyDialogExStyle;
    request.width = width;
    request.height = height;
    LDialogTemplate block;
    if (!block.Build(request))
        return false;
    HWND window = block.CreateModeless(owner, StaticDialogProc, reinterpret_cast<LPARAM>(this));
    HWND top = TopLevelOf(owner);
    if (window && top)
        EnableWindow(top, FALSE);
    RunLocalLoop();
    if (top)
        EnableWindow(top, TRUE);
    return m_result == 1;
}

bool LDialogWithKeys::CreateResizable(HWND owner, int width)
{
    DialogTemplateRequest request;
    request.style = kResizableStyle;
    request.width = CharactersToDialogUnitsX(static_cast<float>(width));
    request.height = LinesToDialogUnitsY(static_cast<float>(kResizableLines));
    LDialogTemplate block;
    if (!block.Build(request))
        return false;
    HWND window = block.CreateModeless(owner, StaticDialogProc, reinterpret_cast<LPARAM>(this));
    return window && IsWindow(window);
}

bool LDialogWithKeys::RunResizableModal(HWND owner, int width, int minimumWidth, const wchar_t* section,
                                        LSizeRecord& sizes)
{
    m_result = 2;
    ReleaseCapture();
    HWND top = TopLevelOf(owner);
    if (top)
        EnableWindow(top, FALSE);
    if (CreateResizable(owner, width) && m_window) {
        SetWindowLongPtrW(m_window, GWL_STYLE, GetWindowLongPtrW(m_window, GWL_STYLE) & ~WS_MINIMIZEBOX);
        InitResizableSize(*this, sizes, section, width, kResizableLines, minimumWidth, kResizableLines);
        ShowWindow(m_window, SW_SHOW);
    }
    RunLocalLoop();
    if (top)
        EnableWindow(top, TRUE);
    return m_result == 1;
}

void LDialogWithKeys::RunLocalLoop()
{
    HWND window = m_window;
    m_inLocalLoop = true;
    while (window && IsWindow(window)) {
        MSG message;
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0 || got == -1) {
            DestroyWindow(window); // WM_QUIT or an error ends the dialog; the quit is not posted again
            break;
        }
        if (RouteKeyMessage(message.hwnd, message.message, message.wParam, message.lParam)) {
            UpdateControls();
        } else {
            HWND active = GetActiveWindow();
            if (!active || !IsDialogMessageW(active, &message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        DeleteDeferredObjects();
    }
    m_inLocalLoop = false;
}

void LDialogWithKeys::EndModal(int result)
{
    HWND window = m_window;
    if (!window)
        return;
    if (HWND parent = GetParent(window))
        EnableWindow(parent, TRUE);
    m_result = result;
    DestroyWindow(window);
}

void LDialogWithKeys::End(INT_PTR result)
{
    if (m_inLocalLoop)
        EndModal(static_cast<int>(result));
    else
        LDialog::End(result);
}

INT_PTR MinimumSizeHandler(LWindow*, const LMessageParams* params, LHandlerData* data)
{
    auto* record = reinterpret_cast<LSizeRecord*>(data->key);
    auto* info = reinterpret_cast<MINMAXINFO*>(params->lparam);
    if (!record || !info)
        return 0;
    int width = 0;
    int height = 0;
    record->GetMinimumSize(width, height);
    info->ptMinTrackSize.x = width;
    info->ptMinTrackSize.y = height;
    info->ptMaxTrackSize.x = std::max<LONG>(info->ptMaxTrackSize.x, width);
    info->ptMaxTrackSize.y = std::max<LONG>(info->ptMaxTrackSize.y, height);
    return 0;
}

INT_PTR SizeHandler(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    auto* record = reinterpret_cast<LSizeRecord*>(data->key);
    if (!record || params->wparam == SIZE_MINIMIZED)
        return 0;
    record->OnSize(LOWORD(params->lparam), HIWORD(params->lparam));
    if (window && window->Handle())
        InvalidateRect(window->Handle(), nullptr, FALSE);
    return 0;
}

void InitResizableSize(LWindow& window, LSizeRecord& record, const wchar_t* section, int width, int height,
                       int minimumWidth, int minimumHeight)
{
    record.minimumWidth = window.DialogUnitsToPixelsX(CharactersToDialogUnitsX(static_cast<float>(minimumWidth)));
    record.minimumHeight = window.DialogUnitsToPixelsY(LinesToDialogUnitsY(static_cast<float>(minimumHeight)));
    RestoreSize(window, record, section,
                window.DialogUnitsToPixelsX(CharactersToDialogUnitsX(static_cast<float>(width))),
                window.DialogUnitsToPixelsY(LinesToDialogUnitsY(static_cast<float>(height))));
}

void RestoreSize(LWindow& window, LSizeRecord& record, const wchar_t* section, int defaultWidth, int defaultHeight)
{
    int width = ReadSettingInt(section, L"Width", defaultWidth);
    int height = ReadSettingInt(section, L"Height", defaultHeight);
    if (width < record.minimumWidth) {
        width = record.minimumWidth;
        WriteSettingInt(section, L"Width", width);
    }
    if (height < record.minimumHeight) {
        height = record.minimumHeight;
        WriteSettingInt(section, L"Height", height);
    }
    window.Messages().AddForObject(WM_GETMINMAXINFO, MinimumSizeHandler, &record);
    window.Messages().AddForObject(WM_SIZE, SizeHandler, &record);
    if (window.Handle())
        SetWindowPos(window.Handle(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
