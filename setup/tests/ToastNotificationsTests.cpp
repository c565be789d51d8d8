#include "setup/ToastNotifications.h"

#include "foundation/settings/LSettings.h"
#include "setup/WinRtInterfaces.h"
#include "setup/tests/ShellRegistrationFixture.h"
#include "testsupport/GuardedBytes.h"

#include <objbase.h>

#include <string>
#include <thread>
#include <vector>

using namespace shellreg;

namespace {

// The activator's callback interface as Windows calls it.
struct ActivationCallback : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Activate(LPCWSTR applicationId, LPCWSTR arguments, const void* data,
                                               ULONG count) = 0;
};
constexpr IID kActivationCallback = {0x53E31837, 0x6600, 0x4A81, {0x93, 0x95, 0x75, 0xCF, 0xFE, 0x74, 0x6F, 0x94}};

std::vector<std::wstring> g_toastStarts;

bool RecordToastStart(const wchar_t* commandLine)
{
    g_toastStarts.push_back(commandLine);
    return true;
}

// ---- A Windows Runtime of doubles: runtime strings are heap texts, objects count themselves. ----

constexpr IID kInspectableIid = {0xAF86E2E0, 0xB12D, 0x4C6A, {0x9C, 0x5A, 0xD7, 0xAA, 0x65, 0x10, 0x1E, 0x90}};

int g_liveToastObjects = 0;
int g_liveToastStrings = 0;
std::wstring g_loadedXml;
std::wstring g_notifierId;
int g_shownToasts = 0;
std::wstring g_removedGroup;
std::wstring g_removedGroupApp;
// The step that fails: 0 none, 1 activation, 2 the manager's factory, 3 a null notifier, 4 the
// notification's factory, 5 the notification, 6 showing it.
int g_failingToastStep = 0;

std::wstring FromHstring(HSTRING text)
{
    return text ? *reinterpret_cast<std::wstring*>(text) : std::wstring();
}

HRESULT WINAPI FakeCreateString(const wchar_t* text, UINT32 length, HSTRING* out)
{
    *out = reinterpret_cast<HSTRING>(new std::wstring(text, length));
    ++g_liveToastStrings;
    return S_OK;
}

HRESULT WINAPI FakeDeleteString(HSTRING text)
{
    delete reinterpret_cast<std::wstring*>(text);
    --g_liveToastStrings;
    return S_OK;
}

