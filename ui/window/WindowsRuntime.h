// The Windows Runtime entry points the program uses, looked up in combase.dll at run time (the
// program also runs on systems without them), and the two questions asked through them: the text
// scale factor (GetTextScaleFactor, LAccessible.h) and a window's user-interaction mode.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <cstdint>

using HStringHandle = void*;

// The entry points; any of them may be null where the system lacks it.
struct WindowsRuntimeEntries {
    HRESULT(WINAPI* createString)(const wchar_t* text, UINT32 length, HStringHandle* string) = nullptr;
    HRESULT(WINAPI* deleteString)(HStringHandle string) = nullptr;
    HRESULT(WINAPI* activateInstance)(HStringHandle className, IUnknown** instance) = nullptr;
    HRESULT(WINAPI* getActivationFactory)(HStringHandle className, REFIID iid, void** factory) = nullptr;
};

// Replaces the look-up in combase.dll (tests); null restores it.
void SetWindowsRuntimeForTesting(const WindowsRuntimeEntries* entries);

// Sets *string to null, then, when the entries have WindowsCreateString, makes a runtime string of the
// text (its length in UTF-16 units, without the terminator) into *string. True when a string was
// made; the caller deletes it with the entries' deleteString. *string stays null on failure.
bool CreateWinRtString(const WindowsRuntimeEntries& entries, const wchar_t* text, HStringHandle* string);

// One use of the runtime: the entries are looked up at construction and the library freed at the end.
class LWindowsRuntime {
public:
    LWindowsRuntime();
    ~LWindowsRuntime();
    LWindowsRuntime(const LWindowsRuntime&) = delete;
    LWindowsRuntime& operator=(const LWindowsRuntime&) = delete;

    const WindowsRuntimeEntries& Entries() const { return m_entries; }
    // Activates the class (RoActivateInstance); null when an entry is missing or any step fails.
    IUnknown* Activate(const wchar_t* className) const;
    // The class's activation factory asked for the interface; null when any step fails.
    void* GetFactory(const wchar_t* className, REFIID iid) const;

private:
    HMODULE m_library = nullptr;
    WindowsRuntimeEntries m_entries;
};

// IInspectable's methods, which every runtime interface below begins with.
struct LInspectable : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetIids(ULONG* count, IID** iids) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HStringHandle* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTrustLevel(int* level) = 0;
};

// The view settings of Windows.UI.ViewManagement.UIViewSettings: the interaction mode, 0 mouse, 1 touch.
struct LUIViewSettings : LInspectable {
    virtual HRESULT STDMETHODCALLTYPE get_UserInteractionMode(int* mode) = 0;
};
// The factory's interop interface that gives the view settings of one window.
struct LUIViewSettingsInterop : LInspectable {
    virtual HRESULT STDMETHODCALLTYPE GetForWindow(HWND window, REFIID iid, void** settings) = 0;
};
extern const IID kIidUIViewSettings;
extern const IID kIidUIViewSettingsInterop;

// The user-interaction mode of the window's view (1 touch, 0 mouse), with COM initialised for the call
// when the thread had not; -1 when any step fails (as under Wine, which has no such class).
int QueryViewInteractionMode(HWND window);
