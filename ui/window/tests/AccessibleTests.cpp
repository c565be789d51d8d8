#include "ui/window/LAccessible.h"

#include "foundation/system/WindowsVersion.h"

#include <gtest/gtest.h>

#include <oleauto.h>

#include <string>

namespace {

VARIANT ChildId(long id)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

std::wstring Name(IAccessible* object, long child, HRESULT* result = nullptr)
{
    BSTR name = nullptr;
    const HRESULT hr = object->get_accName(ChildId(child), &name);
    if (result)
        *result = hr;
    std::wstring text = name ? name : L"";
    SysFreeString(name);
    return text;
}

class AccessibleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window = CreateWindowExW(0, L"Static", L"Canvas", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                   nullptr, nullptr);
        ASSERT_NE(m_window, nullptr);
        m_originalProcedure = GetWindowLongPtrW(m_window, GWLP_WNDPROC);
    }
    void TearDown() override
    {
        SetOleaccHiddenForTesting(false);
        if (IsWindow(m_window))
            DestroyWindow(m_window);
    }
    HWND m_window = nullptr;
    LONG_PTR m_originalProcedure = 0;
};

TEST_F(AccessibleTest, BoundWindowAnswersWithItsOwnObject)
{
    LAccessibilityBinding binding;
    BindAccessibility(binding, m_window);
    ASSERT_NE(binding.object, nullptr);
    EXPECT_EQ(binding.window, m_window);
    EXPECT_EQ(GetPropW(m_window, L"AccPtr"), static_cast<IAccessible*>(binding.object));
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(GetPropW(m_window, L"AccWndProc")), m_originalProcedure);
    EXPECT_NE(SendMessageW(m_window, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT)), 0);
    // Other messages still reach the window's own procedure.
    SetWindowTextW(m_window, L"Renamed");
    wchar_t text[32];
    GetWindowTextW(m_window, text, 32);
    EXPECT_STREQ(text, L"Renamed");

    // Binding again replaces the object and keeps one subclass.
    // Once oleacc has answered WM_GETOBJECT (in this test or an earlier one of the program) the system may
    // hold references of its own, so the count is compared with the one before binding again.
    LAccessible* first = binding.object;
    const ULONG held = first->AddRef();
    BindAccessibility(binding, m_window);
    EXPECT_NE(binding.object, first);
    EXPECT_EQ(first->Release(), held - 2); // the binding gave its reference back
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(GetPropW(m_window, L"AccWndProc")), m_originalProcedure);
}

TEST_F(AccessibleTest, NameRoleAndInterfaces)
{
    LAccessibilityBinding binding;
    BindAccessibility(binding, m_window);
    LAccessible* object = binding.object;
    ASSERT_NE(object->StandardObject(), nullptr);

    // Without an own name the window itself reports the standard object's name; children the empty one.
    EXPECT_EQ(Name(object, CHILDID_SELF), Name(object->StandardObject(), CHILDID_SELF));
    EXPECT_EQ(Name(object, 1), L"");
    binding.SetName(L"Drawing canvas");
    EXPECT_EQ(Name(object, CHILDID_SELF), L"Drawing canvas");
    EXPECT_EQ(Name(object, 1), L"Drawing canvas");
    EXPECT_EQ(object->get_accName(ChildId(CHILDID_SELF), nullptr), E_INVALIDARG);

    VARIANT role;
    ASSERT_EQ(object->get_accRole(ChildId(CHILDID_SELF), &role), S_OK);
    EXPECT_EQ(role.vt, VT_I4);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_CLIENT);
    EXPECT_EQ(object->get_accRole(ChildId(CHILDID_SELF), nullptr), E_INVALIDARG);

    struct Case {
        IID iid;
        HRESULT expected;
    };
    for (const Case& c : {Case{IID_IUnknown, S_OK}, Case{IID_IDispatch, S_OK}, Case{IID_IAccessible, S_OK},
                          Case{IID_IStream, E_NOINTERFACE}}) {
        void* out = reinterpret_cast<void*>(1);
        EXPECT_EQ(object->QueryInterface(c.iid, &out), c.expected);
        if (c.expected == S_OK) {
            EXPECT_EQ(out, static_cast<IAccessible*>(object));
            object->Release();
        } else {
            EXPECT_EQ(out, nullptr);
        }
    }
    UINT count = 5;
    EXPECT_EQ(object->GetTypeInfoCount(&count), E_NOTIMPL);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(object->GetTypeInfoCount(nullptr), E_INVALIDARG);

    long children = -1;
    EXPECT_EQ(object->get_accChildCount(&children), object->StandardObject()->get_accChildCount(&children));
}

