#include "setup/PackageManagerWinRt.h"

#include "setup/ComHolder.h"
#include "setup/ComObjectBase.h"
#include "setup/ToastNotifications.h"

#include <windows.h>
#include <inspectable.h>
#include <objbase.h>
#include <sddl.h>

#include <cwchar>
#include <new>

namespace {

// The distinguished name of the certificate that signs the maker's packages.
constexpr wchar_t kPackagePublisher[] = L"CN=Qib Software Ltd, O=Qib Software Ltd, L=London, C=GB";

constexpr IID kUriFactoryIid = {0x44A9796F, 0x723E, 0x4FDF, {0xA2, 0x18, 0x03, 0x3E, 0x75, 0xB0, 0xC0, 0x84}};
constexpr IID kAddPackageOptionsIid = {0x05CEE018, 0xF68F, 0x422B, {0x95, 0xA4, 0x66, 0x67, 0x9E, 0xC7, 0x7F, 0xC0}};
constexpr IID kPackageManager9Iid = {0x1AA79035, 0xCC71, 0x4B2E, {0x80, 0xA6, 0xC7, 0x04, 0x1D, 0x85, 0x79, 0xA7}};
constexpr IID kPackageManagerIid = {0x9A7D4B65, 0x5E8F, 0x4FC7, {0xA2, 0xE5, 0x7F, 0x69, 0x25, 0xCB, 0x8B, 0x53}};
constexpr IID kPackageIid = {0x163C792F, 0xBD75, 0x413C, {0xBF, 0x23, 0xB1, 0xFE, 0x7B, 0x95, 0xD8, 0x25}};
constexpr IID kCompletedHandlerIid = {0x6E1C7129, 0x61E0, 0x5D88, {0x9F, 0xD4, 0xF3, 0xCE, 0x65, 0xA0, 0x57, 0x19}};
constexpr IID kAsyncInfoIid = {0x00000036, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr int kAsyncCompleted = 1;

// The slots of the runtime interfaces used here, up to the last method called.
struct IUriFactoryAbi : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE CreateUri(HSTRING text, IInspectable** uri) = 0;
};

struct IAddPackageOptionsAbi : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE get_DependencyPackageUris(IInspectable** value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_TargetVolume(IInspectable** value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_TargetVolume(IInspectable* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_OptionalPackageFamilyNames(IInspectable** value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_OptionalPackageUris(IInspectable** value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_RelatedPackageUris(IInspectable** value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ExternalLocationUri(IInspectable** value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ExternalLocationUri(IInspectable* value) = 0;
};

struct IAsyncOperationAbi : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE put_Progress(IUnknown* handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Progress(IUnknown** handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Completed(IUnknown* handler) = 0;
};

struct IAsyncInfoAbi : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE get_Id(UINT32* id) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Status(int* status) = 0;
};

struct IPackageManager9Abi : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE FindProvisionedPackages(IInspectable** packages) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddPackageByUriAsync(IInspectable* uri, IInspectable* options,
                                                           IAsyncOperationAbi** operation) = 0;
};

struct IPackageManagerAbi : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE AddPackageAsync(IInspectable*, IInspectable*, int, IAsyncOperationAbi**) = 0;
    virtual HRESULT STDMETHODCALLTYPE UpdatePackageAsync(IInspectable*, IInspectable*, int, IAsyncOperationAbi**) = 0;
    virtual HRESULT STDMETHODCALLTYPE RemovePackageAsync(HSTRING fullName, IAsyncOperationAbi** operation) = 0;
    virtual HRESULT STDMETHODCALLTYPE StagePackageAsync(IInspectable*, IInspectable*, IAsyncOperationAbi**) = 0;
    virtual HRESULT STDMETHODCALLTYPE RegisterPackageAsync(IInspectable*, IInspectable*, int, IAsyncOperationAbi**) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindPackages(IInspectable**) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindPackagesByUserSecurityId(HSTRING, IInspectable**) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindPackagesByNamePublisher(HSTRING, HSTRING, IInspectable**) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindPackagesByUserSecurityIdNamePublisher(HSTRING user, HSTRING name,
                                                                                HSTRING publisher,
                                                                                IInspectable** packages) = 0;
};

struct IIteratorAbi : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE get_Current(IInspectable** current) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_HasCurrent(boolean* has) = 0;
    virtual HRESULT STDMETHODCALLTYPE MoveNext(boolean* has) = 0;
};

struct IIterableAbi : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE First(IIteratorAbi** first) = 0;
};

struct PackageVersion {
    UINT16 major;
    UINT16 minor;
    UINT16 build;
    UINT16 revision;
};

struct IPackageIdAbi : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE get_Name(HSTRING*) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Architecture(int*) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ResourceId(HSTRING*) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Publisher(HSTRING*) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_PublisherId(HSTRING*) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Version(PackageVersion* version) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_FullName(HSTRING* name) = 0;
};

struct IPackageAbi : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE get_Id(IPackageIdAbi** id) = 0;
};

// The operation's completion handler: it only signals the event the caller waits on.
class CompletionHandler final : public ComObjectBase<CompletionHandler, IUnknown> {
public:
    explicit CompletionHandler(HANDLE event) : m_event(event) {}
    virtual HRESULT STDMETHODCALLTYPE Invoke(IInspectable*, int)
    {
        SetEvent(m_event);
        return S_OK;
    }
    virtual ~CompletionHandler() = default;
    static const IID& InterfaceId() { return kCompletedHandlerIid; }

private:
    HANDLE m_event;
};

// Waits without time-out for the operation; true when its status is Completed.
bool WaitForAsyncOperation(IAsyncOperationAbi* operation)
{
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!event)
        return false;
    auto* handler = new (std::nothrow) CompletionHandler(event);
    bool completed = false;
    if (handler && SUCCEEDED(operation->put_Completed(handler))) {
        WaitForSingleObject(event, INFINITE);
        ComHolder<IAsyncInfoAbi> info;
        int status = 0;
        completed = SUCCEEDED(operation->QueryInterface(kAsyncInfoIid, info.OutVoid())) && info.Get() &&
                    SUCCEEDED(info->get_Status(&status)) && status == kAsyncCompleted;
    }
    if (handler)
        handler->Release();
    CloseHandle(event);
    return completed;
}

