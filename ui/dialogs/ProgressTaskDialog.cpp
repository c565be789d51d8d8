#include "ui/dialogs/ProgressTaskDialog.h"

#include "ui/dialogs/DialogTemplate.h"
#include "ui/dialogs/TaskbarProgress.h"

#include <commctrl.h>

#include <cwchar>
#include <initializer_list>

namespace {

constexpr int kIconSize = 32;

ClipartIndexLoader g_clipartLoader = nullptr;

// "Product by Maker" from the program's own version resource; empty without one.
void ReadFooterText(wchar_t* out, size_t size)
{
    out[0] = 0;
    wchar_t path[MAX_PATH];
    if (!GetModuleFileNameW(nullptr, path, MAX_PATH))
        return;
    DWORD ignored = 0;
    const DWORD blockSize = GetFileVersionInfoSizeW(path, &ignored);
    if (!blockSize)
        return;
    void* block = HeapAlloc(GetProcessHeap(), 0, blockSize);
    if (!block)
        return;
    if (GetFileVersionInfoW(path, 0, blockSize, block)) {
        struct Translation {
            WORD language;
            WORD codePage;
        }* translation = nullptr;
        UINT length = 0;
        if (VerQueryValueW(block, L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length) &&
            length >= sizeof(Translation)) {
            auto query = [&](const wchar_t* name) -> const wchar_t* {
                wchar_t key[96];
                swprintf(key, 96, L"\\StringFileInfo\\%04x%04x\\%ls", translation->language, translation->codePage,
                         name);
                wchar_t* value = nullptr;
                UINT count = 0;
                if (VerQueryValueW(block, key, reinterpret_cast<void**>(&value), &count) && count && value[0])
                    return value;
                return nullptr;
            };
            const wchar_t* product = query(L"ProductName");
            const wchar_t* maker = query(L"CompanyName");
            if (product && maker)
                swprintf(out, size, L"%ls by %ls", product, maker);
            else if (product || maker)
                swprintf(out, size, L"%ls", product ? product : maker);
        }
    }
    HeapFree(GetProcessHeap(), 0, block);
}

} // namespace

ProgressTaskDialog::ProgressTaskDialog(const wchar_t* title) : m_title(title)
{
    m_icon = static_cast<HICON>(
            LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, kIconSize, kIconSize, 0));
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    m_comInitialised = SUCCEEDED(com);
    RequestStop();
}

ProgressTaskDialog::~ProgressTaskDialog()
{
    // The window goes first: its destruction still reports to the taskbar object.
    if (m_window && IsWindow(m_window))
        DestroyWindow(m_window);
    m_window = nullptr;
    delete m_taskbar;
    m_taskbar = nullptr;
    if (m_comInitialised)
        CoUninitialize();
    if (m_icon)
        DestroyIcon(m_icon);
}

void ProgressTaskDialog::InitForDownload(HICON& icon)
{
    m_title = L"Download install-on-demand";
    if (m_icon)
        DestroyIcon(m_icon);
    m_icon = icon;
    icon = nullptr;
}

bool ProgressTaskDialog::Run(HWND owner)
{
    if (!Begin(owner))
        return false;
    const bool result = RunTask();
    End(owner);
    return result;
}

bool ProgressTaskDialog::Begin(HWND owner)
{
    if (m_window)
        return false;
    ClearStopRequest();
    if (owner)
        EnableWindow(owner, FALSE);
    DialogTemplateRequest request;
    request.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    request.width = 100;
    request.height = 50;
    request.caption = m_title;
    LDialogTemplate blank;
    HWND handle = blank.Build(request) ? blank.CreateModeless(owner, LWindow::StaticDialogProc,
                                                              reinterpret_cast<LPARAM>(static_cast<LWindow*>(this)))
                                       : nullptr;
    if (!handle) {
        if (owner)
            EnableWindow(owner, TRUE);
        m_window = nullptr;
        RequestStop();
        return false;
    }
    m_disabledOwner = owner;
    RemoveSystemMenu(handle);
    m_topLevel = handle;
    for (HWND parent = GetParent(handle); parent; parent = GetParent(parent))
        m_topLevel = parent;
    delete m_taskbar;
    m_taskbar = CreateTaskbarProgress();
    MakeLayout();
    ShowWindow(handle, SW_SHOWNORMAL);
    return true;
}