TEST_F(AccessibleTest, WithoutOleaccForwardedQueriesAreDisconnected)
{
    SetOleaccHiddenForTesting(true);
    LAccessibilityBinding binding;
    BindAccessibility(binding, m_window);
    LAccessible* object = binding.object;
    EXPECT_EQ(object->StandardObject(), nullptr);
    long count = 0;
    EXPECT_EQ(object->get_accChildCount(&count), RPC_E_DISCONNECTED);
    VARIANT state;
    EXPECT_EQ(object->get_accState(ChildId(CHILDID_SELF), &state), RPC_E_DISCONNECTED);
    long x, y, w, h;
    EXPECT_EQ(object->accLocation(&x, &y, &w, &h, ChildId(CHILDID_SELF)), RPC_E_DISCONNECTED);
    binding.SetName(L"Canvas");
    EXPECT_EQ(Name(object, CHILDID_SELF), L"Canvas");
    VARIANT role;
    EXPECT_EQ(object->get_accRole(ChildId(CHILDID_SELF), &role), S_OK);
    EXPECT_EQ(SendMessageW(m_window, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT)), 0);
}

TEST_F(AccessibleTest, BindingGoneRestoresTheWindowProcedure)
{
    {
        LAccessibilityBinding binding;
        BindAccessibility(binding, m_window);
        EXPECT_NE(GetWindowLongPtrW(m_window, GWLP_WNDPROC), m_originalProcedure);
    }
    EXPECT_EQ(GetWindowLongPtrW(m_window, GWLP_WNDPROC), m_originalProcedure);
    EXPECT_EQ(GetPropW(m_window, L"AccPtr"), nullptr);
    EXPECT_EQ(GetPropW(m_window, L"AccWndProc"), nullptr);
}

uint32_t g_major = 0, g_minor = 0;

bool FakeVersionAccessible(OSVERSIONINFOEXW& info)
{
    info = {};
    info.dwOSVersionInfoSize = sizeof(info);
    info.dwMajorVersion = g_major;
    info.dwMinorVersion = g_minor;
    info.dwBuildNumber = g_major >= 10 ? 19045 : 9600;
    return true;
}
bool FakeVerifyAccessible(uint32_t major, uint32_t minor, uint16_t, uint16_t)
{
    return g_major > major || (g_major == major && g_minor >= minor);
}
bool FakeReadAccessible(const wchar_t*, wchar_t*, uint32_t)
{
    return false;
}
bool NotWineAccessible()
{
    return false;
}
const OsVersionSource kFakeSystem = {FakeVersionAccessible, FakeVerifyAccessible, FakeReadAccessible,
                                     NotWineAccessible};

TEST(TextScaleTest, OneWithoutTheWindowsRuntimeSettings)
{
    // Wine answers false to every Windows 10 test; Windows 8.1 has no text scale; on "Windows 10" the
    // runtime query runs, and Wine's settings object answers no larger text.
    EXPECT_EQ(GetTextScaleFactor(), 1.0);
    for (uint32_t major : {6u, 10u}) {
        g_major = major;
        g_minor = major == 6 ? 3 : 0;
        SetOsVersionSourceForTesting(&kFakeSystem);
        EXPECT_EQ(GetTextScaleFactor(), 1.0) << major;
        SetOsVersionSourceForTesting(nullptr);
    }
}

} // namespace
