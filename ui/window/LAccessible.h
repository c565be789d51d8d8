// Screen-reader support for windows the library paints itself: a small COM object that implements
// IAccessible by forwarding to the standard accessible object Windows makes for the window, but
// reports its own name and the role "client". Also the system's text scale factor, which sizes the
// dialog font.
#pragma once

#include <windows.h>

#include <oleacc.h>

class LAccessible;

// Owned by the object that paints the window.
struct LAccessibilityBinding {
    LAccessibilityBinding() = default;
    ~LAccessibilityBinding();
    LAccessibilityBinding(const LAccessibilityBinding&) = delete;
    LAccessibilityBinding& operator=(const LAccessibilityBinding&) = delete;

    // Sets the accessible name (cut at 259 characters); empty means the window has no own name.
    void SetName(const wchar_t* text);

    LAccessible* object = nullptr; // one reference held
    HWND window = nullptr;
    wchar_t name[260] = {};
};

// The COM base: IDispatch and IAccessible with a reference count; Release deletes the object at 0.
class LAccessibleBase : public IAccessible {
public:
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    virtual ~LAccessibleBase() = default;

private:
    LONG m_references = 1;
};

class LAccessible : public LAccessibleBase {
public:
    // Asks oleacc.dll for the window's standard client object (none when it is missing).
    LAccessible(LAccessibilityBinding* binding, HWND window);
    ~LAccessible() override;

    IAccessible* StandardObject() const { return m_standard; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

private:
    LAccessibilityBinding* m_binding;
    IAccessible* m_standard = nullptr;
};

// Makes a new accessible object for the window, releases the binding's previous one and subclasses
// the window ("AccWndProc" holds the previous procedure, "AccPtr" the object) so that WM_GETOBJECT for
// the client answers it. The subclass goes when the window is destroyed or the binding is.
void BindAccessibility(LAccessibilityBinding& binding, HWND window);

// Undoes BindAccessibility: restores the window's procedure, removes both properties and releases the
// object; the binding is empty afterwards.
void UnbindAccessibility(LAccessibilityBinding& binding);

// Hides oleacc.dll while set (tests of the path without it).
void SetOleaccHiddenForTesting(bool hidden);

// The system's text scale factor (Windows 10 and later); 1.0 on older systems or when any step of the
// Windows Runtime query fails.
double GetTextScaleFactor();