template <typename Interface>
class FakeRuntimeObject : public Interface {
public:
    FakeRuntimeObject() { ++g_liveToastObjects; }
    virtual ~FakeRuntimeObject() { --g_liveToastObjects; }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, kInspectableIid) || Answers(iid)) {
            *out = static_cast<Interface*>(this);
            this->AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetIids(ULONG*, IID**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HSTRING*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTrustLevel(TrustLevel*) override { return E_NOTIMPL; }

protected:
    virtual bool Answers(REFIID) { return false; }

private:
    ULONG m_references = 1;
};

class FakeXmlDocument final : public FakeRuntimeObject<IXmlDocumentIOAbi> {
    bool Answers(REFIID iid) override { return IsEqualIID(iid, kXmlDocumentIid) || IsEqualIID(iid, kXmlDocumentIoIid); }
    HRESULT STDMETHODCALLTYPE LoadXml(HSTRING xml) override
    {
        g_loadedXml = FromHstring(xml);
        return S_OK;
    }
};

class FakeNotification final : public FakeRuntimeObject<IInspectable> {};

class FakeNotifier final : public FakeRuntimeObject<IToastNotifierAbi> {
    HRESULT STDMETHODCALLTYPE Show(IInspectable* notification) override
    {
        if (g_failingToastStep == 6 || !notification)
            return E_FAIL;
        ++g_shownToasts;
        return S_OK;
    }
};

class FakeToastManager final : public FakeRuntimeObject<IToastNotificationManagerStaticsAbi> {
    bool Answers(REFIID iid) override { return IsEqualIID(iid, kToastManagerStaticsIid); }
    HRESULT STDMETHODCALLTYPE CreateToastNotifier(IToastNotifierAbi**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateToastNotifierWithId(HSTRING id, IToastNotifierAbi** notifier) override
    {
        g_notifierId = FromHstring(id);
        *notifier = g_failingToastStep == 3 ? nullptr : new FakeNotifier();
        return S_OK;
    }
};

class FakeNotificationFactory final : public FakeRuntimeObject<IToastNotificationFactoryAbi> {
    bool Answers(REFIID iid) override { return IsEqualIID(iid, kToastNotificationFactoryIid); }
    HRESULT STDMETHODCALLTYPE CreateToastNotification(IInspectable* document, IInspectable** notification) override
    {
        *notification = nullptr;
        if (g_failingToastStep == 5 || !document)
            return E_FAIL;
        *notification = new FakeNotification();
        return S_OK;
    }
};

class FakeHistory final : public FakeRuntimeObject<IToastNotificationHistoryAbi> {
    HRESULT STDMETHODCALLTYPE RemoveGroup(HSTRING) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RemoveGroupWithId(HSTRING group, HSTRING application) override
    {
        g_removedGroup = FromHstring(group);
        g_removedGroupApp = FromHstring(application);
        return S_OK;
    }
};

class FakeToastManager2 final : public FakeRuntimeObject<IToastNotificationManagerStatics2Abi> {
    bool Answers(REFIID iid) override { return IsEqualIID(iid, kToastManagerStatics2Iid); }
    HRESULT STDMETHODCALLTYPE get_History(IToastNotificationHistoryAbi** history) override
    {
        *history = new FakeHistory();
        return S_OK;
    }
};

HRESULT WINAPI FakeActivateInstance(HSTRING name, IInspectable** instance)
{
    *instance = nullptr;
    if (g_failingToastStep == 1 || FromHstring(name) != L"Windows.Data.Xml.Dom.XmlDocument")
        return E_FAIL;
    *instance = new FakeXmlDocument();
    return S_OK;
}

HRESULT WINAPI FakeGetActivationFactory(HSTRING name, REFIID iid, void** factory)
{
    *factory = nullptr;
    const std::wstring className = FromHstring(name);
    IInspectable* object = nullptr;
    if (className == L"Windows.UI.Notifications.ToastNotificationManager" && g_failingToastStep != 2)
        object = IsEqualIID(iid, kToastManagerStatics2Iid) ? static_cast<IInspectable*>(new FakeToastManager2())
                                                           : new FakeToastManager();
    else if (className == L"Windows.UI.Notifications.ToastNotification" && g_failingToastStep != 4)
        object = new FakeNotificationFactory();
    if (!object)
        return E_FAIL;
    const HRESULT result = object->QueryInterface(iid, factory);
    object->Release();
    return result;
}

const WinRtFunctions kFakeRuntime = {FakeGetActivationFactory, FakeActivateInstance, nullptr,
                                     FakeCreateString,         FakeDeleteString,     nullptr};

class ToastNotificationsTest : public ShellRegistrationFixture {
protected:
    void SetUp() override
    {
        ShellRegistrationFixture::SetUp();
        g_liveToastObjects = g_liveToastStrings = g_shownToasts = g_failingToastStep = 0;
        g_loadedXml.clear();
        g_notifierId.clear();
        g_toastStarts.clear();
        SetToastProgramStarterForTesting(RecordToastStart);
        ResetToastActivationForTesting();
    }
    void TearDown() override
    {
        SetWinRtFunctionsForTesting(nullptr);
        SetToastProgramStarterForTesting(nullptr);
        ResetToastActivationForTesting();
        ShellRegistrationFixture::TearDown();
    }
};

} // namespace

TEST(ToastXmlEscape, SpecialCharactersBecomeEntitiesAndLongTextsAreCutWhole)
{
    struct Case {
        std::wstring text;
        std::wstring expected;
    } const cases[] = {
            {L"Tom & Jerry <3", L"Tom &amp; Jerry &lt;3"},
            {L"\"a\" 'b' >", L"&quot;a&quot; &apos;b&apos; &gt;"},
            {L"", L""},
            {std::wstring(300, L'x'), std::wstring(259, L'x')},
            // An entity that does not fit whole is dropped, and nothing after it is taken.
            {std::wstring(257, L'y') + L"&z", std::wstring(257, L'y')},
            {std::wstring(254, L'y') + L"&z", std::wstring(254, L'y') + L"&amp;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        // The destination's 260 units end right before a no-access page.
        GuardedBytes out(260 * sizeof(wchar_t));
        ASSERT_TRUE(out.IsValid());
        XmlEscape(out.wide(), c.text.c_str());
        EXPECT_EQ(c.expected, out.w_str());
    }
}

TEST(ToastActivatorFactoryTest, RefusesAggregationAndUnknownInterfacesWithNullResults)
{
    IClassFactory* factory = CreateToastActivatorFactory();
    ASSERT_NE(nullptr, factory);
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(CLASS_E_NOAGGREGATION, factory->CreateInstance(reinterpret_cast<IUnknown*>(factory), IID_IUnknown, &out));
    EXPECT_EQ(nullptr, out);
    out = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, factory->CreateInstance(nullptr, IID_IDispatch, &out));
    EXPECT_EQ(nullptr, out);
    out = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, factory->QueryInterface(IID_IDispatch, &out));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(S_OK, factory->LockServer(TRUE));
    ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, kActivationCallback, &out));
    IUnknown* activator = static_cast<IUnknown*>(out);
    EXPECT_EQ(E_NOINTERFACE, activator->QueryInterface(IID_IClassFactory, &out));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(0u, activator->Release()) << "the query's reference is the only one";
    EXPECT_EQ(0u, factory->Release());
}

