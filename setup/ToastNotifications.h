// System toast notifications and their COM activator. The Windows Runtime is reached only through
// functions looked up by name at run time, so the program starts on systems without it; the toast is
// built from an XML text. Windows starts the activator as a local server ("-systemnotifyevent") when
// the user clicks a toast.
#pragma once

#include <windows.h>
#include <inspectable.h>

struct IShellLinkW;

// The program's identity towards the notification system; also set on its shortcuts.
extern const wchar_t kAppUserModelId[];

// The runtime functions the toast and package code needs. Every entry may be null: an operation that
// needs a missing one fails with E_FAIL.
struct WinRtFunctions {
    HRESULT(WINAPI* roGetActivationFactory)(HSTRING classId, REFIID iid, void** factory);
    HRESULT(WINAPI* roActivateInstance)(HSTRING classId, IInspectable** instance);
    HRESULT(WINAPI* roInitialize)(int type);
    HRESULT(WINAPI* windowsCreateString)(const wchar_t* text, UINT32 length, HSTRING* out);
    HRESULT(WINAPI* windowsDeleteString)(HSTRING text);
    const wchar_t*(WINAPI* windowsGetStringRawBuffer)(HSTRING text, UINT32* length);
};

// Fills the process-wide table once (Windows 8 and later only: the two runtime libraries are loaded by
// name) and initialises the runtime for the calling thread; later calls return at once. True when the
// table holds at least one function.
bool LoadWinRtFunctions();
// The table in use (all null before loading, or before Windows 8).
const WinRtFunctions& GetWinRtFunctions();
// Tests install a table of doubles (it must stay alive while installed); null empties the table so that
// the next LoadWinRtFunctions loads the system's again.
void SetWinRtFunctionsForTesting(const WinRtFunctions* table);

// A runtime string of a text, deleted with the scope; Get() is null when it could not be made.
class WinRtString {
public:
    explicit WinRtString(const wchar_t* text);
    ~WinRtString();
    WinRtString(const WinRtString&) = delete;
    WinRtString& operator=(const WinRtString&) = delete;
    HSTRING Get() const { return m_text; }

private:
    HSTRING m_text = nullptr;
};

// Copies text into out (260 characters) with the XML special characters written as entities; what
// does not fit into 259 characters is dropped, entities only whole.
void XmlEscape(wchar_t* out, const wchar_t* text);

// Sets the shortcut's application id and, when the stored activator class id parses, its toast
// activator class id, through the link's property store. The first failing result, else the last one.
HRESULT SetShortcutAppIdentity(IShellLinkW* link);

// The stored activator class id (setting "ToastActivatorCLSID" of the machine-wide section "Settings")
// into 260 characters; empty when missing or not a class id.
void ReadToastActivatorClassId(wchar_t* out);
// Makes sure a class id is stored, then registers the given executable (the installed module's own
// path) as the class's local server under HKEY_CURRENT_USER with the switch "-systemnotifyevent".
void WriteToastActivatorServer(const wchar_t* executablePath);
// Deletes that local-server key; nothing without a stored class id.
void RemoveToastActivatorServer();
// Registers the activator's class object for the process (once per class id).
void RegisterToastActivator();
// Revokes that registration (the program's end); nothing when none was made.
void RevokeToastActivator();
// The process mode "-systemnotifyevent": registers the activator and dispatches messages until the
// queue quits or a toast activated the program.
void RunToastActivationLoop();

// Hands a toast's XML to the notification system; true when it was shown. Every interface obtained is
// released on every path; the first failing step (or a step giving a null object) ends it with false.
bool ShowToastXml(const wchar_t* xml);
// Windows 10 and later: the "installed" toast.
void ShowInstalledToast();
// Windows 10 and later: removes the program's toasts of the group "User" from the action centre.
void RemoveUserToasts();

// Set by the activator when a toast was clicked; ends the activation loop.
bool WasToastActivated();
// Tests clear the flag, and record the program starts of the activator in place of starting them (null
// starts processes again). The recorder gets the whole command line.
void ResetToastActivationForTesting();
void SetToastProgramStarterForTesting(bool (*start)(const wchar_t* commandLine));

// The activator's class factory, as CoRegisterClassObject gets it; a new object with one reference.
IClassFactory* CreateToastActivatorFactory();
