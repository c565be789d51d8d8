#include "shell/launcher/SuiteLauncher.h"

#include "foundation/files/Paths.h"
#include "foundation/settings/LSettings.h"
#include "foundation/system/DesktopActions.h"
#include "foundation/text/LString.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/web/UrlEncoding.h"
#include "graphics/LGraphics.h"
#include "shell/diagnostics/UsageStatistics.h"
#include "shell/diagnostics/WebLinks.h"
#include "shell/diagnostics/WebPages.h"
#include "setup/CompanionPrograms.h"
#include "setup/InstallerRun.h"
#include "shell/launcher/SuiteUsage.h"
#include "ui/dialogs/MessageDialogs.h"
#include "ui/window/WindowHelpers.h"

#include <commctrl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kTabsId = 107;
constexpr int kSearchEditId = 113;
constexpr int kSearchCommand = 114;
constexpr int kSoftwareIndexCommand = 121;
constexpr int kNewsletterCommand = 124;
constexpr int kMakerIndexCommand = 128;
constexpr int kMakerIndexCommand2 = 5020;
constexpr int kTabChangedCommand = 5012;
constexpr int kLaunchCommand = 1001;
constexpr int kFeaturedPaneId = 140;
constexpr int kListPaneId = 141;
// The command buttons and their pictures (bitmap resources).
constexpr struct {
    int id;
    int picture;
} kCommandButtons[] = {
        {kSearchCommand, 345}, {kSoftwareIndexCommand, 347}, {kNewsletterCommand, 351}, {kMakerIndexCommand, 349}};
static_assert(sizeof(kCommandButtons) / sizeof(kCommandButtons[0]) == SuiteLauncherDialog::kCommandButtonCount,
              "one picture a button");

// A "+" web name marks a program of the main site, which counts only under the current maker root.
bool NewRootOnly(const SuiteProgram& program)
{
    return program.webName[0] == L'+';
}

int InstallThroughProgressWindow(HWND owner, const SuiteProgram& program)
{
    ProgramInstallRecord record = {};
    CopyToBufferW(record.installerName, program.installer, kPathChars);
    CopyToBufferW(record.programName, program.product, kPathChars);
    record.newRootOnly = NewRootOnly(program);
    return RunInstallProgressDialog(owner, record);
}

void NoMailAddress(wchar_t* out, int capacity)
{
    if (capacity > 0)
        out[0] = 0;
}

void ShowLaunchError(HWND owner, const wchar_t* text)
{
    ShowErrorMessage(owner, text, L"Qib Software Suite");
}

const SuiteLaunchFunctions kStandIns = {InstallThroughProgressWindow, RunInstalledSuiteProgram, NoMailAddress,
                                        ShowLaunchError};
SuiteLaunchFunctions g_launch = kStandIns;
SuiteLauncherDialog* g_openLauncher = nullptr;

COLORREF Scaled(COLORREF colour, float factor)
{
    auto channel = [factor](int value) { return static_cast<int>(std::fmin(255.0f, value * factor)); };
    return RGB(channel(GetRValue(colour)), channel(GetGValue(colour)), channel(GetBValue(colour)));
}

void VerticalGradient(HDC dc, const RECT& box, COLORREF top, COLORREF bottom)
{
    const int height = box.bottom - box.top;
    for (int y = 0; y < height; ++y) {
        const float t = height > 1 ? static_cast<float>(y) / (height - 1) : 0.0f;
        const COLORREF colour = RGB(GetRValue(top) + (GetRValue(bottom) - GetRValue(top)) * t,
                                    GetGValue(top) + (GetGValue(bottom) - GetGValue(top)) * t,
                                    GetBValue(top) + (GetBValue(bottom) - GetBValue(top)) * t);
        HBRUSH brush = CreateSolidBrush(colour);
        RECT line = {box.left, box.top + y, box.right, box.top + y + 1};
        FillRect(dc, &line, brush);
        DeleteObject(brush);
    }
}

