#include "foundation/system/WindowsVersion.h"
#include "ui/window/LAccessible.h"
#include "ui/window/ScreenGeometry.h"
#include "ui/window/WindowsRuntime.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace {

// A system that says it is Windows 10, so the runtime look-up runs.
bool Windows10(OSVERSIONINFOEXW& info)
{
    info.dwMajorVersion = 10;
    info.dwMinorVersion = 0;
    info.dwBuildNumber = 19045;
    return true;
}
bool Windows10Verify(uint32_t major, uint32_t minor, uint16_t, uint16_t)
{
    return major < 10 || (major == 10 && minor == 0);
}
bool NoText(const wchar_t*, wchar_t*, uint32_t)
{
    return false;
}
bool NotWineWindowsRuntime()
{
    return false;
}
const OsVersionSource kWindows10WindowsRuntime = {Windows10, Windows10Verify, NoText, NotWineWindowsRuntime};

// One object plays every runtime interface the look-ups ask for: the UISettings instance, the
// UIViewSettings factory's interop interface and the view settings it hands out.
struct FakeRuntimeObject final : LUIViewSettingsInterop {
    struct Settings final : LUIViewSettings {
        FakeRuntimeObject* owner = nullptr;
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
        ULONG STDMETHODCALLTYPE AddRef() override { return ++owner->references; }
        ULONG STDMETHODCALLTYPE Release() override { return --owner->references; }
        HRESULT STDMETHODCALLTYPE GetIids(ULONG*, IID**) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HStringHandle*) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE GetTrustLevel(int*) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE get_UserInteractionMode(int* mode) override
        {
            *mode = owner->mode;
            return S_OK;
        }
    } settings;
    struct TextScale final : LInspectable {
        FakeRuntimeObject* owner = nullptr;
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
        ULONG STDMETHODCALLTYPE AddRef() override { return ++owner->references; }
        ULONG STDMETHODCALLTYPE Release() override { return --owner->references; }
        HRESULT STDMETHODCALLTYPE GetIids(ULONG*, IID**) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HStringHandle*) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE GetTrustLevel(int*) override { return E_NOTIMPL; }
        virtual HRESULT STDMETHODCALLTYPE get_TextScaleFactor(double* factor)
        {
            *factor = owner->scale;
            return S_OK;
        }
    } textScale;

    int mode = 1;
    double scale = 1.5;
    long references = 0;
    HWND askedFor = nullptr;

    FakeRuntimeObject()
    {
        settings.owner = this;
        textScale.owner = this;
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        static const IID kTextScale = {0xBAD82401, 0x2721, 0x44F9, {0xBB, 0x91, 0x2B, 0xB2, 0x28, 0xBE, 0x44, 0x2F}};
        if (IsEqualIID(iid, kTextScale)) {
            *out = &textScale;
            ++references;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE GetIids(ULONG*, IID**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HStringHandle*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTrustLevel(int*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetForWindow(HWND window, REFIID iid, void** out) override
    {
        askedFor = window;
        if (!IsEqualIID(iid, kIidUIViewSettings))
            return E_NOINTERFACE;
        *out = &settings;
        ++references;
        return S_OK;
    }
};

FakeRuntimeObject* g_object = nullptr;
long g_strings = 0; // runtime strings alive

HRESULT WINAPI FakeCreateString(const wchar_t* text, UINT32 length, HStringHandle* string)
{
    ++g_strings;
    *string = new std::wstring(text, length);
    return S_OK;
}
HRESULT WINAPI FakeDeleteString(HStringHandle string)
{
    --g_strings;
    delete static_cast<std::wstring*>(string);
    return S_OK;
}
HRESULT WINAPI FakeActivate(HStringHandle name, IUnknown** instance)
{
    if (*static_cast<std::wstring*>(name) != L"Windows.UI.ViewManagement.UISettings")
        return E_NOINTERFACE;
    *instance = g_object;
    g_object->AddRef();
    return S_OK;
}
HRESULT WINAPI FakeFactory(HStringHandle name, REFIID iid, void** factory)
{
    if (*static_cast<std::wstring*>(name) != L"Windows.UI.ViewManagement.UIViewSettings" ||
        !IsEqualIID(iid, kIidUIViewSettingsInterop))
        return E_NOINTERFACE;
    *factory = static_cast<LUIViewSettingsInterop*>(g_object);
    g_object->AddRef();
    return S_OK;
}

// Installs the fake runtime and "Windows 10" for one test, and takes both out again.
class WindowsRuntimeAnswers : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_object = &object;
        SetOsVersionSourceForTesting(&kWindows10WindowsRuntime);
    }
    void TearDown() override
    {
        SetWindowsRuntimeForTesting(nullptr);
        SetOsVersionSourceForTesting(nullptr);
        g_object = nullptr;
        EXPECT_EQ(object.references, 0); // every interface handed out was released
        EXPECT_EQ(g_strings, 0);
    }
    FakeRuntimeObject object;
};

const WindowsRuntimeEntries kFakeRuntime = {FakeCreateString, FakeDeleteString, FakeActivate, FakeFactory};

TEST_F(WindowsRuntimeAnswers, TabletModeAndInteractionModeComeFromTheWindowsView)
{
    SetWindowsRuntimeForTesting(&kFakeRuntime);
    HWND window = GetDesktopWindow();
    struct Case {
        int mode;
        bool tablet;
        int interaction;
    } cases[] = {{1, true, 1}, {0, false, 0}, {7, false, -1}}; // an unknown mode is no answer
    for (const Case& c : cases) {
        object.mode = c.mode;
        EXPECT_EQ(IsTabletMode(window), c.tablet) << c.mode;
        EXPECT_EQ(QueryUserInteractionMode(window), c.interaction) << c.mode;
        EXPECT_EQ(object.askedFor, window);
    }
}

TEST_F(WindowsRuntimeAnswers, FallBackWhenAnEntryIsMissingOrTheSystemHasNoRuntime)
{
    // Each entry missing in turn gives today's answers (not tablet, no mode, scale 1) to the
    // questions that need it.
    for (int missing = 0; missing < 4; ++missing) {
        WindowsRuntimeEntries entries = kFakeRuntime;
        if (missing == 0)
            entries.createString = nullptr;
        if (missing == 1)
            entries.deleteString = nullptr;
        if (missing == 2)
            entries.activateInstance = nullptr;
        if (missing == 3)
            entries.getActivationFactory = nullptr;
        SetWindowsRuntimeForTesting(&entries);
        EXPECT_EQ(IsTabletMode(GetDesktopWindow()), missing == 2) << missing;
        EXPECT_EQ(QueryUserInteractionMode(GetDesktopWindow()), missing == 2 ? 1 : -1) << missing;
        if (missing != 3) { // the text scale goes through the same look-up and falls back too
            EXPECT_EQ(GetTextScaleFactor(), 1.0) << missing;
        }
        SetWindowsRuntimeForTesting(nullptr);
    }
    // Wine's combase has no UIViewSettings: the real look-up fails and the fall-back is taken.
    EXPECT_FALSE(IsTabletMode(GetDesktopWindow()));
    EXPECT_EQ(QueryUserInteractionMode(GetDesktopWindow()), -1);
    // Before Windows 10 nothing is asked.
    SetOsVersionSourceForTesting(nullptr);
    SetWindowsRuntimeForTesting(&kFakeRuntime);
    object.askedFor = nullptr;
    EXPECT_FALSE(IsTabletMode(GetDesktopWindow()));
    EXPECT_EQ(QueryUserInteractionMode(GetDesktopWindow()), -1);
    EXPECT_EQ(object.askedFor, nullptr);
}

HRESULT WINAPI FailingCreateString(const wchar_t*, UINT32, HStringHandle* string)
{
    *string = reinterpret_cast<HStringHandle>(0x1); // a failing call may leave anything behind
    return E_OUTOFMEMORY;
}

TEST_F(WindowsRuntimeAnswers, RuntimeStringsCountUtf16UnitsAndStayNullOnFailure)
{
    // The length is in UTF-16 units without the terminator: the surrogate pair counts two.
    HStringHandle string = reinterpret_cast<HStringHandle>(0x1);
    ASSERT_TRUE(CreateWinRtString(kFakeRuntime, L"Toast\xD83D\xDE00", &string));
    ASSERT_NE(nullptr, string);
    EXPECT_EQ(std::wstring(L"Toast\xD83D\xDE00"), *static_cast<std::wstring*>(string));
    EXPECT_EQ(7u, static_cast<std::wstring*>(string)->size());
    FakeDeleteString(string);

    WindowsRuntimeEntries missing = kFakeRuntime;
    missing.createString = nullptr;
    WindowsRuntimeEntries failing = kFakeRuntime;
    failing.createString = FailingCreateString;
    for (const WindowsRuntimeEntries* entries : {&missing, &failing}) {
        string = reinterpret_cast<HStringHandle>(0x1);
        EXPECT_FALSE(CreateWinRtString(*entries, L"Windows.UI.ViewManagement.UISettings", &string));
        EXPECT_EQ(nullptr, string);
    }

    // combase.dll as the system has it: a string when WindowsCreateString is there, else none.
    LWindowsRuntime runtime;
    string = reinterpret_cast<HStringHandle>(0x1);
    const bool made = CreateWinRtString(runtime.Entries(), L"Windows.UI.ViewManagement.UISettings", &string);
    EXPECT_EQ(made, runtime.Entries().createString != nullptr);
    EXPECT_EQ(made, string != nullptr);
    if (made && runtime.Entries().deleteString)
        runtime.Entries().deleteString(string);
}

} // namespace
