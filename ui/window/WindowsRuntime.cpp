#include "ui/window/WindowsRuntime.h"

#include <objbase.h>

#include <cwchar>

const IID kIidUIViewSettings = {0xC63657F6, 0x8850, 0x470D, {0x88, 0xF8, 0x45, 0x5E, 0x16, 0xEA, 0x2C, 0x26}};
const IID kIidUIViewSettingsInterop = {0x3694DBF9, 0x8F68, 0x44BE, {0x8F, 0xF5, 0x19, 0x5C, 0x98, 0xED, 0xE8, 0xA6}};

namespace {

const WindowsRuntimeEntries* g_testEntries = nullptr;

template <typename Function>
void LookUp(HMODULE library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// A runtime string for the class name, deleted at the end of the scope.
class ClassNameString {
public:
    ClassNameString(const WindowsRuntimeEntries& entries, const wchar_t* text) : m_entries(entries)
    {
        // Without deleteString a string made here could not be given back: none is made.
        if (!entries.deleteString || !CreateWinRtString(entries, text, &m_string))
            m_string = nullptr;
    }
    ~ClassNameString()
    {
        if (m_string)
            m_entries.deleteString(m_string);
    }
    ClassNameString(const ClassNameString&) = delete;
    ClassNameString& operator=(const ClassNameString&) = delete;
    HStringHandle Get() const { return m_string; }

private:
    const WindowsRuntimeEntries& m_entries;
    HStringHandle m_string = nullptr;
};

} // namespace

void SetWindowsRuntimeForTesting(const WindowsRuntimeEntries* entries)
{
    g_testEntries = entries;
}

bool CreateWinRtString(const WindowsRuntimeEntries& entries, const wchar_t* text, HStringHandle* string)
{
    if (!string)
        return false;
    *string = nullptr;
    if (!entries.createString || !text)
        return false;
    if (FAILED(entries.createString(text, static_cast<UINT32>(wcslen(text)), string))) {
        *string = nullptr;
        return false;
    }
    return true;
}

LWindowsRuntime::LWindowsRuntime()
{
    if (g_testEntries) {
        m_entries = *g_testEntries;
        return;
    }
    m_library = LoadLibraryW(L"combase.dll");
    if (!m_library)
        return;
    LookUp(m_library, "WindowsCreateString", m_entries.createString);
    LookUp(m_library, "WindowsDeleteString", m_entries.deleteString);
    LookUp(m_library, "RoActivateInstance", m_entries.activateInstance);
    LookUp(m_library, "RoGetActivationFactory", m_entries.getActivationFactory);
}

LWindowsRuntime::~LWindowsRuntime()
{
    if (m_library)
        FreeLibrary(m_library);
}

IUnknown* LWindowsRuntime::Activate(const wchar_t* className) const
{
    if (!m_entries.activateInstance)
        return nullptr;
    ClassNameString name(m_entries, className);
    IUnknown* instance = nullptr;
    if (!name.Get() || FAILED(m_entries.activateInstance(name.Get(), &instance)))
        return nullptr;
    return instance;
}

void* LWindowsRuntime::GetFactory(const wchar_t* className, REFIID iid) const
{
    if (!m_entries.getActivationFactory)
        return nullptr;
    ClassNameString name(m_entries, className);
    void* factory = nullptr;
    if (!name.Get() || FAILED(m_entries.getActivationFactory(name.Get(), iid, &factory)))
        return nullptr;
    return factory;
}

int QueryViewInteractionMode(HWND window)
{
    // The runtime's objects need COM on this thread; a thread already in another apartment keeps it.
    const HRESULT initialised = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    int mode = -1;
    {
        LWindowsRuntime runtime;
        auto* interop = static_cast<LUIViewSettingsInterop*>(
                runtime.GetFactory(L"Windows.UI.ViewManagement.UIViewSettings", kIidUIViewSettingsInterop));
        if (interop) {
            LUIViewSettings* settings = nullptr;
            if (SUCCEEDED(interop->GetForWindow(window, kIidUIViewSettings, reinterpret_cast<void**>(&settings))) &&
                settings) {
                int value = -1;
                if (SUCCEEDED(settings->get_UserInteractionMode(&value)) && (value == 0 || value == 1))
                    mode = value;
                settings->Release();
            }
            interop->Release();
        }
    }
    if (SUCCEEDED(initialised))
        CoUninitialize();
    return mode;
}
