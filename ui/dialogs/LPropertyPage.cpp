#include "ui/dialogs/LPropertyPage.h"

#include "foundation/system/WindowsVersion.h"
#include "ui/skin/LThemeApi.h"
#include "ui/skin/SkinnedTab.h"
#include "ui/window/DialogTheme.h"

namespace {

// Sheet messages and flags newer than the cross-compiler's headers.
constexpr UINT kPsmEnableWizButtons = WM_USER + 132;
constexpr UINT kPsmSetButtonText = WM_USER + 133;
constexpr DWORD kPshAeroWizard = 0x00004000;
constexpr DWORD kWizardCancelButton = 0x00000010;
constexpr DWORD kAllWizardButtons =
        PSWIZB_BACK | PSWIZB_NEXT | PSWIZB_FINISH | PSWIZB_DISABLEDFINISH | kWizardCancelButton;

HBRUSH WizardWindowBrush()
{
    static HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    return brush;
}

const NMHDR* NotifyHeader(LPARAM lparam)
{
    return reinterpret_cast<const NMHDR*>(lparam);
}

} // namespace

INT_PTR CALLBACK LPropertyPage::PageDialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_INITDIALOG) {
        const auto* page = reinterpret_cast<const PROPSHEETPAGEW*>(lparam);
        return StaticDialogProc(window, message, wparam, page ? page->lParam : 0);
    }
    return StaticDialogProc(window, message, wparam, lparam);
}

void LPropertyPage::InitFromResource(int templateId)
{
    InitBase();
    m_page.dwFlags = PSP_HASHELP;
    m_page.pszTemplate = MAKEINTRESOURCEW(templateId);
    SetSkinned(false); // the page's controls are skinned at initialisation
}

void LPropertyPage::InitBase()
{
    m_page.dwSize = sizeof(PROPSHEETPAGEW);
    m_page.hInstance = GetModuleHandleW(nullptr);
    m_page.pfnDlgProc = PageDialogProc;
    m_page.lParam = reinterpret_cast<LPARAM>(this);
    m_wizardButtons = PSWIZB_BACK | PSWIZB_NEXT;
}

HWND LPropertyPage::GetWizardFrame() const
{
    HWND parent = m_window ? GetParent(m_window) : nullptr;
    if (!IsWindowsVistaOrLater() || !parent)
        return parent;
    HWND second = GetParent(parent);
    return second ? GetParent(second) : nullptr;
}

void LPropertyPage::End(INT_PTR result)
{
    if (HWND sheet = m_window ? GetParent(m_window) : nullptr)
        SendMessageW(sheet, WM_COMMAND, static_cast<WPARAM>(result), 0);
}

void LPropertyPage::SetMessageResult(LONG_PTR result)
{
    if (m_window)
        SetWindowLongPtrW(m_window, DWLP_MSGRESULT, result);
}

bool LPropertyPage::IsPageThemeActive()
{
    if (!m_themeChecked) {
        m_themeChecked = true;
        m_themeActive = false;
        LThemeApi api;
        api.Load();
        if (api.Open(m_window, L"window") && api.IsThemeActive)
            m_themeActive = api.IsThemeActive() != FALSE;
        api.Release();
    }
    return m_themeActive;
}

