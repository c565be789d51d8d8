// The frame's part of the feature search: the caption that hosts the search field, the loop's keys,
// characters and presses for the field, and the command of a chosen result.
#include "shell/AppMainWindow.h"

#include "shell/commands/CommandTables.h"
#include "shell/search/SearchBox.h"
#include "ui/skin/LFrameCaptionHandler.h"

#include <windowsx.h>

#include <memory>
#include <new>

namespace {

uint32_t SearchKeyCode(WPARAM key)
{
    uint32_t code = static_cast<uint32_t>(key) & 0xFFFF;
    if (GetKeyState(VK_CONTROL) < 0)
        code |= kRichKeyCtrl;
    if (GetKeyState(VK_SHIFT) < 0)
        code |= kRichKeyShift;
    return code;
}

bool IsPressMessage(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
           message == WM_NCLBUTTONDOWN || message == WM_NCRBUTTONDOWN;
}

} // namespace

LFrameCaptionHandler* AppMainWindow::EnsureFrameCaption()
{
    if (m_caption || !Handle())
        return m_caption.get();
    auto caption = std::unique_ptr<LFrameCaptionHandler>(new (std::nothrow) LFrameCaptionHandler());
    if (!caption || !caption->Attach(this, GetShortcutTable(), kShortcutTableRows))
        return nullptr;
    m_caption = std::move(caption);
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    return m_caption.get();
}

void AppMainWindow::CreateCaptionSearch()
{
    if (m_searchBox || !Handle() || !IsFeatureSearchbarv2On())
        return;
    auto box = std::unique_ptr<SearchBox>(new (std::nothrow) SearchBox());
    LFrameCaptionHandler* handler = box ? EnsureFrameCaption() : nullptr;
    if (!handler)
        return;
    box->Attach(kSearchResultCode, this);
    box->SetRedrawHandler([handler] { handler->RepaintCaption(); });
    handler->SetSearchPart(box.get());
    m_searchBox = std::move(box);
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

bool AppMainWindow::RouteSearchBoxMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    SearchBox* box = m_searchBox.get();
    if (!box || !Handle())
        return false;
    if (IsPressMessage(message)) {
        if (!box->IsActive() && !box->DropDown().IsVisible())
            return false;
        POINT screen = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
        const bool nonClient = message == WM_NCLBUTTONDOWN || message == WM_NCRBUTTONDOWN;
        if (!nonClient && window)
            ClientToScreen(window, &screen);
        // The field's own presses come through the caption.
        if (nonClient && window == Handle() && wparam == HTMENU)
            return false;
        RECT frame = {};
        GetWindowRect(Handle(), &frame);
        const bool inList = box->DropDown().Contains(screen);
        return box->OnClickElsewhere(screen.x - frame.left, screen.y - frame.top, inList);
    }
    // With no window holding the focus, keys arrive as system keys without Alt (bit 29 of lparam clear).
    const bool systemWithoutAlt = (message == WM_SYSKEYDOWN || message == WM_SYSCHAR) && !(lparam & (1 << 29));
    if (message == WM_KEYDOWN || (message == WM_SYSKEYDOWN && systemWithoutAlt)) {
        if (!box->IsActive()) {
            // Ctrl+Shift+Q: the "Search Features" dialog with an empty keyword; a held capture goes first.
            const uint32_t code = SearchKeyCode(wparam);
            if (code != ('Q' | kRichKeyCtrl | kRichKeyShift))
                return false;
            if (GetCapture())
                ReleaseCapture();
            return box->OnKey(code);
        }
        if (box->OnKey(SearchKeyCode(wparam)))
            return true;
        // Keys the field leaves make their characters; no shortcut sees them.
        MSG msg = {window, message, wparam, lparam, static_cast<DWORD>(GetMessageTime()), {}};
        TranslateMessage(&msg);
        return true;
    }
    if ((message == WM_CHAR || (message == WM_SYSCHAR && systemWithoutAlt)) && box->IsActive()) {
        box->OnChar(static_cast<wchar_t>(wparam));
        return true;
    }
    return false;
}

void AppMainWindow::RunSearchResult(int command, const wchar_t*, const wchar_t*)
{
    DispatchFrameCommand(command, 0);
}

bool AppMainWindow::HandleSearchBoxNotification(UINT message, WPARAM wparam, LPARAM)
{
    if (message == WM_APP_NOTIFY_BASE + kSearchResultCode) {
        std::unique_ptr<FeatureSearchEntry> result(reinterpret_cast<FeatureSearchEntry*>(wparam));
        if (result && result->command > 0)
            RunSearchResult(result->command, result->texts[0], result->texts[2]);
        return true;
    }
    if (message == WM_APP_NOTIFY_BASE + kSearchFieldChangeCode ||
        message == WM_APP_NOTIFY_BASE + kSearchFieldTextCode) {
        if (m_searchBox && m_searchBox->IsActive())
            m_searchBox->Redraw();
        return m_searchBox != nullptr;
    }
    return false;
}
