#include "ui/window/LAccessible.h"

#include "foundation/system/WindowsVersion.h"
#include "ui/window/WindowsRuntime.h"

#include <cwchar>
#include <new>

namespace {

constexpr wchar_t kOldProcedureProperty[] = L"AccWndProc";
constexpr wchar_t kObjectProperty[] = L"AccPtr";

const IID kIidAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
const IID kIidDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID kIidUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

using CreateStdAccessibleObjectFunction = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
using LresultFromObjectFunction = LRESULT(WINAPI*)(REFIID, WPARAM, IUnknown*);

bool g_oleaccHidden = false;

struct OleaccEntries {
    CreateStdAccessibleObjectFunction createStandard = nullptr;
    LresultFromObjectFunction lresultFromObject = nullptr;
};

// oleacc.dll, loaded at first need and kept for the life of the process.
const OleaccEntries& Oleacc()
{
    static const OleaccEntries none;
    if (g_oleaccHidden)
        return none;
    static const OleaccEntries entries = [] {
        OleaccEntries result;
        if (HMODULE library = LoadLibraryW(L"oleacc.dll")) {
            result.createStandard = reinterpret_cast<CreateStdAccessibleObjectFunction>(
                    reinterpret_cast<void*>(GetProcAddress(library, "CreateStdAccessibleObject")));
            result.lresultFromObject = reinterpret_cast<LresultFromObjectFunction>(
                    reinterpret_cast<void*>(GetProcAddress(library, "LresultFromObject")));
        }
        return result;
    }();
    return entries;
}

bool IsSelf(const VARIANT& child)
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

void Unsubclass(HWND window)
{
    if (!IsWindow(window))
        return;
    if (auto previous = reinterpret_cast<WNDPROC>(GetPropW(window, kOldProcedureProperty)))
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    RemovePropW(window, kOldProcedureProperty);
    RemovePropW(window, kObjectProperty);
}

LRESULT CALLBACK AccessibleWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto previous = reinterpret_cast<WNDPROC>(GetPropW(window, kOldProcedureProperty));
    if (message == WM_GETOBJECT && static_cast<LONG>(lparam) == OBJID_CLIENT) {
        auto* object = static_cast<LAccessible*>(GetPropW(window, kObjectProperty));
        if (object && Oleacc().lresultFromObject)
            return Oleacc().lresultFromObject(kIidAccessible, wparam, static_cast<IAccessible*>(object));
    }
    if (message == WM_NCDESTROY)
        Unsubclass(window);
    return previous ? CallWindowProcW(previous, window, message, wparam, lparam) : 0;
}

} // namespace

// --- binding ---

LAccessibilityBinding::~LAccessibilityBinding()
{
    if (window && object && GetPropW(window, kObjectProperty) == object)
        Unsubclass(window);
    if (object)
        object->Release();
}

void LAccessibilityBinding::SetName(const wchar_t* text)
{
    wcsncpy(name, text ? text : L"", 259);
    name[259] = 0;
}

void BindAccessibility(LAccessibilityBinding& binding, HWND window)
{
    auto* object = new (std::nothrow) LAccessible(&binding, window);
    if (!object)
        return;
    if (binding.object)
        binding.object->Release();
    binding.object = object; // the reference made at construction
    binding.window = window;
    if (!GetPropW(window, kOldProcedureProperty)) {
        const LONG_PTR previous =
                SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AccessibleWindowProc));
        SetPropW(window, kOldProcedureProperty, reinterpret_cast<HANDLE>(previous));
    }
    SetPropW(window, kObjectProperty, static_cast<HANDLE>(static_cast<IAccessible*>(object)));
}

void UnbindAccessibility(LAccessibilityBinding& binding)
{
    if (binding.window && binding.object && GetPropW(binding.window, kObjectProperty) == binding.object)
        Unsubclass(binding.window);
    if (binding.object)
        binding.object->Release();
    binding.object = nullptr;
    binding.window = nullptr;
}

void SetOleaccHiddenForTesting(bool hidden)
{
    g_oleaccHidden = hidden;
}

// --- COM object ---

ULONG STDMETHODCALLTYPE LAccessibleBase::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_references));
}

