#include "shell/diagnostics/WebPages.h"

#include "foundation/system/DesktopActions.h"
#include "foundation/text/LString.h"
#include "shell/diagnostics/ShellPrompts.h"

#include <windows.h>

#include <atomic>
#include <cwchar>
#include <memory>

namespace {

// The configuration table of hosts, in the order of MakerSite.
const wchar_t* const kHosts[] = {
        L"www.qibsoftware.com",      // Main
        L"www.quorvel.com",          // Second
        L"help.qibsoftware.com",     // Help
        L"secure.qibsoftware.com",   // Referral
        L"versions.qibsoftware.com", // Versions
        L"reports.qibsoftware.com",  // Reports
};

// How long the program that took an address has to say that it could not show it (a browser that
// shows it goes on running, or ends with 0).
constexpr DWORD kBrowserAnswerMs = 30000;

void SayPageNotOpened(const wchar_t* address)
{
    LString text;
    text.SetFormatted(L"The web page could not be opened: no web browser took its address.\r\n\r\n%s", address);
    ShowShellInformation(nullptr, text.Text(), L"Web Page Not Opened");
}

struct BrowserWatch {
    HANDLE process;
    LString address;
};

// A program that took the address and ended with an error opened nothing (Wine's browser starter when
// the machine has no browser): the user is told, with the address.
DWORD WINAPI WatchBrowserStart(void* parameter)
{
    std::unique_ptr<BrowserWatch> watch(static_cast<BrowserWatch*>(parameter));
    DWORD code = 0;
    if (WaitForSingleObject(watch->process, kBrowserAnswerMs) == WAIT_OBJECT_0 &&
        GetExitCodeProcess(watch->process, &code) && code != 0)
        SayPageNotOpened(watch->address.Text());
    CloseHandle(watch->process);
    return 0;
}

void OpenWithShell(const wchar_t* address)
{
    void* process = nullptr;
    if (!ShellOpenProcess(address, process)) {
        SayPageNotOpened(address);
        return;
    }
    if (!process)
        return;
    auto* watch = new BrowserWatch{static_cast<HANDLE>(process), LString()};
    watch->address.Assign(address);
    if (HANDLE thread = CreateThread(nullptr, 0, WatchBrowserStart, watch, 0, nullptr)) {
        CloseHandle(thread);
        return;
    }
    CloseHandle(watch->process);
    delete watch;
}

std::atomic<WebPageOpener> g_opener{&OpenWithShell};

} // namespace

const wchar_t* MakerSiteHost(MakerSite site)
{
    return kHosts[static_cast<int>(site)];
}

const wchar_t* ProductHomePage()
{
    return L"https://www.quorvel.com/";
}

const wchar_t* ProductSupportPage()
{
    return L"https://www.quorvel.com/support.html";
}

const wchar_t* ProductForumPage()
{
    return L"https://www.quorvel.com/forum/";
}

const wchar_t* MakerGraphicsCatalogPage()
{
    return L"https://www.qibsoftware.com/graphics.html";
}

const wchar_t* MakerFacebookPage()
{
    return L"https://www.facebook.com/qibsoftware";
}

const wchar_t* MakerTwitterPage()
{
    return L"https://twitter.com/qibsoftware";
}

const wchar_t* ProblemReportPage()
{
    return L"https://reports.qibsoftware.com/problem.html";
}

const wchar_t* ProductWebAddressText()
{
    return L"www.quorvel.com";
}

bool IsMakerHttpsAddress(const wchar_t* address)
{
    static const wchar_t kScheme[] = L"https://";
    if (!address || _wcsnicmp(address, kScheme, 8) != 0)
        return false;
    const wchar_t* host = address + 8;
    size_t length = wcscspn(host, L"/?#:@\\");
    for (const wchar_t* known : kHosts) {
        if (wcslen(known) == length && _wcsnicmp(host, known, length) == 0) {
            const wchar_t end = host[length];
            return end == 0 || end == L'/' || end == L'?' || end == L'#';
        }
    }
    return false;
}

void OpenWebAddress(const wchar_t* address)
{
    if (address && address[0])
        g_opener.load()(address);
}

WebPageOpener SetWebPageOpener(WebPageOpener opener)
{
    return g_opener.exchange(opener ? opener : &OpenWithShell);
}
