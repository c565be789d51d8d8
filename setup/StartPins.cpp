#include "setup/StartPins.h"

#include "foundation/files/FileQueries.h"
#include "foundation/files/Paths.h"
#include "foundation/system/WindowsVersion.h"
#include "foundation/text/TextHelpers.h"

#include <windows.h>
#include <exdisp.h>
#include <shellapi.h>
#include <objbase.h>
#include <oleauto.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cwchar>

namespace {

// The shell's wording of its Start-menu verbs, in shell32's string table.
constexpr UINT kUnpinFromStartString = 51394;
constexpr UINT kPinToStartString = 51201;

StartPinFunctions g_startPinFunctions = {PinToStartThroughShell, UnpinFromStartThroughShell};

bool RunHiddenStartVerb(const wchar_t* verb, const wchar_t* path)
{
    const intptr_t result = reinterpret_cast<intptr_t>(ShellExecuteW(nullptr, verb, path, nullptr, nullptr, SW_HIDE));
    return result > 32;
}

template <typename T>
void ReleaseShellObject(T*& object)
{
    if (object) {
        object->Release();
        object = nullptr;
    }
}

// A verb text without its accelerator marks, for comparing with the shell's wording.
void StripAccelerators(const wchar_t* text, wchar_t* out, size_t capacity)
{
    size_t length = 0;
    for (; text && *text && length + 1 < capacity; ++text)
        if (*text != L'&')
            out[length++] = *text;
    out[length] = 0;
}

bool LoadShellString(UINT id, wchar_t* out, int capacity)
{
    out[0] = 0;
    HMODULE shell = GetModuleHandleW(L"shell32.dll");
    if (!shell)
        shell = LoadLibraryExW(L"shell32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!shell || LoadStringW(shell, id, out, capacity) <= 0)
        return false;
    wchar_t stripped[MAX_PATH];
    StripAccelerators(out, stripped, MAX_PATH);
    CopyToBufferW(out, stripped, static_cast<uint32_t>(capacity));
    return out[0] != 0;
}

// The Shell.Application object of the desktop's shell, so that verbs run in Explorer's own process
// (a pin asked for from another process is refused).
IShellDispatch2* DesktopShellDispatch()
{
    IShellWindows* windows = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows,
                                reinterpret_cast<void**>(&windows))))
        return nullptr;
    VARIANT location;
    VariantInit(&location);
    location.vt = VT_I4;
    location.lVal = CSIDL_DESKTOP;
    VARIANT empty;
    VariantInit(&empty);
    long desktopWindow = 0;
    IDispatch* desktop = nullptr;
    IServiceProvider* services = nullptr;
    IShellBrowser* browser = nullptr;
    IShellView* view = nullptr;
    IDispatch* background = nullptr;
    IShellFolderViewDual* folderView = nullptr;
    IDispatch* application = nullptr;
    IShellDispatch2* shell = nullptr;
    if (windows->FindWindowSW(&location, &empty, SWC_DESKTOP, &desktopWindow, SWFO_NEEDDISPATCH, &desktop) == S_OK &&
        desktop && SUCCEEDED(desktop->QueryInterface(IID_IServiceProvider, reinterpret_cast<void**>(&services))) &&
        SUCCEEDED(
                services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, reinterpret_cast<void**>(&browser))) &&
        SUCCEEDED(browser->QueryActiveShellView(&view)) &&
        SUCCEEDED(view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, reinterpret_cast<void**>(&background))) &&
        SUCCEEDED(background->QueryInterface(IID_IShellFolderViewDual, reinterpret_cast<void**>(&folderView))) &&
        SUCCEEDED(folderView->get_Application(&application)) && application)
        application->QueryInterface(IID_IShellDispatch2, reinterpret_cast<void**>(&shell));
    ReleaseShellObject(application);
    ReleaseShellObject(folderView);
    ReleaseShellObject(background);
    ReleaseShellObject(view);
    ReleaseShellObject(browser);
    ReleaseShellObject(services);
    ReleaseShellObject(desktop);
    ReleaseShellObject(windows);
    return shell;
}