void DrawText(HDC dc, const wchar_t* text, RECT box, COLORREF colour, UINT format)
{
    SetTextColor(dc, colour);
    DrawTextW(dc, text, -1, &box, format | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

} // namespace

bool RunInstalledSuiteProgram(const SuiteProgram& program)
{
    wchar_t path[kPathChars];
    if (!FindProgramExecutable(NewRootOnly(program), program.product, path))
        return false;
    wchar_t command[kPathChars + 2];
    _snwprintf(command, kPathChars + 2, L"\"%s\"", path);
    command[kPathChars + 1] = 0;
    return RunProcessAndWaitIdle(command, SW_SHOWNORMAL) != 0;
}

SuiteLaunchFunctions SetSuiteLaunchFunctions(const SuiteLaunchFunctions* functions)
{
    const SuiteLaunchFunctions old = g_launch;
    g_launch = kStandIns;
    if (functions) {
        if (functions->install)
            g_launch.install = functions->install;
        if (functions->run)
            g_launch.run = functions->run;
        if (functions->mailAddress)
            g_launch.mailAddress = functions->mailAddress;
        if (functions->error)
            g_launch.error = functions->error;
    }
    return old;
}

// Filling the panes.

namespace {

SuiteProgramEntry* EntryFor(std::vector<SuiteProgramEntry>& entries, const SuiteProgram* program)
{
    for (SuiteProgramEntry& entry : entries)
        if (entry.program == program)
            return &entry;
    SuiteProgramEntry fresh;
    fresh.program = program;
    fresh.installed = SuiteProgramInstalled(*program);
    entries.push_back(fresh);
    return &entries.back();
}

} // namespace

void SuitePanes::Fill(const wchar_t* category, bool standalone)
{
    programs.clear();
    featured.clear();
    std::vector<const SuiteTask*> rows;
    for (const SuiteTask& task : SuiteTasks())
        if (_wcsicmp(task.category, category) == 0)
            rows.push_back(&task);
    for (const SuiteTask* task : rows) {
        const SuiteProgram* program = FindSuiteProgram(task->programKey);
        if (!program || (!standalone && wcscmp(program->key, kOwnSuiteProgram) == 0))
            continue;
        EntryFor(programs, program)->tasks.push_back(task);
    }
    const size_t wanted = rows.size() < 3 ? rows.size() : 3;
    std::vector<bool> taken(rows.size(), false);
    while (featured.size() < wanted) {
        const size_t index = static_cast<size_t>(rand()) % rows.size();
        if (taken[index])
            continue;
        taken[index] = true;
        const SuiteProgram* program = FindSuiteProgram(rows[index]->programKey);
        if (!program)
            continue;
        SuiteProgramEntry entry;
        entry.program = program;
        entry.installed = SuiteProgramInstalled(*program);
        entry.tasks.push_back(rows[index]);
        featured.push_back(entry);
    }
}

void RunSuiteTask(HWND owner, const SuiteProgramEntry& entry, const wchar_t* category, const wchar_t* taskText)
{
    if (!entry.program)
        return;
    const bool installed = SuiteProgramInstalled(*entry.program);
    RecordSuiteTaskUse(entry.program->key, category, taskText, installed);
    if (!installed) {
        const int result = g_launch.install(owner, *entry.program);
        if (result == 1)
            return;
        if (result != 0) {
            g_launch.error(owner, L"Quorvel Graphic Design Software cannot launch the program required to perform the "
                                  L"selected task. Please download the program from "
                                  L"https://www.qibsoftware.com/software.html and try again.");
            return;
        }
    }
    g_launch.run(*entry.program);
}

void OpenProgramPage(const SuiteProgram& program)
{
    const bool main = program.webName[0] == L'+';
    wchar_t address[600];
    _snwprintf(address, 600, L"https://%s/%s/index.html?ref=qibsuite",
               MakerSiteHost(main ? MakerSite::Main : MakerSite::Second), program.webName + (main ? 1 : 0));
    address[599] = 0;
    OpenWebAddress(address);
}

bool OpenSuiteSearch(const wchar_t* keywords)
{
    if (!keywords || !*keywords)
        return false;
    LString query;
    UrlEncodeToString(query, keywords);
    LString site;
    UrlEncodeToString(site, MakerSiteHost(MakerSite::Main));
    std::wstring address = std::wstring(L"https://") + MakerSiteHost(MakerSite::Main) + L"/cgi-bin/search.exe?q=" +
                           query.Text() + L"&site=" + site.Text();
    // The mail address joins the search only with the user's consent to usage statistics.
    if (IsUsageStatisticsConsented()) {
        wchar_t mail[260] = {};
        g_launch.mailAddress(mail, 260);
        if (mail[0]) {
            LString encoded;
            UrlEncodeToString(encoded, mail);
            address += std::wstring(L"&email=") + encoded.Text();
        }
    }
    OpenWebAddress(address.c_str());
    return true;
}

// The panes.

std::vector<SuiteProgramEntry>& SuitePaneWindow::Entries() const
{
    return m_featured ? m_dialog.Panes().featured : m_dialog.Panes().programs;
}

int SuitePaneWindow::EntryAt(int x, int y, bool* onButton) const
{
    const std::vector<SuiteProgramEntry>& entries = Entries();
    const POINT point = {x + m_scrollX, y + m_scrollY};
    for (size_t i = 0; i < entries.size(); ++i) {
        const SuiteProgramEntry& entry = entries[i];
        if (PtInRect(&entry.row, point)) {
            if (onButton)
                *onButton = PtInRect(&entry.button, point) != FALSE;
            return static_cast<int>(i);
        }
    }
    return -1;
}

void SuitePaneWindow::DrawContent(LGraphics& graphics, int& contentHeight, int& contentWidth, bool measureOnly)
{
    contentWidth = 0;
    contentHeight = 0;
    HDC dc = graphics.dc;
    RECT client = {};
    GetClientRect(Handle(), &client);
    HGDIOBJ oldFont = nullptr;
    if (!measureOnly) {
        HBRUSH ground = CreateSolidBrush(0x4B4B4B);
        FillRect(dc, &client, ground);
        DeleteObject(ground);
        SetBkMode(dc, TRANSPARENT);
        oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(GetParent(Handle()), WM_GETFONT, 0, 0)));
    }
    const int line = LinesToPixels(1.0f);
    const int pad = CharWidthsToPixels(1.0f);
    std::vector<SuiteProgramEntry>& entries = Entries();
    // Content coordinates; what is drawn moves up by the scroll position, and rows out of view are skipped.
    const int shift = -m_scrollY;
    auto inView = [&](const RECT& row) {
        return !measureOnly && row.bottom + shift > 0 && row.top + shift < client.bottom;
    };
    auto moved = [shift](RECT box) {
        OffsetRect(&box, 0, shift);
        return box;
    };
    int y = pad;
    if (m_featured) {
        if (!measureOnly)
            DrawText(dc, L"Featured Tasks", RECT{pad, y, client.right - pad, y + line * 2}, RGB(255, 255, 255),
                     DT_LEFT);
        y += line * 2;
        for (SuiteProgramEntry& entry : entries) {
            entry.row = RECT{pad, y, client.right - pad, y + line * 3 / 2};
            entry.button = entry.row;
            if (inView(entry.row)) {
                RECT mark = moved(RECT{pad, y + line / 4, pad + line, y + line * 5 / 4});
                HBRUSH icon = CreateSolidBrush(RGB(83, 215, 92));
                FillRect(dc, &mark, icon);
                DeleteObject(icon);
                const wchar_t* text = entry.tasks.empty() ? L"" : entry.tasks[0]->text;
                DrawText(dc, text, moved(RECT{pad + line + pad, y, client.right - pad * 12, y + line * 3 / 2}),
                         entry.hovered ? RGB(63, 200, 230) : RGB(160, 217, 255), DT_LEFT);
                DrawText(dc, L"Open App", moved(RECT{client.right - pad * 11, y, client.right - pad, y + line * 3 / 2}),
                         RGB(83, 215, 92), DT_RIGHT);
            }
            y += line * 3 / 2;
        }
        // The featured tasks always fit: the pane keeps no scroll bar.
    } else {
        const int buttonWidth = CharWidthsToPixels(14.0f);
        for (SuiteProgramEntry& entry : entries) {
            const int height = line * (2 + static_cast<int>(entry.tasks.size())) + pad;
            entry.row = RECT{0, y, client.right, y + height};
            entry.button = RECT{client.right - pad - buttonWidth, y + pad, client.right - pad, y + pad + line * 2};
            if (inView(entry.row)) {
                DrawText(dc, entry.program->key, moved(RECT{pad, y, entry.button.left - pad, y + line * 3 / 2}),
                         entry.hovered ? 0xCDCDCD : RGB(255, 255, 255), DT_LEFT);
                for (size_t t = 0; t < entry.tasks.size(); ++t) {
                    const int top = y + line * 3 / 2 + static_cast<int>(t) * line;
                    DrawText(dc, entry.tasks[t]->text, moved(RECT{pad * 3, top, entry.button.left - pad, top + line}),
                             RGB(200, 200, 200), DT_LEFT);
                }
                COLORREF base = entry.installed ? RGB(83, 215, 192) : RGB(83, 215, 92);
                if (entry.pressed)
                    base = RGB(GetRValue(base) - 10, GetGValue(base) - 40, GetBValue(base) - 30);
                else if (entry.hovered)
                    base = RGB(std::min(255, GetRValue(base) + 30), std::min(255, GetGValue(base) + 30),
                               std::min(255, GetBValue(base) + 30));
                const RECT button = moved(entry.button);
                VerticalGradient(dc, button, Scaled(base, 1.05f), Scaled(base, 0.87f));
                HBRUSH border = CreateSolidBrush(entry.pressed ? RGB(209, 209, 209) : RGB(129, 130, 135));
                FrameRect(dc, &button, border);
                DeleteObject(border);
                DrawText(dc, entry.installed ? L"Run It Now" : L"Open App", button, RGB(255, 255, 255), DT_CENTER);
            }
            y += height;
        }
        contentHeight = y + pad;
    }
    if (oldFont)
        SelectObject(dc, oldFont);
}