INT_PTR LPropertyPage::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    // The page's own steps come first; everything else, the handler records included, goes to the
    // dialog's handling (which offers the message to the records once).
    HWND sheet = m_window ? GetParent(m_window) : nullptr;
    switch (message) {
    case WM_ENABLE:
        if (HWND frame = GetWizardFrame())
            EnableWindow(frame, wparam != 0);
        break;
    case WM_ERASEBKGND:
        if (sheet && reinterpret_cast<uintptr_t>(GetPropW(sheet, kPropSheetDarkThemeProperty)) == 1) {
            RECT client = {};
            GetClientRect(m_window, &client);
            FillRect(reinterpret_cast<HDC>(wparam), &client, GetDialogBackgroundBrush());
            return 1;
        }
        break;
    case WM_NOTIFY: {
        const NMHDR* header = NotifyHeader(lparam);
        if (!header)
            break;
        switch (header->code) {
        case PSN_SETACTIVE: {
            OnSetActive();
            UpdateControls();
            HWND tab = sheet ? reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0)) : nullptr;
            if (LTabRecord* record = tab ? TabRecordOf(tab) : nullptr) {
                const LRESULT index = SendMessageW(sheet, PSM_HWNDTOINDEX, reinterpret_cast<WPARAM>(m_window), 0);
                if (index >= 0)
                    SelectSkinTab(record, static_cast<int>(index));
            }
            SetMessageResult(0);
            return 1;
        }
        case PSN_KILLACTIVE:
            OnKillActive();
            SetMessageResult(FALSE);
            return 1;
        case PSN_APPLY:
            SetMessageResult(OnOK() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE);
            return 1;
        case PSN_HELP:
            ShowHelp();
            SetMessageResult(0);
            return 1;
        case PSN_QUERYCANCEL:
            SetMessageResult(OnCancel() ? FALSE : TRUE);
            return 1;
        default:
            break;
        }
        break;
    }
    case WM_COMMAND:
        if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)
            return 1; // the sheet owns those buttons
        break;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
        if (sheet && IsPageThemeActive())
            return static_cast<INT_PTR>(SendMessageW(sheet, message, wparam, lparam));
        break;
    case WM_THEMECHANGED:
        m_themeChecked = false;
        break;
    default:
        break;
    }
    return LDialog::HandleMessage(message, wparam, lparam);
}

LWizardPage::~LWizardPage()
{
    if (m_page.pResource && m_template.Handle())
        GlobalUnlock(m_template.Handle());
}

void LWizardPage::End(INT_PTR)
{
    if (HWND sheet = m_window ? GetParent(m_window) : nullptr)
        PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
}

INT_PTR LWizardPage::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    INT_PTR result = 0;
    bool done = false;
    HWND sheet = m_window ? GetParent(m_window) : nullptr;
    switch (message) {
    case WM_NOTIFY: {
        const NMHDR* header = NotifyHeader(lparam);
        if (!header || (header->hwndFrom != sheet && header->hwndFrom != m_window))
            break;
        if (header->code == static_cast<UINT>(PSN_WIZNEXT) || header->code == static_cast<UINT>(PSN_WIZFINISH)) {
            SetMessageResult(OnOK() ? 0 : -1);
            result = 1;
            done = true;
        } else if (header->code == static_cast<UINT>(PSN_SETACTIVE)) {
            if (sheet)
                PostMessageW(sheet, PSM_SETWIZBUTTONS, 0, m_wizardButtons);
            OnSetActive();
            UpdateControls();
            SetMessageResult(0);
            result = 1;
            done = true;
        }
        break;
    }
    case WM_HELP:
        if (!m_hasHelp) {
            result = 1;
            done = true;
        }
        break;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
        result = LDialog::HandleMessage(message, wparam, lparam);
        if (IsWindowsVistaOrLater() && IsPageThemeActive()) {
            SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT);
            result = reinterpret_cast<INT_PTR>(WizardWindowBrush());
        }
        done = true;
        break;
    default:
        break;
    }
    if (!done)
        result = LPropertyPage::HandleMessage(message, wparam, lparam);
    if (IsSkinned())
        RemoveThemeColours(); // wizard pages keep the system colours
    return result;
}

bool LWizardPage::InitInMemory(const wchar_t* headerTitle, const wchar_t* headerSubtitle)
{
    return InitInMemorySized(headerTitle, headerSubtitle, CharactersToDialogUnitsX(95.0f), LinesToDialogUnitsY(26.0f));
}

bool LWizardPage::InitInMemorySized(const wchar_t* headerTitle, const wchar_t* headerSubtitle, int width, int height)
{
    DialogTemplateRequest request;
    request.style = WS_CHILD | WS_VISIBLE | WS_CAPTION | DS_3DLOOK;
    request.exStyle = WS_EX_CONTROLPARENT;
    request.width = width;
    request.height = height;
    request.caption = kProductCaption;
    if (!m_template.Build(request))
        return false;
    InitBase();
    // The block stays locked while the page lives; it is freed with the page.
    m_page.pResource = static_cast<const DLGTEMPLATE*>(GlobalLock(m_template.Handle()));
    m_page.dwFlags = PSP_DLGINDIRECT | PSP_USEHEADERTITLE | PSP_USEHEADERSUBTITLE;
    m_page.pszHeaderTitle = headerTitle;
    m_page.pszHeaderSubTitle = headerSubtitle;
    m_hasHelp = false;
    return m_page.pResource != nullptr;
}

