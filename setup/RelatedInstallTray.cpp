#include "setup/RelatedInstallTray.h"

#include <shellapi.h>

#include <atomic>
#include <cwchar>

#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LThread.h"
#include "net/Sockets.h"
#include "setup/CompanionPrograms.h"
#include "setup/InstallerRun.h"
#include "setup/OptionalProgramsWizard.h"
#include "setup/RelatedPrograms.h"

namespace {

const DWORD kReminderWaits[] = {600000, 1200000, 2400000, 4800000, 5400000};
std::atomic<DWORD> g_reminderDivisor{1};

const wchar_t kTrayTip[] = L"Quorvel Graphic Design Software Installer";
const wchar_t kDoneText[] = L"These are the programs and extras you selected to install with Quorvel Graphic Design "
                            L"Software.\r\nClick on an application to try it now.";
// Balloon clicks arrive through the callback message with this code.
constexpr UINT kBalloonUserClick = WM_USER + 5;

class RelatedInstallThread : public LThread {
public:
    RelatedInstallThread(HWND tray, uint32_t mask) : LThread("RlIn"), m_tray(tray), m_mask(mask)
    {
        m_open = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    }
    ~RelatedInstallThread() override
    {
        Stop();
        if (m_open)
            CloseHandle(m_open);
    }

    void Run() override;
    HANDLE OpenEvent() const { return m_open; }
    bool IsInstallFinished() const { return m_installFinished.load(); }
    // Closes the list of installed programs when it is open (the tray is closing), so the thread can end.
    void CloseList()
    {
        if (m_thread)
            EnumThreadWindows(GetThreadId(m_thread), CloseWindowOfThread, 0);
    }

private:
    static void Remind(void* data);

    HWND m_tray;
    uint32_t m_mask;
    HANDLE m_open = nullptr;
    std::atomic<bool> m_installFinished{false};

    static BOOL CALLBACK CloseWindowOfThread(HWND window, LPARAM)
    {
        PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    }
};

void ShowBalloon(HWND tray)
{
    NOTIFYICONDATAW data = {};
    data.cbSize = sizeof(data);
    data.hWnd = tray;
    data.uID = kRelatedTrayIconId;
    data.uFlags = NIF_INFO;
    wcsncpy(data.szInfo, kRelatedReminderText, ARRAYSIZE(data.szInfo) - 1);
    data.uTimeout = 15000;
    data.dwInfoFlags = NIIF_INFO;
    Shell_NotifyIconW(NIM_MODIFY, &data);
}

void RelatedInstallThread::Remind(void* data)
{
    ShowBalloon(static_cast<RelatedInstallThread*>(data)->m_tray);
}

void RelatedInstallThread::Run()
{
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
    int installed[kMostRelatedRows];
    int count = 0;
    const RelatedProduct* table = RelatedProgramTable();
    for (int i = 0; i < RelatedProgramCount() && !IsStopRequested(); ++i) {
        if (!(m_mask & (1u << i)) || !(RelatedProgramState(i) & kRelatedRowSelected))
            continue;
        const int result = DownloadAndRunComponentInstaller(*this, L"", table[i].setupFileName, L"rp", true);
        if (result == kNetStopped)
            break;
        if (result == kNetDone)
            installed[count++] = i;
    }
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
    m_installFinished.store(true);
    bool stopped = IsStopRequested();
    if (!stopped && count > 0)
        stopped = WaitWithReminders(*this, m_open, Remind, this) == kNetStopped;
    if (!stopped && count > 0) {
        RelatedProgramsDoneDialog list(installed, count);
        list.Run(nullptr);
    }
    PostMessageW(m_tray, WM_CLOSE, 0, 0);
}

struct TrayState {
    RelatedInstallThread* thread = nullptr;
};

void AddTrayIcon(HWND tray)
{
    NOTIFYICONDATAW data = {};
    data.cbSize = sizeof(data);
    data.hWnd = tray;
    data.uID = kRelatedTrayIconId;
    data.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP;
    data.uCallbackMessage = kRelatedTrayCallbackMessage;
    data.hIcon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, 16, 16, 0));
    if (!data.hIcon)
        data.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    wcsncpy(data.szTip, kTrayTip, ARRAYSIZE(data.szTip) - 1);
    Shell_NotifyIconW(NIM_ADD, &data);
}