void SuitePaneWindow::OnMouseMove(int x, int y)
{
    bool onButton = false;
    const int hit = EntryAt(x, y, &onButton);
    bool changed = false;
    std::vector<SuiteProgramEntry>& entries = Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const bool hovered = static_cast<int>(i) == hit;
        changed = changed || entries[i].hovered != hovered;
        entries[i].hovered = hovered;
    }
    if (changed)
        Invalidate();
}

void SuitePaneWindow::OnMouseLeave()
{
    OnMouseMove(-1, -1);
}

void SuitePaneWindow::OnLButtonDown(int x, int y)
{
    bool onButton = false;
    const int hit = EntryAt(x, y, &onButton);
    if (hit < 0)
        return;
    std::vector<SuiteProgramEntry>& entries = Entries();
    if (m_featured) {
        m_dialog.OnPaneClick(1, entries[static_cast<size_t>(hit)]);
    } else if (onButton) {
        m_pressed = hit;
        entries[static_cast<size_t>(hit)].pressed = true;
        Invalidate();
    } else {
        m_dialog.OnPaneClick(2, entries[static_cast<size_t>(hit)]);
    }
}

void SuitePaneWindow::OnLButtonUp(int x, int y)
{
    if (m_pressed < 0)
        return;
    const int pressed = m_pressed;
    m_pressed = -1;
    std::vector<SuiteProgramEntry>& entries = Entries();
    if (static_cast<size_t>(pressed) >= entries.size())
        return;
    entries[static_cast<size_t>(pressed)].pressed = false;
    Invalidate();
    bool onButton = false;
    if (EntryAt(x, y, &onButton) == pressed && onButton) {
        SuiteProgramEntry entry = entries[static_cast<size_t>(pressed)];
        entry.tasks.clear(); // the program's own button records an empty task text
        m_dialog.OnPaneClick(1, entry);
    }
}