TEST_F(ToastNotificationsTest, ActivatorRegistersAsALocalServerAndAClickStartsTheProgram)
{
    wchar_t program[MAX_PATH] = L"C:\\Program Files\\Qib Software\\Quorvel\\quorvel.exe";
    WriteToastActivatorServer(program);
    wchar_t classId[260];
    ReadToastActivatorClassId(classId);
    ASSERT_EQ(36u, wcslen(classId));
    const std::wstring serverKey = L"SOFTWARE\\Classes\\CLSID\\{" + std::wstring(classId) + L"}\\LocalServer32";
    EXPECT_EQ(L"\"" + std::wstring(program) + L"\" -systemnotifyevent", Text(HKEY_CURRENT_USER, serverKey));
    WriteToastActivatorServer(program);
    wchar_t again[260];
    ReadToastActivatorClassId(again);
    EXPECT_STREQ(classId, again) << "the class id is made once";

    // The program registers with COM already initialised for its thread, as the test does.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    RegisterToastActivator();
    CLSID id;
    ASSERT_EQ(RPC_S_OK, UuidFromStringW(reinterpret_cast<RPC_WSTR>(classId), &id));
    ActivationCallback* callback = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(id, nullptr, CLSCTX_LOCAL_SERVER, kActivationCallback,
                                     reinterpret_cast<void**>(&callback)));
    EXPECT_FALSE(WasToastActivated());
    EXPECT_EQ(S_OK, callback->Activate(kAppUserModelId, L"", nullptr, 0));
    callback->Release();
    EXPECT_TRUE(WasToastActivated());
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    ASSERT_EQ(1u, g_toastStarts.size());
    EXPECT_EQ(L"\"" + std::wstring(self) + L"\" -systemnotifyeventopenapp", g_toastStarts[0]);

    if (SUCCEEDED(com))
        CoUninitialize();
    RemoveToastActivatorServer();
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, serverKey));
    SHDeleteKeyW(HKEY_CURRENT_USER, (L"SOFTWARE\\Classes\\CLSID\\{" + std::wstring(classId) + L"}").c_str());
}