void ProgressTaskDialog::End(HWND owner)
{
    HWND disabled = m_disabledOwner;
    m_disabledOwner = nullptr;
    if (!m_window) {
        // Destroyed behind the work's back: the owner must not stay disabled.
        if (disabled && IsWindow(disabled))
            EnableWindow(disabled, TRUE);
        return;
    }
    if (owner) {
        EnableWindow(owner, TRUE);
        SetActiveWindow(owner);
        SetFocus(owner);
    }
    DestroyWindow(m_window);
    m_window = nullptr;
}

void ProgressTaskDialog::OnInitDialog()
{
    SetText(m_title);
    HWND icon = CreateStatic(SS_ICON, nullptr, kProgressIcon);
    if (icon && m_icon)
        SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(m_icon), 0);
    CreateLabel(L"", kProgressStatus0);
    CreateLabel(L"", kProgressStatus1);
    HWND bar = CreateChildControl(L"", kProgressBar, PROGRESS_CLASSW, WS_CHILD | WS_VISIBLE, 0);
    if (bar)
        SendMessageW(bar, PBM_SETRANGE32, 0, 100);
    if (m_showPercentRow) {
        CreateStatic(SS_RIGHT, L"", kProgressPercent);
        CreateLabel(L"", kProgressTimeLeft);
    }
    CreateSeparator(kProgressSeparator);
    wchar_t footer[260];
    ReadFooterText(footer, 260);
    CreateLabel(footer, kProgressFooter);
    CreatePushButton(L"Cancel", IDCANCEL);

    m_normalFont.CreateFromWindow(Item(kProgressStatus0), 1, false, false);
    m_boldFont.CreateFromWindow(Item(kProgressStatus0), 1, true, false);
    SetItemFont(kProgressStatus0, m_boldFont.Handle());
    for (int id : {kProgressStatus1, kProgressPercent, kProgressTimeLeft, kProgressFooter, static_cast<int>(IDCANCEL)})
        SetItemFont(id, m_normalFont.Handle());
}

void ProgressTaskDialog::MakeLayout()
{
    const int margin = DialogUnitsToPixelsX(7);
    const int top = DialogUnitsToPixelsY(7);
    const int width = DialogUnitsToPixelsX(292);
    const int content = width - 2 * margin;
    const int textWidth = content - margin - kIconSize;

    const int h1 = ::MeasureWrappedTextHeight(Item(kProgressStatus0), textWidth, L" ");
    const int h2 = ::MeasureWrappedTextHeight(Item(kProgressStatus1), textWidth, L" ");
    const int block = h1 + DialogUnitsToPixelsY(2) + h2;

    MoveItem(kProgressIcon, margin, block > kIconSize ? top + (block - kIconSize) / 2 : top, kIconSize, kIconSize);
    const int textLeft = margin + kIconSize + margin;
    const int line0 = block < kIconSize ? top + (kIconSize - block) / 2 : top;
    MoveItem(kProgressStatus0, textLeft, line0, textWidth, h1);
    MoveItem(kProgressStatus1, textLeft, line0 + h1 + DialogUnitsToPixelsY(2), textWidth, h2);

    int y = top + (block > kIconSize ? block : kIconSize) + DialogUnitsToPixelsY(7);
    const int barHeight = DialogUnitsToPixelsY(9);
    MoveItem(kProgressBar, margin, y, content, barHeight);
    y += barHeight;

    if (m_showPercentRow) {
        y += DialogUnitsToPixelsY(4);
        wchar_t sample[96];
        swprintf(sample, 96, L"%% Complete, Estimated Time Remaining: %.2d:%.2d:%.2d", 0, 0, 0);
        const int percentWidth = GetTextWidthInWindowFont(Item(kProgressPercent), L"100");
        const int timeWidth = GetTextWidthInWindowFont(Item(kProgressTimeLeft), sample);
        const int lineHeight = ::MeasureWrappedTextHeight(Item(kProgressTimeLeft), timeWidth + 1, sample);
        const int left = margin + (content - percentWidth - timeWidth) / 2;
        MoveItem(kProgressPercent, left, y, percentWidth, lineHeight);
        MoveItem(kProgressTimeLeft, left + percentWidth, y, timeWidth, lineHeight);
        y += lineHeight;
    }

    y += DialogUnitsToPixelsY(7);
    MoveItem(kProgressSeparator, 0, y, width, 1);
    y += 1 + DialogUnitsToPixelsY(7);

    const int buttonWidth = DialogUnitsToPixelsX(60);
    const int buttonHeight = DialogUnitsToPixelsY(16);
    MoveItem(IDCANCEL, margin + content - buttonWidth, y, buttonWidth, buttonHeight);
    wchar_t footer[260];
    GetItemTextN(kProgressFooter, footer, 260);
    MoveItem(kProgressFooter, margin, y + DialogUnitsToPixelsY(4), content - buttonWidth - DialogUnitsToPixelsX(4),
             ::MeasureWrappedTextHeight(Item(kProgressFooter), textWidth, footer));

    SetClientSize(width, y + buttonHeight + DialogUnitsToPixelsY(7));
    CentreOnParent();
}