void SuitePaneWindow::OnRButtonUp(int x, int y)
{
    bool onButton = false;
    const int hit = EntryAt(x, y, &onButton);
    if (hit < 0 || (!m_featured && !onButton))
        return;
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    AppendMenuW(menu, MF_STRING, kLaunchCommand, L"Launch...");
    POINT cursor = {};
    GetCursorPos(&cursor);
    const int chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, Handle(), nullptr);
    DestroyMenu(menu);
    if (chosen == kLaunchCommand) {
        SuiteProgramEntry entry = Entries()[static_cast<size_t>(hit)];
        if (!m_featured)
            entry.tasks.clear();
        m_dialog.OnPaneClick(1, entry);
    }
}

// The dialog.

SuiteLauncherDialog::SuiteLauncherDialog(const wchar_t* category)
        : m_featuredPane(*this, true), m_listPane(*this, false)
{
    if (category && *category)
        CopyToBufferW(m_category, category, 260);
    else
        ReadSettingString(L"Settings", L"SelectedTab", kOwnSuiteCategory, m_category);
}

SuiteLauncherDialog::~SuiteLauncherDialog()
{
    for (HBITMAP& picture : m_pictures) {
        if (picture)
            DeleteObject(picture);
        picture = nullptr;
    }
    if (g_openLauncher == this)
        g_openLauncher = nullptr;
}