TEST_F(ToastNotificationsTest, WithoutAUsableClassIdNothingIsRemovedAndANewOneIsMade)
{
    const wchar_t* otherKey = L"SOFTWARE\\Classes\\CLSID\\{00000000-1111-2222-3333-444444444444}\\LocalServer32";
    SetText(HKEY_CURRENT_USER, otherKey, L"", L"other.exe");
    RemoveToastActivatorServer();
    EXPECT_EQ(L"other.exe", Text(HKEY_CURRENT_USER, otherKey));
    // A stored value that is no class id (every user may write that key) is never used in a key path.
    WriteMachineSettingString(L"Settings", L"ToastActivatorCLSID", L"x}\\..\\..\\Environment");
    RemoveToastActivatorServer();
    EXPECT_EQ(L"other.exe", Text(HKEY_CURRENT_USER, otherKey));
    WriteToastActivatorServer(L"C:\\Q\\quorvel.exe");
    wchar_t classId[260];
    ReadToastActivatorClassId(classId);
    EXPECT_EQ(36u, wcslen(classId));
    RemoveToastActivatorServer();
    SHDeleteKeyW(HKEY_CURRENT_USER, (L"SOFTWARE\\Classes\\CLSID\\{" + std::wstring(classId) + L"}").c_str());
    SHDeleteKeyW(HKEY_CURRENT_USER, L"SOFTWARE\\Classes\\CLSID\\{00000000-1111-2222-3333-444444444444}");
}

TEST_F(ToastNotificationsTest, InstalledToastGoesThroughTheRuntimeAndEveryObjectIsReleased)
{
    WindowsVersionScope windows10(false);
    SetWinRtFunctionsForTesting(&kFakeRuntime);
    ShowInstalledToast();
    EXPECT_EQ(L"<toast><visual><binding template='ToastGeneric'><text>Quorvel Graphic Design Software has been "
              L"installed</text><text>Click here to run Quorvel</text></binding></visual></toast>",
              g_loadedXml);
    EXPECT_EQ(kAppUserModelId, g_notifierId);
    EXPECT_EQ(1, g_shownToasts);
    EXPECT_EQ(0, g_liveToastObjects);
    EXPECT_EQ(0, g_liveToastStrings);

    RemoveUserToasts();
    EXPECT_EQ(L"User", g_removedGroup);
    EXPECT_EQ(kAppUserModelId, g_removedGroupApp);
    EXPECT_EQ(0, g_liveToastObjects);
    EXPECT_EQ(0, g_liveToastStrings);
}

TEST_F(ToastNotificationsTest, EachFailingStepEndsTheToastWithFalseAndReleasesWhatWasObtained)
{
    SetWinRtFunctionsForTesting(&kFakeRuntime);
    for (int step = 1; step <= 6; ++step) {
        SCOPED_TRACE(step);
        g_failingToastStep = step;
        EXPECT_FALSE(ShowToastXml(L"<toast/>"));
        EXPECT_EQ(0, g_liveToastObjects);
        EXPECT_EQ(0, g_liveToastStrings);
    }
    EXPECT_EQ(0, g_shownToasts);
    g_failingToastStep = 0;
    EXPECT_TRUE(ShowToastXml(L"<toast/>"));
    // Without the runtime functions every toast fails quietly.
    SetWinRtFunctionsForTesting(nullptr);
    EXPECT_FALSE(ShowToastXml(L"<toast/>"));
}

TEST_F(ToastNotificationsTest, TheSystemRuntimeLoadsOnceFromWindows8AndWinesLacksTheToastClasses)
{
    // The runtime initialises the thread it is loaded on: a thread of its own.
    std::thread([] {
        EXPECT_FALSE(LoadWinRtFunctions()) << "Wine answers \"before Windows 8\"";
        EXPECT_EQ(nullptr, GetWinRtFunctions().roActivateInstance);
        WindowsVersionScope windows10(false);
        EXPECT_TRUE(LoadWinRtFunctions());
        const auto activate = GetWinRtFunctions().roActivateInstance;
        EXPECT_NE(nullptr, activate);
        EXPECT_TRUE(LoadWinRtFunctions());
        EXPECT_EQ(activate, GetWinRtFunctions().roActivateInstance);
        EXPECT_FALSE(ShowToastXml(L"<toast/>"));
    }).join();
}