ULONG STDMETHODCALLTYPE LAccessibleBase::Release()
{
    const LONG left = InterlockedDecrement(&m_references);
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

LAccessible::LAccessible(LAccessibilityBinding* binding, HWND window) : m_binding(binding)
{
    if (auto create = Oleacc().createStandard)
        if (FAILED(create(window, OBJID_CLIENT, kIidAccessible, reinterpret_cast<void**>(&m_standard))))
            m_standard = nullptr;
}

LAccessible::~LAccessible()
{
    if (m_standard)
        m_standard->Release();
}

HRESULT STDMETHODCALLTYPE LAccessible::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_INVALIDARG;
    if (IsEqualIID(iid, kIidUnknown) || IsEqualIID(iid, kIidAccessible) || IsEqualIID(iid, kIidDispatch)) {
        *out = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE LAccessible::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_INVALIDARG;
    *count = 0;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE LAccessible::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (!info)
        return E_INVALIDARG;
    *info = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE LAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID* ids)
{
    if (!ids)
        return E_INVALIDARG;
    *ids = 0;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE LAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result,
                                              EXCEPINFO* exception, UINT* argumentError)
{
    if (result)
        VariantInit(result);
    if (exception)
        *exception = {};
    if (argumentError)
        *argumentError = 0;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE LAccessible::get_accName(VARIANT child, BSTR* name)
{
    if (!name)
        return E_INVALIDARG;
    if (IsSelf(child) && !m_binding->name[0] && m_standard)
        return m_standard->get_accName(child, name);
    *name = SysAllocString(m_binding->name);
    return *name ? S_OK : E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE LAccessible::get_accRole(VARIANT, VARIANT* role)
{
    if (!role)
        return E_INVALIDARG;
    VariantInit(role);
    role->vt = VT_I4;
    role->lVal = ROLE_SYSTEM_CLIENT;
    return S_OK;
}

// Everything else goes to the standard object unchanged.
#define FORWARD(call) return m_standard ? m_standard->call : RPC_E_DISCONNECTED

HRESULT STDMETHODCALLTYPE LAccessible::get_accParent(IDispatch** parent)
{
    FORWARD(get_accParent(parent));
}
HRESULT STDMETHODCALLTYPE LAccessible::get_accChildCount(long* count)
{
    FORWARD(get_accChildCount(count));
}
HRESULT STDMETHODCALLTYPE LAccessible::get_accChild(VARIANT child, IDispatch** out)
{
    FORWARD(get_accChild(child, out));
}
HRESULT STDMETHODCALLTYPE LAccessible::get_accValue(VARIANT child, BSTR* value)
{
    FORWARD(get_accValue(child, value));
}
HRESULT STDMETHODCALLTYPE LAccessible::get_accDescription(VARIANT child, BSTR* description)
{
    FORWARD(get_accDescription(child, description));
}
HRESULT STDMETHODCALLTYPE LAccessible::get_accState(VARIANT child, VARIANT* state)
{
    FORWARD(get_accState(child, state));
}
HRESULT STDMETHODCALLTYPE LAccessible::get_accHelp(VARIANT child, BSTR* help)
{
    FORWARD(get_accHelp(child, help));
}
HRESULT STDMETHODCALLTYPE LAccessible::get_accHelpTopic(BSTR* file, VARIANT child, long* topic)
{
    FORWARD(get_accHelpTopic(file, child, topic));
}
HRESULT STDMETHODCALLTYPE LAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut)
{
    FORWARD(get_accKeyboardShortcut(child, shortcut));
}
HRESULT STDMETHODCALLTYPE LAccessible::get_accFocus(VARIANT* focus)
{
    FORWARD(get_accFocus(focus));
}
HRESULT STDMETHODCALLTYPE LAccessible::get_accSelection(VARIANT* selection)
{
    FORWARD(get_accSelection(selection));
}
HRESULT STDMETHODCALLTYPE LAccessible::get_accDefaultAction(VARIANT child, BSTR* action)
{
    FORWARD(get_accDefaultAction(child, action));
}
HRESULT STDMETHODCALLTYPE LAccessible::accSelect(long flags, VARIANT child)
{
    FORWARD(accSelect(flags, child));
}
HRESULT STDMETHODCALLTYPE LAccessible::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    FORWARD(accLocation(left, top, width, height, child));
}
HRESULT STDMETHODCALLTYPE LAccessible::accNavigate(long direction, VARIANT start, VARIANT* end)
{
    FORWARD(accNavigate(direction, start, end));
}
HRESULT STDMETHODCALLTYPE LAccessible::accHitTest(long x, long y, VARIANT* child)
{
    FORWARD(accHitTest(x, y, child));
}
HRESULT STDMETHODCALLTYPE LAccessible::accDoDefaultAction(VARIANT child)
{
    FORWARD(accDoDefaultAction(child));
}
HRESULT STDMETHODCALLTYPE LAccessible::put_accName(VARIANT child, BSTR name)
{
    FORWARD(put_accName(child, name));
}
HRESULT STDMETHODCALLTYPE LAccessible::put_accValue(VARIANT child, BSTR value)
{
    FORWARD(put_accValue(child, value));
}

#undef FORWARD

// --- text scale ---

namespace {

// The UISettings interface that carries TextScaleFactor.
struct UISettingsTextScale : LInspectable {
    virtual HRESULT STDMETHODCALLTYPE get_TextScaleFactor(double*) = 0;
};

const IID kIidUISettingsTextScale = {0xBAD82401, 0x2721, 0x44F9, {0xBB, 0x91, 0x2B, 0xB2, 0x28, 0xBE, 0x44, 0x2F}};

} // namespace

double GetTextScaleFactor()
{
    if (!IsWindows10OrLater())
        return 1.0;
    LWindowsRuntime runtime;
    IUnknown* instance = runtime.Activate(L"Windows.UI.ViewManagement.UISettings");
    if (!instance)
        return 1.0;
    double factor = 1.0;
    UISettingsTextScale* settings = nullptr;
    if (SUCCEEDED(instance->QueryInterface(kIidUISettingsTextScale, reinterpret_cast<void**>(&settings))) && settings) {
        double value = 0;
        if (SUCCEEDED(settings->get_TextScaleFactor(&value)) && value > 0)
            factor = value;
        settings->Release();
    }
    instance->Release();
    return factor;
}