bool SuiteLauncherDialog::Show(HWND parent)
{
    m_standalone = parent == nullptr;
    g_openLauncher = this;
    const bool result = DoModalSized(parent, 110.0f, 34.0f);
    g_openLauncher = nullptr;
    return result;
}

void SuiteLauncherDialog::OnInitDialog()
{
    HINSTANCE module = GetModuleHandleW(nullptr);
    if (m_standalone) {
        WNDCLASSW chainClass = {};
        chainClass.lpfnWndProc = DefWindowProcW;
        chainClass.hInstance = module;
        chainClass.lpszClassName = L"QibSoftware_InstanceChain";
        RegisterClassW(&chainClass);
        m_chain = CreateWindowExW(0, L"QibSoftware_InstanceChain", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, module,
                                  nullptr);
    }
    m_opened = time(nullptr);
    SetWindowTextW(Handle(), L"Qib Software Suite");
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(Handle(), WM_GETFONT, 0, 0));
    auto makeChild = [&](const wchar_t* className, const wchar_t* text, DWORD style, int id) {
        HWND child = CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, Handle(),
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), module, nullptr);
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return child;
    };
    makeChild(WC_TABCONTROLW, L"", WS_CLIPSIBLINGS | WS_TABSTOP, kTabsId);
    HWND edit = makeChild(L"EDIT", L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, kSearchEditId);
    SendMessageW(edit, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(L"Search for more software"));
    // The four command buttons draw their pictures beside their captions themselves: Wine's plain buttons
    // show a picture only without a caption.
    makeChild(L"BUTTON", L"Search", WS_TABSTOP | BS_OWNERDRAW, kSearchCommand);
    makeChild(L"BUTTON", L"More Software", WS_TABSTOP | BS_OWNERDRAW, kSoftwareIndexCommand);
    makeChild(L"BUTTON", L"Newsletter", WS_TABSTOP | BS_OWNERDRAW, kNewsletterCommand);
    makeChild(L"BUTTON", L"Qib Software", WS_TABSTOP | BS_OWNERDRAW, kMakerIndexCommand);
    makeChild(L"BUTTON", L"Close", WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL);
    for (size_t i = 0; i < kCommandButtonCount; ++i)
        m_pictures[i] = static_cast<HBITMAP>(LoadImageW(module, MAKEINTRESOURCEW(kCommandButtons[i].picture),
                                                        IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    LCustomControl::RegisterWindowClass();
    makeChild(L"LPC", L"", WS_CLIPSIBLINGS, kFeaturedPaneId);
    makeChild(L"LPC", L"", WS_CLIPSIBLINGS | WS_VSCROLL, kListPaneId);
    m_featuredPane.AttachToDialogItem(this, kFeaturedPaneId);
    m_listPane.AttachToDialogItem(this, kListPaneId);
    MapItemNotify(kTabsId, kTabChangedCommand, TCN_SELCHANGE);
    if (HICON icon = LoadIconW(module, MAKEINTRESOURCEW(1)))
        SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));

    HWND tabs = GetDlgItem(Handle(), kTabsId);
    m_tabs = SuiteCategories();
    int selected = 0;
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        TCITEMW item = {};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(m_tabs[i]);
        SendMessageW(tabs, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
        if (_wcsicmp(m_tabs[i], m_category) == 0)
            selected = static_cast<int>(i);
    }
    SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(selected), 0);
    if (!m_tabs.empty())
        SelectCategory(m_tabs[static_cast<size_t>(selected)]);
    RECT frame = {0, 0, 640, 460};
    MapDialogRect(Handle(), &frame);
    // Centred over the parent, or on the work area when the launcher stands alone.
    RECT around = {};
    HWND parent = GetParent(Handle());
    if (!parent || !GetWindowRect(parent, &around))
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &around, 0);
    const int x = around.left + (around.right - around.left - frame.right) / 2;
    const int y = around.top + (around.bottom - around.top - frame.bottom) / 2;
    SetWindowPos(Handle(), nullptr, x > 0 ? x : 0, y > 0 ? y : 0, frame.right, frame.bottom, SWP_NOZORDER);
    LayoutPanes();
}

