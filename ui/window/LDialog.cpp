#include "ui/window/LDialog.h"

#include "ui/dialogs/DialogTemplate.h"

#include <cstring>

namespace {

constexpr DWORD kModalStyle =
        WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CONTEXTHELP | DS_3DLOOK;
constexpr DWORD kModalExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTEXTHELP;

} // namespace

LDialog::LDialog() : m_grid(this)
{}

LDialog::~LDialog() = default;

INT_PTR LDialog::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    const INT_PTR result = LWindow::HandleMessage(message, wparam, lparam);
    if (message == WM_INITDIALOG && m_window)
        SendMessageW(m_window, WM_APP_DEFERRED_INIT, 0, 0);
    return result;
}

void LDialog::End(INT_PTR result)
{
    HWND handle = m_window;
    OnDestroy();
    m_window = nullptr;
    if (handle)
        EndDialog(handle, result);
}

void LDialog::Layout(int x, int y, int width, int height)
{
    if (m_grid.HasContent())
        m_grid.Layout(x, y, width, height);
}

bool LDialog::RunSizedModal(HWND owner, int width, int height)
{
    DialogTemplateRequest request;
    request.style = kModalStyle;
    request.exStyle = kModalExStyle;
    request.width = width;
    request.height = height;
    LDialogTemplate block;
    if (!block.Build(request))
        return false;
    return block.RunModal(owner, StaticDialogProc, reinterpret_cast<LPARAM>(this)) == 1;
}

bool LDialog::DoModal(HWND owner)
{
    return RunSizedModal(owner, 0, 0);
}

bool LDialog::DoModalSized(HWND owner, float columns, float lines)
{
    return RunSizedModal(owner, CharactersToDialogUnitsX(columns), LinesToDialogUnitsY(lines));
}

bool LDialog::RunModal(HWND owner, int resourceId)
{
    return RunModalTemplate(owner, MAKEINTRESOURCEW(resourceId));
}

bool LDialog::RunModalTemplate(HWND owner, const wchar_t* templateName)
{
    RemoveThemeColours();
    const INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), templateName, owner, StaticDialogProc,
                                           reinterpret_cast<LPARAM>(this));
    return result == IDOK;
}

void LDialog::CentreParentOnScreen()
{
    HWND parent = m_window ? GetParent(m_window) : nullptr;
    if (!parent)
        return;
    RECT desktop = {};
    GetWindowRect(GetDesktopWindow(), &desktop);
    RECT rect = {};
    GetWindowRect(parent, &rect);
    const int desktopWidth = desktop.right - desktop.left;
    const int desktopHeight = desktop.bottom - desktop.top;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const int x = width > desktopWidth / 2 ? 10 : (desktopWidth - width) / 2;
    const int y = height > desktopHeight / 2 ? 10 : (desktopHeight - height) / 2;
    SetWindowPos(parent, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int LDialog::PlaceStandardButtons(int x, int y, int width, int height)
{
    const int gap = DialogUnitsToPixelsX(4);
    const int buttonHeight = DialogUnitsToPixelsY(14);
    const int top = y + height - DialogUnitsToPixelsY(7) - buttonHeight;
    int right = x + width - DialogUnitsToPixelsX(7);
    if (Item(IDC_DIALOG_HELP)) {
        const int helpWidth = DialogUnitsToPixelsX(50);
        MoveItem(IDC_DIALOG_HELP, right - helpWidth, top, helpWidth, buttonHeight);
        right -= helpWidth + gap;
    }
    if (Item(IDCANCEL)) {
        const int cancelWidth = GetCancelButtonWidth();
        MoveItem(IDCANCEL, right - cancelWidth, top, cancelWidth, buttonHeight);
        right -= cancelWidth + gap;
    }
    if (Item(IDOK)) {
        const int okWidth = GetOkButtonWidth();
        MoveItem(IDOK, right - okWidth, top, okWidth, buttonHeight);
    }
    return gap;
}

HWND CreateMainDialog(HINSTANCE module, LWindow* object)
{
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(5)); // RT_DIALOG
    if (!resource)
        return nullptr;
    const DWORD resourceSize = SizeofResource(module, resource);
    HGLOBAL loaded = resourceSize ? LoadResource(module, resource) : nullptr;
    const void* source = loaded ? LockResource(loaded) : nullptr;
    if (!source)
        return nullptr;
    const size_t capacity = static_cast<size_t>(resourceSize) + 64;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, capacity);
    if (!block)
        return nullptr;
    void* data = GlobalLock(block);
    if (!data) {
        GlobalFree(block);
        return nullptr;
    }
    memcpy(data, source, resourceSize);
    size_t size = resourceSize;
    // A template whose font cannot be replaced is created as it stands.
    ReplaceTemplateFont(data, capacity, size, TemplateFontSize());
    HWND window = CreateDialogIndirectParamW(module, static_cast<const DLGTEMPLATE*>(data), nullptr,
                                             LWindow::StaticDialogProc, reinterpret_cast<LPARAM>(object));
    GlobalUnlock(block);
    GlobalFree(block);
    return window;
}