void LWizardPage::SetWizardNextEnabled(bool enabled)
{
    const DWORD buttons = enabled ? (PSWIZB_BACK | PSWIZB_NEXT | PSWIZB_FINISH) : PSWIZB_BACK;
    if (HWND sheet = m_window ? GetParent(m_window) : nullptr)
        PostMessageW(sheet, PSM_SETWIZBUTTONS, 0, buttons & m_wizardButtons);
}

void LWizardPage::SetWizardButtonsEnabled(bool enabled)
{
    const DWORD buttons = enabled ? (PSWIZB_BACK | PSWIZB_NEXT | PSWIZB_FINISH) : (kAllWizardButtons & ~PSWIZB_BACK);
    HWND sheet = m_window ? GetParent(m_window) : nullptr;
    if (!sheet)
        return;
    PostMessageW(sheet, PSM_SETWIZBUTTONS, 0, buttons & m_wizardButtons);
    PostMessageW(sheet, kPsmEnableWizButtons, PSWIZB_BACK, enabled ? PSWIZB_BACK : 0);
}

void LWizardPage::SetWizardFinishOnly()
{
    if (HWND sheet = m_window ? GetParent(m_window) : nullptr)
        PostMessageW(sheet, PSM_SETWIZBUTTONS, 0, PSWIZB_FINISH);
}

void LWizardPage::SetFinishText(const wchar_t* text)
{
    if (HWND sheet = m_window ? GetParent(m_window) : nullptr)
        SendMessageW(sheet, PSM_SETFINISHTEXTW, 0, reinterpret_cast<LPARAM>(text));
}

void LWizardPage::SetCancelText(const wchar_t* text)
{
    HWND sheet = m_window ? GetParent(m_window) : nullptr;
    if (!sheet)
        return;
    if (IsWindowsVistaOrLater())
        SendMessageW(sheet, kPsmSetButtonText, kWizardCancelButton, reinterpret_cast<LPARAM>(text));
    else
        SetDlgItemTextW(sheet, IDCANCEL, text);
}

void LWizardPage::PressNext()
{
    if (HWND sheet = m_window ? GetParent(m_window) : nullptr)
        PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_NEXT, 0);
}

void LWizardPage::PressFinish()
{
    if (HWND sheet = m_window ? GetParent(m_window) : nullptr)
        PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_FINISH, 0);
}

bool AddPropertyPage(LPropertySheetPages& sheet, LPropertyPage& page, int resourceId)
{
    if (sheet.count >= LPropertySheetPages::kCapacity)
        return false;
    page.InitFromResource(resourceId);
    HPROPSHEETPAGE handle = CreatePropertySheetPageW(&page.Page());
    if (!handle)
        return false;
    sheet.pages[sheet.count++] = handle;
    return true;
}

INT_PTR RunPropertySheet(HWND owner, LPropertySheetPages& sheet, const wchar_t* caption, DWORD flags,
                         PFNPROPSHEETCALLBACK callback)
{
    if (sheet.count <= 0)
        return -1;
    PROPSHEETHEADERW header = {};
    header.dwSize = sizeof(header);
    header.dwFlags = flags;
    header.pfnCallback = callback;
    header.pszIcon = MAKEINTRESOURCEW(1);
    header.nStartPage = 0;
    header.hwndParent = owner;
    header.hInstance = GetModuleHandleW(nullptr);
    header.pszCaption = caption ? caption : kProductCaption;
    header.nPages = static_cast<UINT>(sheet.count);
    header.phpage = sheet.pages;
    const INT_PTR result = PropertySheetW(&header);
    sheet.count = 0; // the sheet destroyed its pages
    return result;
}