void SuiteLauncherDialog::LayoutPanes()
{
    RECT client = {};
    GetClientRect(Handle(), &client);
    const int pad = CharWidthsToPixels(1.0f);
    const int line = CharHeightsToPixels(1.0f);
    const int buttonHeight = line * 2;
    const int buttonWidth = CharWidthsToPixels(16.0f);
    auto place = [&](int id, int x, int y, int w, int h) {
        if (HWND item = GetDlgItem(Handle(), id))
            MoveWindow(item, x, y, w, h, TRUE);
    };
    place(kSearchEditId, pad, pad, client.right - 3 * pad - buttonWidth, buttonHeight);
    place(kSearchCommand, client.right - pad - buttonWidth, pad, buttonWidth, buttonHeight);
    const int tabsTop = pad * 2 + buttonHeight;
    const int bottom = client.bottom - pad * 2 - buttonHeight;
    place(kTabsId, pad, tabsTop, client.right - 2 * pad, line * 2);
    const int panesTop = tabsTop + line * 2;
    const int featuredWidth = (client.right - 2 * pad) / 3;
    place(kFeaturedPaneId, pad, panesTop, featuredWidth, bottom - panesTop);
    place(kListPaneId, pad * 2 + featuredWidth, panesTop, client.right - 3 * pad - featuredWidth, bottom - panesTop);
    const int buttons[] = {kSoftwareIndexCommand, kNewsletterCommand, kMakerIndexCommand, IDCANCEL};
    for (int i = 0; i < 4; ++i)
        place(buttons[i], pad + i * (buttonWidth + pad), bottom + pad, buttonWidth, buttonHeight);
}

void SuiteLauncherDialog::SelectCategory(const wchar_t* category)
{
    CopyToBufferW(m_category, category, 260);
    m_panes.Fill(m_category, m_standalone);
    if (m_featuredPane.Handle())
        m_featuredPane.Invalidate();
    if (m_listPane.Handle()) {
        // A new category's list starts at its top.
        m_listPane.ScrollToTop();
        m_listPane.UpdateScrollBars();
        m_listPane.Invalidate();
    }
}

HBITMAP SuiteLauncherDialog::CommandPicture(int id) const
{
    for (size_t i = 0; i < kCommandButtonCount; ++i)
        if (kCommandButtons[i].id == id)
            return m_pictures[i];
    return nullptr;
}

