// Demo dialogs for the window tests: a dialog template built in memory (font "MS Shell Dlg 2") with
// a few standard items, created modeless with the library's dialog procedure and driven with
// SendMessage and PostMessage.
#pragma once

#include "ui/window/LDialog.h"

#include <commctrl.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace uitest {

enum : int {
    kEdit = 100,
    kCheck = 101,
    kCombo = 102,
    kSlider = 103,
    kSpin = 104, // its buddy edit is kSpin + 1
    kSpinEdit = 105,
    kLabel = 106,
    kEditTwo = 107,
    kDropList = 108,
};

struct TemplateItem {
    int id;
    const wchar_t* className;
    DWORD style;
    const wchar_t* text;
    short x, y, cx, cy;
};

class DialogTemplate {
public:
    DialogTemplate(short pointSize, const wchar_t* title) : pointSize(pointSize), title(title) {}
    void Add(const TemplateItem& item) { items.push_back(item); }

    const DLGTEMPLATE* Build()
    {
        bytes.clear();
        DLGTEMPLATE header = {};
        header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_MODALFRAME;
        header.cdit = static_cast<WORD>(items.size());
        header.cx = 300;
        header.cy = 200;
        Put(&header, sizeof(header));
        PutWord(0); // no menu
        PutWord(0); // standard dialog class
        PutText(title);
        PutWord(static_cast<WORD>(pointSize));
        PutText(L"MS Shell Dlg 2");
        for (const TemplateItem& item : items) {
            Align(4);
            DLGITEMTEMPLATE entry = {};
            entry.style = WS_CHILD | WS_VISIBLE | item.style;
            entry.x = item.x;
            entry.y = item.y;
            entry.cx = item.cx;
            entry.cy = item.cy;
            entry.id = static_cast<WORD>(item.id);
            Put(&entry, sizeof(entry));
            PutText(item.className);
            PutText(item.text ? item.text : L"");
            PutWord(0); // no creation data
        }
        return reinterpret_cast<const DLGTEMPLATE*>(bytes.data());
    }

private:
    void Put(const void* data, size_t size)
    {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
    }
    void PutWord(WORD value) { Put(&value, 2); }
    void PutText(const wchar_t* text) { Put(text, (wcslen(text) + 1) * sizeof(wchar_t)); }
    void Align(size_t n)
    {
        while (bytes.size() % n)
            bytes.push_back(0);
    }

    short pointSize;
    const wchar_t* title;
    std::vector<TemplateItem> items;
    std::vector<uint8_t> bytes; // DWORD alignment: the vector's block is at least 8-aligned
};

inline void InitControls()
{
    static bool done = false;
    if (!done) {
        INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_BAR_CLASSES | ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
        done = true;
    }
}

// The standard demo dialog: an edit, a check box, an editable combo box, a trackbar, an up-down with
// its buddy edit, a label, a second edit, a drop-down list and OK / Cancel.
inline DialogTemplate StandardTemplate(short pointSize = 8)
{
    DialogTemplate t(pointSize, L"Demo");
    t.Add({kEdit, L"Edit", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, L"", 7, 7, 100, 14});
    t.Add({kEditTwo, L"Edit", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, L"", 7, 25, 100, 14});
    t.Add({kCheck, L"Button", WS_TABSTOP | BS_AUTOCHECKBOX, L"Check", 7, 43, 100, 10});
    t.Add({kCombo, L"ComboBox", WS_TABSTOP | CBS_DROPDOWN | WS_VSCROLL, L"", 7, 57, 100, 80});
    t.Add({kSlider, L"msctls_trackbar32", WS_TABSTOP, L"", 7, 75, 100, 15});
    t.Add({kSpinEdit, L"Edit", WS_TABSTOP | WS_BORDER, L"", 7, 95, 60, 14});
    t.Add({kSpin, L"msctls_updown32", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_NOTHOUSANDS, L"", 67, 95, 10, 14});
    t.Add({kLabel, L"Static", 0, L"Label", 120, 7, 100, 10});
    t.Add({kDropList, L"ComboBox", WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, L"", 120, 25, 100, 80});
    t.Add({IDOK, L"Button", WS_TABSTOP | BS_DEFPUSHBUTTON, L"OK", 190, 170, 50, 14});
    t.Add({IDCANCEL, L"Button", WS_TABSTOP, L"Cancel", 243, 170, 50, 14});
    return t;
}

// Creates the dialog for the object (modeless, not yet shown unless show is set).
inline HWND CreateDemo(LWindow& object, DialogTemplate& t, HWND owner = nullptr)
{
    InitControls();
    return CreateDialogIndirectParamW(GetModuleHandleW(nullptr), t.Build(), owner, LWindow::StaticDialogProc,
                                      reinterpret_cast<LPARAM>(&object));
}

// Handles every queued message of the thread.
inline void Pump()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// A dialog that records what the library asks of it. End only records (the test destroys the window).
class RecordingDialog : public LDialog {
public:
    int initCount = 0;
    int afterShowCount = 0;
    int updateCount = 0;
    int helpCount = 0;
    int destroyCount = 0;
    bool initialisingSeen = false;
    bool okAnswer = true;
    bool cancelAnswer = true;
    std::vector<INT_PTR> ends;
    std::vector<WPARAM> commands;
    std::vector<int> codes;

    void OnInitDialog() override
    {
        ++initCount;
        initialisingSeen = IsInitialising();
    }
    void OnAfterShow() override { ++afterShowCount; }
    bool updatedAfterInit = false;

    void UpdateControls() override
    {
        ++updateCount;
        if (initCount > 0 && IsInitialising())
            updatedAfterInit = true;
    }
    // Forgets what creation recorded (the controls send notifications while they are made).
    void Reset()
    {
        updateCount = helpCount = 0;
        ends.clear();
        commands.clear();
        codes.clear();
    }
    void ShowHelp() override { ++helpCount; }
    void OnDestroy() override { ++destroyCount; }
    bool OnOK() override { return okAnswer; }
    bool OnCancel() override { return cancelAnswer; }
    void OnCommand(WPARAM wparam, int code) override
    {
        commands.push_back(wparam);
        codes.push_back(code);
    }
    void End(INT_PTR result) override { ends.push_back(result); }
};

// A demo dialog that also records, in order, the notifications (WM_APP + 200 + code) it listens to.
class NotingDialog : public RecordingDialog {
public:
    struct Note {
        int code;
        WPARAM wparam;
        LPARAM lparam;
        bool operator==(const Note& other) const = default;
    };
    void Listen(int code) { AddAppMessageHandler(code, RecordNote, reinterpret_cast<uintptr_t>(this)); }
    std::vector<Note> notes;

private:
    static INT_PTR RecordNote(LWindow*, const LMessageParams* params, LHandlerData* data)
    {
        reinterpret_cast<NotingDialog*>(data->context)
                ->notes.push_back({static_cast<int>(data->key), params->wparam, params->lparam});
        return 1;
    }
};

// Owns a demo dialog for one test.
template <typename Object = RecordingDialog>
struct Demo {
    Object object;
    DialogTemplate t;
    HWND handle;

    explicit Demo(short pointSize = 8) : t(StandardTemplate(pointSize)), handle(CreateDemo(object, t))
    {
        Pump();
        if constexpr (requires { object.Reset(); })
            object.Reset();
    }
    ~Demo()
    {
        if (IsWindow(handle))
            DestroyWindow(handle);
        Pump();
    }
};

} // namespace uitest