void InitWizardPage(PROPSHEETPAGEW& record, LWizardPage& page, const wchar_t* title, const wchar_t* headerTitle,
                    const wchar_t* headerSubtitle, DWORD flags)
{
    page.InitBase();
    record = page.Page();
    record.dwFlags = flags;
    record.pszTitle = title;
    record.pszHeaderTitle = headerTitle;
    record.pszHeaderSubTitle = headerSubtitle;
    page.Page() = record;
    page.SetHasHelp((flags & PSP_HASHELP) != 0);
}

bool AddWizardPageFromTemplate(LWizardPageRecords& records, LWizardPage& page, const wchar_t* headerTitle,
                               const wchar_t* headerSubtitle, int width, int height)
{
    if (records.count >= LWizardPageRecords::kCapacity)
        return false;
    if (!page.InitInMemorySized(headerTitle, headerSubtitle, width, height))
        return false;
    records.pages[records.count++] = page.Page();
    return true;
}

bool AddWizardPage(LWizardPageRecords& records, LWizardPage& page, const wchar_t* headerTitle,
                   const wchar_t* headerSubtitle)
{
    return AddWizardPageFromTemplate(records, page, headerTitle, headerSubtitle, CharactersToDialogUnitsX(95.0f),
                                     LinesToDialogUnitsY(26.0f));
}

int CALLBACK WizardSheetCallback(HWND sheet, UINT message, LPARAM)
{
    if (message == PSCB_INITIALIZED && sheet && IsWindowsVistaOrLater())
        SetWindowLongPtrW(sheet, GWL_EXSTYLE, GetWindowLongPtrW(sheet, GWL_EXSTYLE) | WS_EX_CONTEXTHELP);
    return 1;
}

bool RunWizard(HWND owner, PROPSHEETPAGEW* records, int count, const wchar_t* caption)
{
    if (!records || count <= 0)
        return false;
    auto pageOf = [&](int index) { return reinterpret_cast<LWizardPage*>(records[index].lParam); };
    if (LWizardPage* first = pageOf(0))
        first->SetWizardButtons(PSWIZB_NEXT);
    if (LWizardPage* last = pageOf(count - 1))
        last->SetWizardButtons(count >= 2 ? (PSWIZB_FINISH | PSWIZB_BACK) : PSWIZB_FINISH);

    HWND hiddenOwner = nullptr;
    if (!owner && IsWindows10OrLater()) {
        hiddenOwner =
                CreateWindowExW(0, L"Button", L"", 0, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        owner = hiddenOwner;
    }

    // The header bitmap: one pixel of the system window colour.
    HBITMAP headerBitmap = nullptr;
    if (HDC screen = GetDC(nullptr)) {
        headerBitmap = CreateCompatibleBitmap(screen, 1, 1);
        if (HDC memory = headerBitmap ? CreateCompatibleDC(screen) : nullptr) {
            HGDIOBJ old = SelectObject(memory, headerBitmap);
            SetPixel(memory, 0, 0, GetSysColor(COLOR_WINDOW));
            SelectObject(memory, old);
            DeleteDC(memory);
        }
        ReleaseDC(nullptr, screen);
    }

    PROPSHEETHEADERW header = {};
    header.dwSize = sizeof(header);
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_HASHELP | PSH_HEADER | PSH_USEHBMHEADER | PSH_USEICONID;
    header.dwFlags |= IsWindowsVistaOrLater() ? (kPshAeroWizard | PSH_WIZARD) : PSH_WIZARD97;
    for (int i = 0; i < count; ++i) {
        if (records[i].dwFlags & PSP_HASHELP) {
            header.dwFlags |= PSH_USECALLBACK;
            header.pfnCallback = WizardSheetCallback;
            break;
        }
    }
    header.hwndParent = owner;
    header.hInstance = GetModuleHandleW(nullptr);
    header.pszIcon = MAKEINTRESOURCEW(1);
    header.pszCaption = caption ? caption : kProductCaption;
    header.nPages = static_cast<UINT>(count);
    header.ppsp = records;
    header.hbmHeader = headerBitmap;
    const INT_PTR result = PropertySheetW(&header);

    if (headerBitmap)
        DeleteObject(headerBitmap);
    if (hiddenOwner)
        DestroyWindow(hiddenOwner);
    return result == 1;
}