void SuiteLauncherDialog::DrawCommandButton(const DRAWITEMSTRUCT& item)
{
    HDC dc = item.hDC;
    RECT box = item.rcItem;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    wchar_t text[64] = {};
    GetWindowTextW(item.hwndItem, text, 64);
    SIZE extent = {};
    GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &extent);
    // The picture and the caption side by side, centred; a pressed button moves them by a pixel.
    const int side = CharHeightsToPixels(1.0f) > 16 ? 16 : CharHeightsToPixels(1.0f);
    const int gap = CharWidthsToPixels(0.5f);
    HBITMAP picture = CommandPicture(static_cast<int>(item.CtlID));
    const int width = (picture ? side + gap : 0) + extent.cx;
    const int shift = pressed ? 1 : 0;
    int x = (box.left + box.right - width) / 2 + shift;
    const int middle = (box.top + box.bottom) / 2 + shift;
    if (picture) {
        AlphaBlendBitmap(dc, picture, x, middle - side / 2, side, side);
        x += side + gap;
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor((item.itemState & ODS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    RECT label = {x, box.top + shift, box.right, box.bottom + shift};
    DrawTextW(dc, text, -1, &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (item.itemState & ODS_FOCUS) {
        InflateRect(&box, -3, -3);
        DrawFocusRect(dc, &box);
    }
}

INT_PTR SuiteLauncherDialog::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_DRAWITEM) {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
        if (item && item->CtlType == ODT_BUTTON && CommandPicture(static_cast<int>(item->CtlID))) {
            DrawCommandButton(*item);
            return TRUE;
        }
    }
    // The wheel turned over any part of the dialog (the focus is on the search box or the tabs) scrolls
    // the program list.
    if (message == WM_MOUSEWHEEL && m_listPane.Handle()) {
        m_listPane.OnMouseWheel(0, 0, GET_WHEEL_DELTA_WPARAM(wparam));
        return TRUE;
    }
    return LDialog::HandleMessage(message, wparam, lparam);
}

void SuiteLauncherDialog::OnPaneClick(int code, const SuiteProgramEntry& entry)
{
    if (code == 1)
        RunSuiteTask(Handle(), entry, m_category, entry.tasks.empty() ? L"" : entry.tasks[0]->text);
    else if (entry.program)
        OpenProgramPage(*entry.program);
}

bool SuiteLauncherDialog::OnOK()
{
    // Enter in the search box searches; the dialog stays open either way.
    if (GetFocus() == GetDlgItem(Handle(), kSearchEditId))
        PostMessageW(Handle(), WM_COMMAND, kSearchCommand, 0);
    return false;
}

void SuiteLauncherDialog::ShowHelp()
{
    OpenShellHelpTopic(L"lqibsuitedialoglxa");
}

void SuiteLauncherDialog::OnCommand(WPARAM wparam, int notificationCode)
{
    switch (LOWORD(wparam)) {
    case kSearchCommand: {
        wchar_t keywords[260] = {};
        GetDlgItemTextW(Handle(), kSearchEditId, keywords, 260);
        if (!OpenSuiteSearch(keywords))
            ShowBalloonAt(GetDlgItem(Handle(), kSearchCommand), L"Please enter keywords to search for", 0, 0, nullptr,
                          nullptr);
        break;
    }
    case kSoftwareIndexCommand:
        OpenMakerPage(L"+software");
        break;
    case kNewsletterCommand:
        OpenNewsletterPage();
        break;
    case kMakerIndexCommand:
    case kMakerIndexCommand2:
        OpenMakerPage(L"+index");
        break;
    case kTabChangedCommand: {
        const int selected = static_cast<int>(SendDlgItemMessageW(Handle(), kTabsId, TCM_GETCURSEL, 0, 0));
        if (selected >= 0 && static_cast<size_t>(selected) < m_tabs.size())
            SelectCategory(m_tabs[static_cast<size_t>(selected)]);
        break;
    }
    default:
        LDialog::OnCommand(wparam, notificationCode);
        break;
    }
}

void SuiteLauncherDialog::OnDestroy()
{
    if (m_chain)
        DestroyWindow(m_chain);
    m_chain = nullptr;
    WriteSettingString(L"Settings", L"SelectedTab", m_category);
    if (m_opened)
        AddSuiteOpenSeconds(static_cast<int>(std::lround(difftime(time(nullptr), m_opened))));
    m_opened = 0;
}

namespace {

void ShowLauncherDialog(HWND parent, const wchar_t* category)
{
    SuiteLauncherDialog dialog(category);
    dialog.Show(parent);
}

SuiteLauncherShowFunction g_showLauncher = ShowLauncherDialog;

} // namespace

SuiteLauncherShowFunction SetSuiteLauncherShowForTesting(SuiteLauncherShowFunction show)
{
    const SuiteLauncherShowFunction old = g_showLauncher;
    g_showLauncher = show ? show : ShowLauncherDialog;
    return old;
}

void ShowLauncher(HWND parent, const wchar_t* category)
{
    g_showLauncher(parent, category);
}

SuiteLauncherDialog* CurrentSuiteLauncher()
{
    return g_openLauncher;
}
