#include "setup/ToastNotifications.h"

#include "foundation/settings/LSettings.h"
#include "foundation/system/WindowsVersion.h"
#include "foundation/text/LFormat.h"
#include "foundation/text/TextHelpers.h"
#include "setup/ComHolder.h"
#include "setup/ComObjectBase.h"
#include "setup/GuidText.h"
#include "setup/WinRtInterfaces.h"

#include <objbase.h>
#include <shlwapi.h>
#include <shobjidl.h>
#include <propidl.h>

#include <cwchar>
#include <new>

const wchar_t kAppUserModelId[] = L"qibsoftware.com.Quorvel";

namespace {

constexpr wchar_t kInstalledTitle[] = L"Quorvel Graphic Design Software has been installed";
constexpr wchar_t kInstalledBody[] = L"Click here to run Quorvel";
constexpr wchar_t kToastTemplate[] = L"<toast><visual><binding template='ToastGeneric'><text>%s</text><text>%s</text>"
                                     L"</binding></visual></toast>";

// System.AppUserModel.ID and System.AppUserModel.ToastActivatorCLSID.
constexpr PROPERTYKEY kAppIdKey = {{0x9F4C2855, 0x9F79, 0x4B39, {0xA8, 0xD0, 0xE1, 0xD4, 0x2D, 0xE1, 0xD5, 0xF3}}, 5};
constexpr PROPERTYKEY kToastActivatorKey = {
        {0x9F4C2855, 0x9F79, 0x4B39, {0xA8, 0xD0, 0xE1, 0xD4, 0x2D, 0xE1, 0xD5, 0xF3}}, 26};

// INotificationActivationCallback.
constexpr IID kActivationCallbackIid = {0x53E31837, 0x6600, 0x4A81, {0x93, 0x95, 0x75, 0xCF, 0xFE, 0x74, 0x6F, 0x94}};

WinRtFunctions g_runtime = {};
bool g_runtimeLoaded = false;
volatile bool g_activated = false;
bool (*g_startProgram)(const wchar_t* commandLine) = nullptr;
wchar_t g_registeredClassId[260] = {};
DWORD g_registrationCookie = 0;

bool RuntimeTableFilled()
{
    return g_runtime.roGetActivationFactory || g_runtime.roActivateInstance || g_runtime.roInitialize ||
           g_runtime.windowsCreateString || g_runtime.windowsDeleteString || g_runtime.windowsGetStringRawBuffer;
}

template <typename Function>
void LookUp(HMODULE module, const char* name, Function& out)
{
    out = module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

bool StartProgramProcess(const wchar_t* commandLine)
{
    if (g_startProgram)
        return g_startProgram(commandLine);
    wchar_t line[2 * MAX_PATH];
    CopyToBufferW(line, commandLine, 2 * MAX_PATH);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

class ToastActivator final : public ComObjectBase<ToastActivator, IUnknown> {
public:
    // The callback's own slots, after IUnknown's.
    virtual HRESULT STDMETHODCALLTYPE Activate(LPCWSTR applicationId, LPCWSTR arguments, const void* data, ULONG count);
    virtual ~ToastActivator() = default;
    static const IID& InterfaceId() { return kActivationCallbackIid; }
};

HRESULT STDMETHODCALLTYPE ToastActivator::Activate(LPCWSTR, LPCWSTR arguments, const void*, ULONG)
{
    g_activated = true;
    if (!arguments || !arguments[0]) {
        wchar_t program[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, program, MAX_PATH);
        program[MAX_PATH - 1] = 0;
        wchar_t line[2 * MAX_PATH];
        FormatToSizedBuffer(line, 2 * MAX_PATH, L"\"%s\" -systemnotifyeventopenapp", program);
        StartProgramProcess(line);
    }
    return S_OK;
}

class ToastActivatorFactory final : public ComObjectBase<ToastActivatorFactory, IClassFactory> {
public:
    virtual ~ToastActivatorFactory() = default;
    static const IID& InterfaceId() { return IID_IClassFactory; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        auto* activator = new (std::nothrow) ToastActivator();
        if (!activator)
            return E_OUTOFMEMORY;
        const HRESULT result = activator->QueryInterface(iid, out);
        activator->Release();
        return result;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

// A string property: the text is copied into memory the variant owns.
HRESULT SetStringProperty(IPropertyStore* store, const PROPERTYKEY& key, const wchar_t* text)
{
    PROPVARIANT value;
    PropVariantInit(&value);
    const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    value.pwszVal = static_cast<wchar_t*>(CoTaskMemAlloc(bytes));
    if (!value.pwszVal)
        return E_OUTOFMEMORY;
    memcpy(value.pwszVal, text, bytes);
    value.vt = VT_LPWSTR;
    const HRESULT result = store->SetValue(key, value);
    PropVariantClear(&value);
    return result;
}

HRESULT SetClassIdProperty(IPropertyStore* store, const PROPERTYKEY& key, const CLSID& id)
{
    PROPVARIANT value;
    PropVariantInit(&value);
    value.puuid = static_cast<CLSID*>(CoTaskMemAlloc(sizeof(CLSID)));
    if (!value.puuid)
        return E_OUTOFMEMORY;
    *value.puuid = id;
    value.vt = VT_CLSID;
    const HRESULT result = store->SetValue(key, value);
    PropVariantClear(&value);
    return result;
}

bool ParseClassId(const wchar_t* text, CLSID& out)
{
    if (!text[0])
        return false;
    wchar_t copy[260];
    CopyToBufferW(copy, text, 260);
    return UuidFromStringW(reinterpret_cast<RPC_WSTR>(copy), &out) == RPC_S_OK;
}

void FormatLocalServerKey(wchar_t* out, const wchar_t* classId)
{
    FormatToBuffer(out, L"SOFTWARE\\Classes\\CLSID\\{%s}\\LocalServer32", classId);
}

// The runtime's activation factory of a class for an interface.
HRESULT GetFactory(const wchar_t* className, REFIID iid, void** out)
{
    *out = nullptr;
    if (!g_runtime.roGetActivationFactory)
        return E_FAIL;
    WinRtString name(className);
    if (!name.Get())
        return E_FAIL;
    const HRESULT result = g_runtime.roGetActivationFactory(name.Get(), iid, out);
    return SUCCEEDED(result) && !*out ? E_FAIL : result;
}

} // namespace

WinRtString::WinRtString(const wchar_t* text)
{
    if (g_runtime.windowsCreateString &&
        FAILED(g_runtime.windowsCreateString(text, static_cast<UINT32>(wcslen(text)), &m_text)))
        m_text = nullptr;
}

WinRtString::~WinRtString()
{
    if (m_text && g_runtime.windowsDeleteString)
        g_runtime.windowsDeleteString(m_text);
}

bool LoadWinRtFunctions()
{
    if (g_runtimeLoaded || RuntimeTableFilled())
        return RuntimeTableFilled();
    if (!IsWindows8OrLater())
        return false;
    g_runtimeLoaded = true;
    HMODULE core = LoadLibraryW(L"api-ms-win-core-winrt-l1-1-0.dll");
    HMODULE strings = LoadLibraryW(L"api-ms-win-core-winrt-string-l1-1-0.dll");
    LookUp(core, "RoGetActivationFactory", g_runtime.roGetActivationFactory);
    LookUp(core, "RoActivateInstance", g_runtime.roActivateInstance);
    LookUp(core, "RoInitialize", g_runtime.roInitialize);
    LookUp(strings, "WindowsCreateString", g_runtime.windowsCreateString);
    LookUp(strings, "WindowsDeleteString", g_runtime.windowsDeleteString);
    LookUp(strings, "WindowsGetStringRawBuffer", g_runtime.windowsGetStringRawBuffer);
    if (g_runtime.roInitialize)
        g_runtime.roInitialize(1);
    return RuntimeTableFilled();
}

const WinRtFunctions& GetWinRtFunctions()
{
    return g_runtime;
}

void SetWinRtFunctionsForTesting(const WinRtFunctions* table)
{
    g_runtime = table ? *table : WinRtFunctions{};
    g_runtimeLoaded = table != nullptr;
}

void XmlEscape(wchar_t* out, const wchar_t* text)
{
    constexpr size_t kLimit = 259;
    size_t length = 0;
    for (const wchar_t* c = text; *c; ++c) {
        const wchar_t* entity = nullptr;
        switch (*c) {
        case L'"':
            entity = L"&quot;";
            break;
        case L'&':
            entity = L"&amp;";
            break;
        case L'\'':
            entity = L"&apos;";
            break;
        case L'<':
            entity = L"&lt;";
            break;
        case L'>':
            entity = L"&gt;";
            break;
        default:
            break;
        }
        const size_t needed = entity ? wcslen(entity) : 1;
        if (length + needed > kLimit)
            break;
        if (entity)
            wmemcpy(out + length, entity, needed);
        else
            out[length] = *c;
        length += needed;
    }
    out[length] = 0;
}

void ReadToastActivatorClassId(wchar_t* out)
{
    ReadMachineSettingString(L"Settings", L"ToastActivatorCLSID", L"", out);
    CLSID id;
    if (!ParseClassId(out, id))
        out[0] = 0;
}

HRESULT SetShortcutAppIdentity(IShellLinkW* link)
{
    IPropertyStore* store = nullptr;
    HRESULT result = link->QueryInterface(IID_IPropertyStore, reinterpret_cast<void**>(&store));
    if (FAILED(result) || !store)
        return FAILED(result) ? result : E_NOINTERFACE;
    HRESULT first = S_OK;
    result = SetStringProperty(store, kAppIdKey, kAppUserModelId);
    if (FAILED(result))
        first = result;
    wchar_t classText[260];
    ReadToastActivatorClassId(classText);
    CLSID classId;
    if (ParseClassId(classText, classId)) {
        result = SetClassIdProperty(store, kToastActivatorKey, classId);
        if (FAILED(result) && SUCCEEDED(first))
            first = result;
    }
    result = store->Commit();
    store->Release();
    return FAILED(first) ? first : result;
}

void WriteToastActivatorServer(const wchar_t* executablePath)
{
    wchar_t classId[260];
    ReadToastActivatorClassId(classId);
    if (!classId[0]) {
        CreateGuidText(classId);
        if (!classId[0])
            return;
        WriteMachineSettingString(L"Settings", L"ToastActivatorCLSID", classId);
    }
    wchar_t key[260];
    FormatLocalServerKey(key, classId);
    wchar_t command[260];
    FormatToBuffer(command, L"\"%s\" -systemnotifyevent", executablePath);
    WriteRegistryString(HKEY_CURRENT_USER, key, L"", command);
}

void RemoveToastActivatorServer()
{
    wchar_t classId[260];
    ReadToastActivatorClassId(classId);
    if (!classId[0])
        return;
    wchar_t key[260];
    FormatLocalServerKey(key, classId);
    DeleteRegistryTree(HKEY_CURRENT_USER, key);
}

void RegisterToastActivator()
{
    CoAddRefServerProcess();
    wchar_t classText[260];
    ReadToastActivatorClassId(classText);
    CLSID classId;
    if (!ParseClassId(classText, classId) || _wcsicmp(classText, g_registeredClassId) == 0)
        return;
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IClassFactory* factory = CreateToastActivatorFactory();
    if (factory) {
        DWORD cookie = 0;
        if (SUCCEEDED(CoRegisterClassObject(classId, factory, CLSCTX_LOCAL_SERVER,
                                            REGCLS_MULTIPLEUSE | REGCLS_SUSPENDED, &cookie))) {
            CoResumeClassObjects();
            CopyToBufferW(g_registeredClassId, classText, 260);
            g_registrationCookie = cookie;
        }
        factory->Release();
    }
    if (SUCCEEDED(com))
        CoUninitialize();
}

void RevokeToastActivator()
{
    if (!g_registeredClassId[0])
        return;
    CoRevokeClassObject(g_registrationCookie);
    g_registrationCookie = 0;
    g_registeredClassId[0] = 0;
}

void RunToastActivationLoop()
{
    const HRESULT com = CoInitialize(nullptr);
    RegisterToastActivator();
    LoadWinRtFunctions();
    // Without a registered activator no activation can come: the process ends at once rather than wait
    // for ever.
    MSG message;
    while (g_registeredClassId[0] && GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
        if (g_activated)
            break;
    }
    if (SUCCEEDED(com))
        CoUninitialize();
}

bool ShowToastXml(const wchar_t* xml)
{
    if (!g_runtime.roActivateInstance || !g_runtime.windowsCreateString)
        return false;
    ComHolder<IInspectable> instance;
    {
        WinRtString name(L"Windows.Data.Xml.Dom.XmlDocument");
        if (!name.Get() || FAILED(g_runtime.roActivateInstance(name.Get(), instance.Out())) || !instance.Get())
            return false;
    }
    ComHolder<IInspectable> document;
    if (FAILED(instance->QueryInterface(kXmlDocumentIid, document.OutVoid())) || !document.Get())
        return false;
    ComHolder<IXmlDocumentIOAbi> documentIo;
    if (FAILED(instance->QueryInterface(kXmlDocumentIoIid, documentIo.OutVoid())) || !documentIo.Get())
        return false;
    {
        WinRtString text(xml);
        if (!text.Get() || FAILED(documentIo->LoadXml(text.Get())))
            return false;
    }
    ComHolder<IToastNotificationManagerStaticsAbi> manager;
    if (FAILED(GetFactory(L"Windows.UI.Notifications.ToastNotificationManager", kToastManagerStaticsIid,
                          manager.OutVoid())))
        return false;
    ComHolder<IToastNotifierAbi> notifier;
    {
        WinRtString id(kAppUserModelId);
        if (!id.Get() || FAILED(manager->CreateToastNotifierWithId(id.Get(), notifier.Out())) || !notifier.Get())
            return false;
    }
    ComHolder<IToastNotificationFactoryAbi> factory;
    if (FAILED(GetFactory(L"Windows.UI.Notifications.ToastNotification", kToastNotificationFactoryIid,
                          factory.OutVoid())))
        return false;
    ComHolder<IInspectable> notification;
    if (FAILED(factory->CreateToastNotification(document.Get(), notification.Out())) || !notification.Get())
        return false;
    return SUCCEEDED(notifier->Show(notification.Get()));
}

void ShowInstalledToast()
{
    if (!IsWindows10OrLater())
        return;
    wchar_t title[260];
    wchar_t body[260];
    XmlEscape(title, kInstalledTitle);
    XmlEscape(body, kInstalledBody);
    wchar_t xml[1024];
    FormatToSizedBuffer(xml, 1024, kToastTemplate, title, body);
    ShowToastXml(xml);
}

void RemoveUserToasts()
{
    if (!IsWindows10OrLater())
        return;
    ComHolder<IToastNotificationManagerStatics2Abi> manager;
    if (FAILED(GetFactory(L"Windows.UI.Notifications.ToastNotificationManager", kToastManagerStatics2Iid,
                          manager.OutVoid())))
        return;
    ComHolder<IToastNotificationHistoryAbi> history;
    if (FAILED(manager->get_History(history.Out())) || !history.Get())
        return;
    WinRtString group(L"User");
    WinRtString id(kAppUserModelId);
    if (group.Get() && id.Get())
        history->RemoveGroupWithId(group.Get(), id.Get());
}

bool WasToastActivated()
{
    return g_activated;
}

void ResetToastActivationForTesting()
{
    g_activated = false;
}

void SetToastProgramStarterForTesting(bool (*start)(const wchar_t* commandLine))
{
    g_startProgram = start;
}

IClassFactory* CreateToastActivatorFactory()
{
    return new (std::nothrow) ToastActivatorFactory();
}