void ProgressTaskDialog::OnDestroy()
{
    ClearMessageHandlers();
    if (m_taskbar && m_topLevel)
        m_taskbar->SetProgressState(m_topLevel, TBPF_NOPROGRESS);
    RequestStop();
}

bool ProgressTaskDialog::OnCancel()
{
    RequestStop();
    return false;
}

void ProgressTaskDialog::Cancel()
{
    if (m_window)
        DestroyWindow(m_window);
    m_window = nullptr;
}

void ProgressTaskDialog::End(INT_PTR)
{
    Cancel();
}

bool ProgressTaskDialog::IsWindowAlive()
{
    return m_window && IsWindow(m_window);
}

bool ProgressTaskDialog::PreTranslateMessage(MSG& message)
{
    return m_window && IsDialogMessageW(m_window, &message);
}

void ProgressTaskDialog::AfterMessage()
{
    DeleteDeferredObjects();
}

void ProgressTaskDialog::ReportError(const wchar_t* text)
{
    if (m_taskbar && m_topLevel)
        m_taskbar->SetProgressState(m_topLevel, TBPF_ERROR);
    if (HWND bar = Item(kProgressBar))
        SendMessageW(bar, PBM_SETSTATE, PBST_ERROR, 0);
    MessageBoxW(m_window, text ? text : L"", L"Error", MB_ICONERROR);
}

void ProgressTaskDialog::SetStatusText(const wchar_t* text, int level)
{
    if (level == 0)
        SetItemText(kProgressStatus0, text);
    else if (level == 1)
        SetItemText(kProgressStatus1, text);
}

void ProgressTaskDialog::SetProgress(double fraction)
{
    const double percent = fraction * 100.0;
    if (m_taskbar && m_topLevel)
        m_taskbar->SetProgressValue(m_topLevel, percent > 0 ? static_cast<ULONGLONG>(percent) : 0, 100);
    HWND bar = Item(kProgressBar);
    if (!bar)
        return;
    const int position = static_cast<int>(percent);
    if (position > 98 || position < 0)
        SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(position + 1), 0);
    SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void SetProgressBarMarquee(HWND bar, bool on)
{
    if (!bar)
        return;
    const LONG_PTR style = GetWindowLongPtrW(bar, GWL_STYLE);
    if (on && !(style & PBS_MARQUEE))
        SetWindowLongPtrW(bar, GWL_STYLE, style | PBS_MARQUEE);
    else if (!on && (style & PBS_MARQUEE))
        SetWindowLongPtrW(bar, GWL_STYLE, style & ~static_cast<LONG_PTR>(PBS_MARQUEE));
    SendMessageW(bar, PBM_SETMARQUEE, on ? TRUE : FALSE, on ? 100 : 0);
}

void ProgressTaskDialog::BeginMarquee()
{
    if (m_taskbar && m_topLevel)
        m_taskbar->SetProgressState(m_topLevel, TBPF_INDETERMINATE);
    SetProgressBarMarquee(Item(kProgressBar), true);
}

void ProgressTaskDialog::EndMarquee()
{
    if (m_taskbar && m_topLevel)
        m_taskbar->SetProgressState(m_topLevel, TBPF_NOPROGRESS);
    SetProgressBarMarquee(Item(kProgressBar), false);
}

void SetClipartIndexLoader(ClipartIndexLoader loader)
{
    g_clipartLoader = loader;
}

namespace {

class LoadImagesDialog : public ProgressTaskDialog {
public:
    explicit LoadImagesDialog(ClipartLoadRequest* request)
            : ProgressTaskDialog(L"Loading Images..."), m_request(request)
    {}
    bool RunTask() override
    {
        if (g_clipartLoader)
            m_result = g_clipartLoader(*this, m_request);
        return true;
    }
    int Result() const { return m_result; }

private:
    ClipartLoadRequest* m_request;
    int m_result = 2;
};

} // namespace

int LoadImagesProgressDialog(HWND owner, ClipartLoadRequest* request)
{
    LoadImagesDialog dialog(request);
    dialog.Run(owner);
    return dialog.Result();
}