bool ActivateClass(const wchar_t* className, REFIID iid, void** out)
{
    *out = nullptr;
    const WinRtFunctions& runtime = GetWinRtFunctions();
    if (!runtime.roActivateInstance)
        return false;
    WinRtString name(className);
    ComHolder<IInspectable> instance;
    return name.Get() && SUCCEEDED(runtime.roActivateInstance(name.Get(), instance.Out())) && instance.Get() &&
           SUCCEEDED(instance->QueryInterface(iid, out)) && *out;
}

bool CreateUri(IUriFactoryAbi* factory, const wchar_t* text, IInspectable** uri)
{
    WinRtString value(text);
    return value.Get() && SUCCEEDED(factory->CreateUri(value.Get(), uri)) && *uri;
}

// The current user's security identifier as text into 260 characters.
bool GetCurrentUserSid(wchar_t* out)
{
    out[0] = 0;
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    BYTE buffer[512];
    DWORD size = 0;
    wchar_t* text = nullptr;
    const bool read = GetTokenInformation(token, TokenUser, buffer, sizeof(buffer), &size) &&
                      ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text);
    CloseHandle(token);
    if (!read)
        return false;
    wcsncpy(out, text, MAX_PATH - 1);
    out[MAX_PATH - 1] = 0;
    LocalFree(text);
    return true;
}

// Calls visit(package id) for each package of the name and the maker's publisher of the current user;
// true when the list was walked to its end.
template <typename Visit>
bool ForEachPackage(IPackageManagerAbi* manager, const wchar_t* name, Visit visit)
{
    wchar_t sid[MAX_PATH];
    if (!GetCurrentUserSid(sid))
        return false;
    WinRtString user(sid);
    WinRtString packageName(name);
    WinRtString publisher(kPackagePublisher);
    ComHolder<IInspectable> found;
    ComHolder<IIterableAbi> packages;
    ComHolder<IIteratorAbi> iterator;
    if (!user.Get() || !packageName.Get() || !publisher.Get() ||
        FAILED(manager->FindPackagesByUserSecurityIdNamePublisher(user.Get(), packageName.Get(), publisher.Get(),
                                                                  found.Out())) ||
        !found.Get())
        return false;
    *packages.Out() = reinterpret_cast<IIterableAbi*>(found.Get());
    found.Get()->AddRef();
    if (FAILED(packages->First(iterator.Out())) || !iterator.Get())
        return false;
    boolean has = false;
    if (FAILED(iterator->get_HasCurrent(&has)))
        return false;
    while (has) {
        ComHolder<IInspectable> current;
        ComHolder<IPackageAbi> package;
        ComHolder<IPackageIdAbi> id;
        if (SUCCEEDED(iterator->get_Current(current.Out())) && current.Get() &&
            SUCCEEDED(current->QueryInterface(kPackageIid, package.OutVoid())) && package.Get() &&
            SUCCEEDED(package->get_Id(id.Out())) && id.Get())
            visit(manager, id.Get());
        if (FAILED(iterator->MoveNext(&has)))
            return false;
    }
    return true;
}