// Explorer may bring its windows forward while it runs the verb.
void AllowShellForeground()
{
    DWORD process = 0;
    if (HWND shellWindow = GetShellWindow())
        GetWindowThreadProcessId(shellWindow, &process);
    AllowSetForegroundWindow(process ? process : ASFW_ANY);
}

// The shortcut's verbs through the desktop's shell: true when already pinned or the pin verb ran.
bool PinThroughDesktopShell(const wchar_t* shortcutPath)
{
    wchar_t unpinText[MAX_PATH];
    wchar_t pinText[MAX_PATH];
    if (!LoadShellString(kUnpinFromStartString, unpinText, MAX_PATH) ||
        !LoadShellString(kPinToStartString, pinText, MAX_PATH))
        return false;
    wchar_t folderPath[MAX_PATH];
    wchar_t name[MAX_PATH];
    ExtractFolderPath(folderPath, shortcutPath);
    ExtractFileName(name, shortcutPath);
    if (!folderPath[0] || !name[0])
        return false;
    IShellDispatch2* shell = DesktopShellDispatch();
    if (!shell)
        return false;
    AllowShellForeground();
    bool pinned = false;
    VARIANT folderName;
    VariantInit(&folderName);
    folderName.vt = VT_BSTR;
    folderName.bstrVal = SysAllocString(folderPath);
    BSTR itemName = SysAllocString(name);
    Folder* folder = nullptr;
    FolderItem* item = nullptr;
    FolderItemVerbs* verbs = nullptr;
    long count = 0;
    if (folderName.bstrVal && itemName && shell->NameSpace(folderName, &folder) == S_OK && folder &&
        folder->ParseName(itemName, &item) == S_OK && item && SUCCEEDED(item->Verbs(&verbs)) && verbs &&
        SUCCEEDED(verbs->get_Count(&count))) {
        for (long i = 0; i < count && !pinned; ++i) {
            VARIANT index;
            VariantInit(&index);
            index.vt = VT_I4;
            index.lVal = i;
            FolderItemVerb* verb = nullptr;
            if (FAILED(verbs->Item(index, &verb)) || !verb)
                continue;
            BSTR verbName = nullptr;
            if (SUCCEEDED(verb->get_Name(&verbName)) && verbName) {
                wchar_t text[MAX_PATH];
                StripAccelerators(verbName, text, MAX_PATH);
                if (_wcsicmp(text, unpinText) == 0)
                    pinned = true;
                else if (_wcsicmp(text, pinText) == 0)
                    pinned = SUCCEEDED(verb->DoIt());
                SysFreeString(verbName);
            }
            verb->Release();
        }
    }
    ReleaseShellObject(verbs);
    ReleaseShellObject(item);
    ReleaseShellObject(folder);
    SysFreeString(itemName);
    VariantClear(&folderName);
    shell->Release();
    return pinned;
}

} // namespace

bool PinToStartThroughShell(const wchar_t* shortcutPath)
{
    if (!shortcutPath || !shortcutPath[0])
        return false;
    if (!IsWindows8OrLater())
        return RunHiddenStartVerb(L"startpin", shortcutPath);
    if (!IsWindows81OrLater())
        return true;
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const bool pinned = PinThroughDesktopShell(shortcutPath);
    if (SUCCEEDED(com))
        CoUninitialize();
    return pinned;
}

bool UnpinFromStartThroughShell(const wchar_t* shortcutPath)
{
    if (IsWindows8OrLater())
        return true;
    if (!shortcutPath || !PathExists(shortcutPath))
        return false;
    return RunHiddenStartVerb(L"startunpin", shortcutPath);
}

bool PinToStart(const wchar_t* shortcutPath)
{
    return g_startPinFunctions.pin(shortcutPath);
}

bool UnpinFromStart(const wchar_t* shortcutPath)
{
    return g_startPinFunctions.unpin(shortcutPath);
}

StartPinFunctions SetStartPinFunctionsForTesting(const StartPinFunctions* functions)
{
    const StartPinFunctions previous = g_startPinFunctions;
    g_startPinFunctions.pin = functions && functions->pin ? functions->pin : PinToStartThroughShell;
    g_startPinFunctions.unpin = functions && functions->unpin ? functions->unpin : UnpinFromStartThroughShell;
    return previous;
}