void RemoveTrayIcon(HWND tray)
{
    NOTIFYICONDATAW data = {};
    data.cbSize = sizeof(data);
    data.hWnd = tray;
    data.uID = kRelatedTrayIconId;
    Shell_NotifyIconW(NIM_DELETE, &data);
}

void ShowTrayMenu(HWND tray, RelatedInstallThread* thread)
{
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    const bool finished = thread && thread->IsInstallFinished();
    if (finished)
        AppendMenuW(menu, MF_STRING, kRelatedTrayOpenCommand, L"&Install Optional Tools and Extras...");
    else
        AppendMenuW(menu, MF_STRING | MF_GRAYED, 0, L"Waiting for related programs to install");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kRelatedTrayExitCommand, L"Exit");
    SetMenuDefaultItem(menu, finished ? kRelatedTrayOpenCommand : kRelatedTrayExitCommand, FALSE);
    POINT at = {};
    GetCursorPos(&at);
    SetForegroundWindow(tray);
    const UINT command = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, tray, nullptr);
    DestroyMenu(menu);
    if (command)
        PostMessageW(tray, WM_COMMAND, command, 0);
}

LRESULT CALLBACK TrayProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto* state = reinterpret_cast<TrayState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wparam) == kRelatedTrayOpenCommand && state && state->thread)
            SetEvent(state->thread->OpenEvent());
        else if (LOWORD(wparam) == kRelatedTrayExitCommand)
            DestroyWindow(window);
        return 0;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        if (state && state->thread) {
            state->thread->CloseList();
            state->thread->Stop();
        }
        RemoveTrayIcon(window);
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    if (message == kRelatedTrayCallbackMessage) {
        const UINT event = LOWORD(lparam);
        if (event == WM_RBUTTONUP || event == WM_CONTEXTMENU)
            ShowTrayMenu(window, state ? state->thread : nullptr);
        else if (event == kBalloonUserClick && state && state->thread)
            SetEvent(state->thread->OpenEvent());
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

} // namespace

int WaitWithReminders(LTaskContext& task, HANDLE openEvent, void (*remind)(void* data), void* data)
{
    const DWORD divisor = g_reminderDivisor.load();
    for (DWORD wait : kReminderWaits) {
        LHandleSet set = {{openEvent}, 1};
        const LWaitResult result = task.WaitAny(set, wait / divisor);
        if (result == LWaitStopped)
            return kNetStopped;
        if (result == LWaitDone)
            return kNetDone;
        remind(data);
    }
    return kNetDone;
}

DWORD SetRelatedReminderDivisorForTesting(DWORD divisor)
{
    return g_reminderDivisor.exchange(divisor ? divisor : 1);
}