bool OpenPackageManager(IPackageManagerAbi** manager)
{
    return LoadWinRtFunctions() && ActivateClass(L"Windows.Management.Deployment.PackageManager", kPackageManagerIid,
                                                 reinterpret_cast<void**>(manager));
}

// COM for the duration of a call, balanced only when this call initialised it.
struct ComForPackages {
    HRESULT result = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    ~ComForPackages()
    {
        if (SUCCEEDED(result))
            CoUninitialize();
    }
};

} // namespace

bool RegisterSparsePackageWinRt(const wchar_t* packagePath, const wchar_t* externalLocation)
{
    if (!LoadWinRtFunctions())
        return false;
    const WinRtFunctions& runtime = GetWinRtFunctions();
    if (!runtime.roGetActivationFactory)
        return false;
    ComHolder<IUriFactoryAbi> uriFactory;
    {
        WinRtString name(L"Windows.Foundation.Uri");
        if (!name.Get() || FAILED(runtime.roGetActivationFactory(name.Get(), kUriFactoryIid, uriFactory.OutVoid())) ||
            !uriFactory.Get())
            return false;
    }
    ComHolder<IInspectable> packageUri;
    ComHolder<IInspectable> locationUri;
    if (!CreateUri(uriFactory.Get(), packagePath, packageUri.Out()) ||
        !CreateUri(uriFactory.Get(), externalLocation, locationUri.Out()))
        return false;
    ComHolder<IAddPackageOptionsAbi> options;
    if (!ActivateClass(L"Windows.Management.Deployment.AddPackageOptions", kAddPackageOptionsIid, options.OutVoid()) ||
        FAILED(options->put_ExternalLocationUri(locationUri.Get())))
        return false;
    ComHolder<IPackageManager9Abi> manager;
    if (!ActivateClass(L"Windows.Management.Deployment.PackageManager", kPackageManager9Iid, manager.OutVoid()))
        return false;
    ComHolder<IAsyncOperationAbi> operation;
    if (FAILED(manager->AddPackageByUriAsync(packageUri.Get(), options.Get(), operation.Out())) || !operation.Get())
        return false;
    return WaitForAsyncOperation(operation.Get());
}

bool RemovePackagesByNameWinRt(const wchar_t* name)
{
    ComForPackages com;
    ComHolder<IPackageManagerAbi> manager;
    if (!OpenPackageManager(manager.Out()))
        return false;
    return ForEachPackage(manager.Get(), name, [](IPackageManagerAbi* packages, IPackageIdAbi* id) {
        HSTRING fullName = nullptr;
        if (FAILED(id->get_FullName(&fullName)) || !fullName)
            return;
        ComHolder<IAsyncOperationAbi> operation;
        if (SUCCEEDED(packages->RemovePackageAsync(fullName, operation.Out())) && operation.Get())
            WaitForAsyncOperation(operation.Get());
        if (GetWinRtFunctions().windowsDeleteString)
            GetWinRtFunctions().windowsDeleteString(fullName);
    });
}

uint32_t GetPackageMajorVersionWinRt(const wchar_t* name)
{
    ComForPackages com;
    ComHolder<IPackageManagerAbi> manager;
    if (!OpenPackageManager(manager.Out()))
        return 0;
    uint32_t major = 0;
    if (!ForEachPackage(manager.Get(), name, [&major](IPackageManagerAbi*, IPackageIdAbi* id) {
            PackageVersion version = {};
            if (SUCCEEDED(id->get_Version(&version)))
                major = version.major;
        }))
        return 0;
    return major;
}