void RunRelatedInstallTray(uint32_t mask)
{
    if (mask == 0)
        return;
    SetRelatedProgramSelection(mask);
    for (int i = 0; i < RelatedProgramCount() && i < kMostRelatedRows; ++i)
        if (mask & (1u << i))
            SetRelatedProgramState(i, RelatedProgramState(i) | kRelatedRowSelected);

    HINSTANCE module = GetModuleHandleW(nullptr);
    WNDCLASSW trayClass = {};
    trayClass.lpfnWndProc = TrayProc;
    trayClass.hInstance = module;
    trayClass.lpszClassName = kRelatedTrayClass;
    RegisterClassW(&trayClass);
    // The chain window lets setup find and close this process.
    WNDCLASSW chainClass = {};
    chainClass.lpfnWndProc = DefWindowProcW;
    chainClass.hInstance = module;
    chainClass.lpszClassName = L"QibSoftware_InstanceChain";
    RegisterClassW(&chainClass);

    HWND tray = CreateWindowExW(0, kRelatedTrayClass, kRelatedTrayTitle, WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr,
                                module, nullptr);
    if (!tray)
        return;
    HWND chain = CreateWindowExW(0, L"QibSoftware_InstanceChain", L"", WS_OVERLAPPED, 0, 0, 0, 0, tray, nullptr, module,
                                 nullptr);
    TrayState state;
    RelatedInstallThread thread(tray, mask);
    state.thread = &thread;
    SetWindowLongPtrW(tray, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
    AddTrayIcon(tray);
    thread.Start(0);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (IsWindow(tray))
        DestroyWindow(tray);
    if (chain && IsWindow(chain))
        DestroyWindow(chain);
    thread.Stop();
}

RelatedProgramsDoneDialog::RelatedProgramsDoneDialog(const int* rows, int count)
{
    for (int i = 0; i < count && i < 32; ++i)
        m_rows[m_count++] = rows[i];
}

RelatedProgramsDoneDialog::~RelatedProgramsDoneDialog()
{
    if (m_nameFont)
        DeleteObject(m_nameFont);
}

bool RelatedProgramsDoneDialog::Run(HWND owner)
{
    // 40 dialog units a row below the text, and the buttons.
    const float lines = (60.0f + 40.0f * static_cast<float>(m_count) + 30.0f) / 8.0f;
    return DoModalSized(owner, 80.0f, lines);
}

void RelatedProgramsDoneDialog::OnInitDialog()
{
    HWND dialog = m_window;
    SetWindowTextW(dialog, kOptionalProgramsTitle);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    LOGFONTW face = {};
    if (font)
        GetObjectW(font, sizeof(face), &face);
    face.lfWeight = FW_BOLD;
    if (!m_nameFont)
        m_nameFont = CreateFontIndirectW(&face);
    auto add = [&](int id, const wchar_t* className, DWORD style, const wchar_t* text, int x, int y, int width,
                   int height, HFONT itemFont) {
        HWND item = CreateChildControl(text, id, className, WS_CHILD | WS_VISIBLE | style, 0);
        MoveItemInDialogUnits(id, x, y, width, height);
        if (item && itemFont)
            SendMessageW(item, WM_SETFONT, reinterpret_cast<WPARAM>(itemFont), FALSE);
    };
    add(kDoneTextItem, L"Static", SS_LEFT, kDoneText, 10, 10, 300, 30, nullptr);
    const RelatedProduct* table = RelatedProgramTable();
    for (int k = 0; k < m_count; ++k) {
        const RelatedProduct& row = table[m_rows[k]];
        const int top = 50 + 40 * k;
        add(kDoneRowNameItem + k, L"Static", SS_LEFT | SS_NOTIFY | SS_NOPREFIX, row.displayName, 10, top, 300, 12,
            m_nameFont);
        add(kDoneRowDescriptionItem + k, L"Static", SS_LEFT | SS_NOTIFY | SS_NOPREFIX,
            row.description ? row.description : L"", 10, top + 13, 300, 20, nullptr);
    }
    const int buttons = 50 + 40 * m_count + 5;
    if (m_count > 1)
        add(kDoneLaunchAllItem, L"Button", WS_TABSTOP | BS_PUSHBUTTON, L"Launch All", 196, buttons, 60, 14, nullptr);
    add(IDCANCEL, L"Button", WS_TABSTOP | BS_DEFPUSHBUTTON, L"Close", 260, buttons, 50, 14, nullptr);
}

void RelatedProgramsDoneDialog::Launch(int k)
{
    const RelatedProduct& row = RelatedProgramTable()[m_rows[k]];
    const bool newRootOnly = row.categoryKey && row.categoryKey[0] == L'+';
    const CompanionProgramInfo program = {L"",   row.productName, L"", row.setupFileName, row.displayName,
                                          false, newRootOnly};
    HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    LNullTaskContext task;
    RunCompanionProgram(task, program);
    SetCursor(old);
}

void RelatedProgramsDoneDialog::OnCommand(WPARAM wparam, int code)
{
    const int id = LOWORD(wparam);
    if (id == kDoneLaunchAllItem && code == BN_CLICKED) {
        for (int k = 0; k < m_count; ++k)
            Launch(k);
        return;
    }
    if (code == STN_CLICKED) {
        for (int k = 0; k < m_count; ++k) {
            if (id == kDoneRowNameItem + k || id == kDoneRowDescriptionItem + k) {
                Launch(k);
                return;
            }
        }
    }
    LDialog::OnCommand(wparam, code);
}

INT_PTR RelatedProgramsDoneDialog::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
        SetBkColor(reinterpret_cast<HDC>(wparam), RGB(255, 255, 255));
        return reinterpret_cast<INT_PTR>(GetStockObject(WHITE_BRUSH));
    case WM_SETCURSOR: {
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(wparam));
        const bool row = (id >= kDoneRowNameItem && id < kDoneRowNameItem + m_count) ||
                         (id >= kDoneRowDescriptionItem && id < kDoneRowDescriptionItem + m_count);
        if (row) {
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            SetWindowLongPtrW(m_window, DWLP_MSGRESULT, TRUE);
            return TRUE;
        }
        break;
    }
    default:
        break;
    }
    return LDialog::HandleMessage(message, wparam, lparam);
}
