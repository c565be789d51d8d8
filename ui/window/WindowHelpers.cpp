#include "ui/window/WindowHelpers.h"

#include "foundation/settings/LSettings.h"
#include "foundation/system/SystemInfo.h"
#include "foundation/system/WindowsVersion.h"
#include "foundation/memory/LMemory.h"
#include "graphics/LGraphics.h"
#include "ui/skin/SkinnedEdit.h"
#include "ui/skin/SkinnedTab.h"
#include "ui/skin/ControlDecorations.h"
#include "ui/skin/SkinSubclass.h"
#include "ui/window/LWindow.h"
#include "ui/window/SkinHooks.h"

#include <cstdlib>
#include <cwchar>
#include <new>

namespace {

HINSTANCE ProgramModule()
{
    return GetModuleHandleW(nullptr);
}

constexpr int kTextChars = 260;
// Tries of a post into a full queue before giving up.
constexpr int kPostTries = 1000;

} // namespace

// ---- icons and bitmaps -----------------------------------------------------------------------

HICON LoadIconResource(int id)
{
    return LoadIconW(ProgramModule(), MAKEINTRESOURCEW(id));
}

HICON LoadProgramIcon(int width, int height)
{
    return static_cast<HICON>(LoadImageW(ProgramModule(), MAKEINTRESOURCEW(1), IMAGE_ICON, width, height, 0));
}

bool ReloadIconAsDib(HANDLE& holder, int id)
{
    if (holder) {
        DestroyIcon(static_cast<HICON>(holder));
        holder = nullptr;
    }
    holder = LoadImageW(ProgramModule(), MAKEINTRESOURCEW(id), IMAGE_ICON, 0, 0, LR_CREATEDIBSECTION);
    return holder != nullptr;
}

bool DrawIconAt(HICON icon, HDC dc, int x, int y, int width, int height)
{
    return DrawIconEx(dc, x, y, icon, width, height, 0, nullptr, DI_NORMAL) != 0;
}

bool GetBitmapSize(HBITMAP bitmap, SIZE& size)
{
    size = {};
    BITMAP info = {};
    if (!bitmap || GetObjectW(bitmap, sizeof(info), &info) != sizeof(info))
        return false;
    size = {info.bmWidth, info.bmHeight};
    return true;
}

bool ResizeBitmapInPlace(HBITMAP& holder, int width, int height)
{
    if (!holder)
        return false;
    auto copy = static_cast<HBITMAP>(
            CopyImage(holder, IMAGE_BITMAP, width < 2 ? 2 : width, height, LR_CREATEDIBSECTION | LR_COPYDELETEORG));
    if (!copy)
        return false;
    holder = copy;
    return true;
}

bool CopyBitmapResized(HBITMAP& holder, HBITMAP bitmap, int width, int height)
{
    if (!bitmap)
        return false;
    auto copy = static_cast<HBITMAP>(CopyImage(bitmap, IMAGE_BITMAP, width < 2 ? 2 : width, height, 0));
    if (!copy)
        return false;
    if (holder)
        DeleteObject(holder);
    holder = copy;
    return true;
}

bool DrawTransparentBitmap(HBITMAP bitmap, HDC dc)
{
    SIZE size;
    if (!GetBitmapSize(bitmap, size))
        return false;
    HDC image = CreateCompatibleDC(dc);
    HDC mask = CreateCompatibleDC(dc);
    HBITMAP maskBitmap = CreateBitmap(size.cx, size.cy, 1, 1, nullptr);
    bool drawn = false;
    if (image && mask && maskBitmap) {
        HGDIOBJ oldImage = SelectObject(image, bitmap);
        HGDIOBJ oldMask = SelectObject(mask, maskBitmap);
        // The mask is white where the image is light grey, black elsewhere.
        const COLORREF imageBackground = SetBkColor(image, 0xC0C0C0);
        BitBlt(mask, 0, 0, size.cx, size.cy, image, 0, 0, SRCCOPY);
        SetBkColor(image, imageBackground);
        const COLORREF background = SetBkColor(dc, RGB(255, 255, 255));
        const COLORREF text = SetTextColor(dc, RGB(0, 0, 0));
        BitBlt(dc, 0, 0, size.cx, size.cy, image, 0, 0, SRCINVERT);
        BitBlt(dc, 0, 0, size.cx, size.cy, mask, 0, 0, SRCAND);
        BitBlt(dc, 0, 0, size.cx, size.cy, image, 0, 0, SRCINVERT);
        SetTextColor(dc, text);
        SetBkColor(dc, background);
        SelectObject(mask, oldMask);
        SelectObject(image, oldImage);
        drawn = true;
    }
    if (maskBitmap)
        DeleteObject(maskBitmap);
    if (mask)
        DeleteDC(mask);
    if (image)
        DeleteDC(image);
    return drawn;
}

bool BlitBitmap(HBITMAP bitmap, HDC dc, int x, int y)
{
    SIZE size;
    if (!GetBitmapSize(bitmap, size))
        return false;
    HDC source = CreateCompatibleDC(dc);
    if (!source)
        return false;
    HGDIOBJ old = SelectObject(source, bitmap);
    const bool done = BitBlt(dc, x, y, size.cx, size.cy, source, 0, 0, SRCCOPY) != 0;
    SelectObject(source, old);
    DeleteDC(source);
    return done;
}

bool AlphaBlendBitmap(HDC dc, HBITMAP bitmap, int x, int y, int width, int height)
{
    SIZE size;
    if (!GetBitmapSize(bitmap, size))
        return false;
    HDC source = CreateCompatibleDC(dc);
    if (!source)
        return false;
    HGDIOBJ old = SelectObject(source, bitmap);
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    const bool done = GdiAlphaBlend(dc, x, y, width, height, source, 0, 0, size.cx, size.cy, blend) != 0;
    SelectObject(source, old);
    DeleteDC(source);
    return done;
}

bool SetStaticBitmapResource(HWND window, int id, int bitmapId)
{
    auto bitmap = static_cast<HBITMAP>(
            LoadImageW(ProgramModule(), MAKEINTRESOURCEW(bitmapId), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    if (!bitmap)
        return false;
    auto previous = reinterpret_cast<HBITMAP>(
            SendDlgItemMessageW(window, id, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    if (previous && previous != bitmap)
        DeleteObject(previous);
    // A static that made its own copy does not use the loaded one.
    if (reinterpret_cast<HBITMAP>(SendDlgItemMessageW(window, id, STM_GETIMAGE, IMAGE_BITMAP, 0)) != bitmap)
        DeleteObject(bitmap);
    return true;
}

void SetWindowIcons(HWND window, int iconId)
{
    const bool wine = IsRunningOnWine();
    const UINT flags = wine ? 0 : LR_SHARED;
    const struct {
        WPARAM kind;
        int size;
    } icons[] = {{ICON_BIG, 32}, {ICON_SMALL, 16}};
    for (const auto& entry : icons) {
        auto icon = static_cast<HICON>(
                LoadImageW(ProgramModule(), MAKEINTRESOURCEW(iconId), IMAGE_ICON, entry.size, entry.size, flags));
        if (!icon)
            continue;
        auto replaced =
                reinterpret_cast<HICON>(SendMessageW(window, WM_SETICON, entry.kind, reinterpret_cast<LPARAM>(icon)));
        if (wine && replaced && replaced != icon)
            DestroyIcon(replaced);
    }
}

// ---- window placement ------------------------------------------------------------------------

void RestorePlacement(HWND window, const wchar_t* section, int defaultWidth, int defaultHeight)
{
    RECT work = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int workWidth = work.right - work.left;
    const int workHeight = work.bottom - work.top;

    const bool maximised = ReadSettingBool(section, L"Maximized", false);
    const int width = ReadSettingInt(section, L"Width", defaultWidth < workWidth ? defaultWidth : workWidth);
    const int height = ReadSettingInt(section, L"Height", defaultHeight < workHeight ? defaultHeight : workHeight);
    const int x = ReadSettingInt(section, L"X", work.left + (workWidth - width) / 2);
    const int y = ReadSettingInt(section, L"Y", work.top + (workHeight - height) / 2);
    RECT rect = {x, y, x + width, y + height};

    HWND parent = GetParent(window);
    if (parent) {
        HMONITOR parentMonitor = MonitorFromWindow(parent, MONITOR_DEFAULTTONEAREST);
        if (parentMonitor != MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST)) {
            MONITORINFO info = {};
            info.cbSize = sizeof(info);
            if (GetMonitorInfoW(parentMonitor, &info)) {
                const RECT& area = info.rcWork;
                const int w = ReadSettingInt(section, L"Width", defaultWidth);
                const int h = ReadSettingInt(section, L"Height", defaultHeight);
                rect.left = area.left + (area.right - area.left - w) / 2;
                rect.top = area.top + (area.bottom - area.top - h) / 2;
                rect.right = rect.left + w;
                rect.bottom = rect.top + h;
            }
        }
    }

    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(placement);
    GetWindowPlacement(window, &placement);
    placement.rcNormalPosition = rect;
    if (maximised)
        placement.showCmd = SW_SHOWMAXIMIZED;
    else
        placement.showCmd = IsWindowVisible(window) ? SW_SHOWNORMAL : SW_HIDE;
    placement.flags = 0;
    SetWindowPlacement(window, &placement);
}

namespace {

struct MinimumRecord {
    LMinimumSizeSource* source;
    SIZE minimum;
};

INT_PTR MinMaxInfoHandler(LWindow*, const LMessageParams* params, LHandlerData* data)
{
    auto* record = reinterpret_cast<MinimumRecord*>(data->key);
    auto* info = reinterpret_cast<MINMAXINFO*>(params->lparam);
    const SIZE own = record->source->MinimumSize();
    info->ptMinTrackSize.x = own.cx > record->minimum.cx ? own.cx : record->minimum.cx;
    info->ptMinTrackSize.y = own.cy > record->minimum.cy ? own.cy : record->minimum.cy;
    return 0;
}

INT_PTR SizeHandler(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    if (params->wparam == SIZE_MINIMIZED)
        return 0;
    reinterpret_cast<MinimumRecord*>(data->key)->source->SizeChanged(LOWORD(params->lparam), HIWORD(params->lparam));
    InvalidateRect(window->Handle(), nullptr, TRUE);
    return 0;
}

INT_PTR FreeMinimumRecord(LWindow* window, const LMessageParams*, LHandlerData* data)
{
    auto* record = reinterpret_cast<MinimumRecord*>(data->key);
    window->Messages().Remove(WM_GETMINMAXINFO, MinMaxInfoHandler, data->key);
    window->Messages().Remove(WM_SIZE, SizeHandler, data->key);
    window->Messages().Remove(WM_DESTROY, FreeMinimumRecord, data->key);
    delete record;
    return 0;
}

} // namespace

bool RestorePlacementWithMinimum(LMinimumSizeSource* source, LWindow* window, const wchar_t* section, int defaultWidth,
                                 int defaultHeight, int minimumWidth, int minimumHeight)
{
    if (!source || !window)
        return false;
    if (SettingExists(section, L"Width") && ReadSettingInt(section, L"Width", 0) < minimumWidth)
        WriteSettingInt(section, L"Width", minimumWidth);
    if (SettingExists(section, L"Height") && ReadSettingInt(section, L"Height", 0) < minimumHeight)
        WriteSettingInt(section, L"Height", minimumHeight);
    auto* record = new (std::nothrow) MinimumRecord{source, {minimumWidth, minimumHeight}};
    if (!record)
        return false;
    const auto key = reinterpret_cast<uintptr_t>(record);
    LMessageMap& map = window->Messages();
    const bool added = map.AddKeyed(WM_GETMINMAXINFO, MinMaxInfoHandler, key, 0) &&
                       map.AddKeyed(WM_SIZE, SizeHandler, key, 0) &&
                       map.AddKeyed(WM_DESTROY, FreeMinimumRecord, key, 0);
    if (!added) {
        map.Remove(WM_GETMINMAXINFO, MinMaxInfoHandler, key);
        map.Remove(WM_SIZE, SizeHandler, key);
        delete record;
        return false;
    }
    RestorePlacement(window->Handle(), section, defaultWidth, defaultHeight);
    return true;
}

void SetClientSizeDialogUnits(HWND window, int width, int height)
{
    RECT rect = {0, 0, width, height};
    MapDialogRect(window, &rect);
    AdjustWindowRectEx(&rect, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), ::GetMenu(window) != nullptr,
                       static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)));
    RECT desktop = {};
    GetWindowRect(GetDesktopWindow(), &desktop);
    const int outerWidth = rect.right - rect.left;
    const int outerHeight = rect.bottom - rect.top;
    const int maxWidth = desktop.right - desktop.left;
    const int maxHeight = desktop.bottom - desktop.top;
    SetWindowPos(window, nullptr, 0, 0, outerWidth < maxWidth ? outerWidth : maxWidth,
                 outerHeight < maxHeight ? outerHeight : maxHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MoveWindowTo(HWND window, int x, int y, int width, int height)
{
    MoveWindow(window, x, y, width, height, TRUE);
}

// ---- dialog items ----------------------------------------------------------------------------

int MeasureItemTextHeight(HWND window, int width)
{
    wchar_t text[kTextChars] = {};
    GetDlgItemTextW(window, 101, text, kTextChars);
    if (!text[0])
        return 0;
    return MeasureWrappedTextHeight(GetDlgItem(window, 101), width, text);
}

bool GetItemFontMetrics(HWND window, int id, int& ascent, int& descent)
{
    ascent = descent = 0;
    HWND item = GetDlgItem(window, id);
    HDC dc = item ? GetDC(item) : nullptr;
    if (!dc)
        return false;
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(item, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    TEXTMETRICW metrics = {};
    const bool read = GetTextMetricsW(dc, &metrics) != 0;
    if (old)
        SelectObject(dc, old);
    ReleaseDC(item, dc);
    if (read) {
        ascent = metrics.tmAscent;
        descent = metrics.tmDescent;
    }
    return read;
}

POINT GetItemScreenPos(HWND window, int id)
{
    RECT rect = {};
    GetWindowRect(GetDlgItem(window, id), &rect);
    return {rect.left, rect.top};
}

int AddListItem(LWindow* window, int id, const wchar_t* text, int image, LPARAM value, int group)
{
    HWND list = window->Item(id);
    if (!list)
        return -1;
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
    item.iItem = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    item.pszText = const_cast<wchar_t*>(text ? text : L"");
    item.iImage = image;
    item.lParam = value;
    if (SendMessageW(list, LVM_ISGROUPVIEWENABLED, 0, 0)) {
        item.mask |= LVIF_GROUPID;
        item.iGroupId = group;
    }
    return static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

void GetListItemText(HWND window, int row, wchar_t* buffer)
{
    buffer[0] = 0;
    LVITEMW item = {};
    item.pszText = buffer;
    item.cchTextMax = kTextChars;
    SendDlgItemMessageW(window, 101, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    buffer[kTextChars - 1] = 0;
}

bool GetComboItemTextEx(HWND window, int id, int index, wchar_t* buffer)
{
    buffer[0] = 0;
    HWND combo = GetDlgItem(window, id);
    if (!combo)
        return false;
    if (GetPropW(combo, L"Extended") == reinterpret_cast<HANDLE>(1)) {
        COMBOBOXEXITEMW item = {};
        item.mask = CBEIF_TEXT;
        item.iItem = index;
        item.pszText = buffer;
        item.cchTextMax = kTextChars;
        const bool found = SendMessageW(combo, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)) != 0;
        buffer[kTextChars - 1] = 0;
        return found;
    }
    // CB_GETLBTEXT has no size: refuse an entry longer than the buffer.
    const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == CB_ERR || length >= kTextChars)
        return false;
    return SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)) != CB_ERR;
}

void ResetComboBox(LWindow* window, int id)
{
    HWND combo = window->Item(id);
    if (!combo)
        return;
    const auto key = reinterpret_cast<uintptr_t>(combo);
    LMessageMap& map = window->Messages();
    for (;;) {
        LMessageRecord* found = nullptr;
        for (LMessageRecord* r = map.First(); r; r = r->next) {
            if (!r->removed && r->message == WM_CTLCOLORLISTBOX && r->data.key == key) {
                found = r;
                break;
            }
        }
        if (!found)
            break;
        map.Remove(WM_CTLCOLORLISTBOX, found->handler, key);
    }
    window->RemoveComboSeparators(id);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
}

void SetItemTextAndRefresh(LWindow* window, int id, const wchar_t* text)
{
    window->SetItemText(id, text);
    if (HWND item = window->Item(id))
        UpdateEditScrollBar(item);
}

void SetPanelText(LWindow* window, const wchar_t* text)
{
    window->SetItemText(998, text ? text : L"");
}

void SetScrollRange100(HWND window, int id)
{
    SendDlgItemMessageW(window, id, SBM_SETRANGE, 0, 100);
}

double GetSpinEditFloat(HWND window, int id)
{
    wchar_t text[kTextChars] = {};
    GetDlgItemTextW(window, id + 1, text, kTextChars);
    return wcstod(text, nullptr);
}

void SetTabSelection(HWND window, int index)
{
    HWND tab = GetDlgItem(window, 107);
    SendMessageW(tab, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    if (LTabRecord* record = TabRecordOf(tab))
        SelectSkinTab(record, index);
}

bool GetTabText(HWND window, int index, wchar_t* buffer)
{
    buffer[0] = 0;
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = buffer;
    item.cchTextMax = kTextChars;
    const bool found = SendDlgItemMessageW(window, 107, TCM_GETITEMW, static_cast<WPARAM>(index),
                                           reinterpret_cast<LPARAM>(&item)) != 0;
    buffer[kTextChars - 1] = 0;
    return found;
}

bool PostAppMessage(HWND window, int code, WPARAM wparam)
{
    const UINT message = WM_APP_NOTIFY_BASE + static_cast<UINT>(code);
    for (int tries = 0; tries < kPostTries; ++tries) {
        if (PostMessageW(window, message, wparam, 0))
            return true;
        if (GetLastError() != ERROR_NOT_ENOUGH_QUOTA || !IsWindow(window))
            return false;
        Sleep(0);
    }
    return false;
}

namespace {

void TrackPopupAt(HWND window, POINT point, HMENU menu, UINT alignment)
{
    ClientToScreen(window, &point);
    TrackPopupMenu(menu, alignment | TPM_LEFTBUTTON, point.x, point.y, 0, window, nullptr);
}

HWND TreeOf(HWND window)
{
    return GetDlgItem(window, 100);
}

} // namespace

void TrackPopupMenuAt(HWND window, POINT point, HMENU menu)
{
    TrackPopupAt(window, point, menu, TPM_LEFTALIGN);
}

void TrackPopupMenuRightAligned(HWND window, POINT point, HMENU menu)
{
    TrackPopupAt(window, point, menu, TPM_RIGHTALIGN);
}

HTREEITEM AddTreeItem(HWND window, const wchar_t* text, HTREEITEM parent, HTREEITEM insertAfter, int image,
                      int selectedImage, LPARAM value)
{
    TVINSERTSTRUCTW insert = {};
    insert.hParent = parent;
    insert.hInsertAfter = insertAfter;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insert.item.pszText = const_cast<wchar_t*>(text ? text : L"");
    insert.item.iImage = image;
    insert.item.iSelectedImage = selectedImage;
    insert.item.lParam = value;
    HWND tree = TreeOf(window);
    auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    if (item)
        SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
    return item;
}

void SelectTreeItem(HWND window, HTREEITEM item)
{
    if (!item || item == NullTreeItem())
        return;
    HWND tree = TreeOf(window);
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
}

HTREEITEM GetTreeSelection(HWND window)
{
    return reinterpret_cast<HTREEITEM>(SendMessageW(TreeOf(window), TVM_GETNEXTITEM, TVGN_CARET, 0));
}

HTREEITEM GetTreeParent(HWND window, HTREEITEM item)
{
    return reinterpret_cast<HTREEITEM>(
            SendMessageW(TreeOf(window), TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(item)));
}

bool GetTreeItemText(HWND window, HTREEITEM item, wchar_t* buffer)
{
    buffer[0] = 0;
    TVITEMW entry = {};
    entry.mask = TVIF_TEXT;
    entry.hItem = item;
    entry.pszText = buffer;
    entry.cchTextMax = kTextChars;
    const bool found = SendMessageW(TreeOf(window), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&entry)) != 0;
    buffer[kTextChars - 1] = 0;
    return found;
}

// ---- small holders --------------------------------------------------------------------------

bool ReplaceBuffer(void*& holder, size_t size)
{
    LFree(holder);
    holder = AllocateChecked(size);
    return holder != nullptr;
}

namespace {

constexpr const wchar_t* kHelperProcedure = L"HelperTimerProc";

// Stops the timer at its first tick, then runs the caller's procedure.
void CALLBACK HelperTimerTick(HWND window, UINT message, UINT_PTR id, DWORD time)
{
    KillTimer(window, id);
    if (auto procedure = reinterpret_cast<TIMERPROC>(GetPropW(window, kHelperProcedure)))
        procedure(window, message, id, time);
}

} // namespace

HWND StartHelperTimer(HWND& holder, void* object, TIMERPROC procedure)
{
    if (!holder) {
        holder =
                CreateWindowExW(0, L"button", L"", 0, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!holder)
            return nullptr;
        SetWindowLongPtrW(holder, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
    }
    SetPropW(holder, kHelperProcedure, reinterpret_cast<HANDLE>(procedure));
    SetTimer(holder, 1000, 500, HelperTimerTick);
    return holder;
}

void StopHelperTimer(HWND& holder)
{
    if (holder) {
        RemovePropW(holder, kHelperProcedure);
        DestroyWindow(holder);
    }
    holder = nullptr;
}

// ---- size grip -------------------------------------------------------------------------------

HWND CreateSizeGrip(LWindow* window)
{
    HWND grip =
            CreateWindowExW(0, L"scrollbar", L"", WS_CHILD | WS_VISIBLE | SBS_SIZEGRIP, 0, 0, 0, 0, window->Handle(),
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(-1)), GetModuleHandleW(nullptr), nullptr);
    SkinCreatedControl(window, grip, LSkinKind::ScrollBar);
    return grip;
}

void SaveAndClearHandlers(LWindow* window, const wchar_t* section)
{
    if (!window)
        return;
    window->SavePlacement(section);
    window->ClearMessageHandlers();
}

void SetEditPrompt(LWindow* window, HWND edit, const wchar_t* text)
{
    if (!edit || !text)
        return;
    if (IsWindowsVistaOrLater() && SendMessageW(edit, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(text)))
        return;
    (void)window; // the subclass finds its window through the edit's parent
    SetEditPrompt(edit, text, false);
}

void PlaceSizeGrip(HWND window, HWND grip)
{
    if (!grip)
        return;
    if (IsZoomed(window)) {
        ShowWindow(grip, SW_HIDE);
        return;
    }
    RECT client = {};
    GetClientRect(window, &client);
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    const int height = GetSystemMetrics(SM_CYHSCROLL);
    SetWindowPos(grip, nullptr, client.right - width, client.bottom - height, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// ---- drawing ---------------------------------------------------------------------------------

void DrawCheckerboard(LGraphics& context, int width, int height, COLORREF first, COLORREF second)
{
    context.FillCheckerPattern(0, 0, width, height, 10, first, second);
}

void DrawTextEllipsis(HDC dc, const wchar_t* text, int x, int y, int width, int height)
{
    const int mode = SetBkMode(dc, TRANSPARENT);
    RECT rect = {x, y, x + width, y + height};
    DrawTextW(dc, text, -1, &rect, DT_END_ELLIPSIS | DT_NOPREFIX);
    SetBkMode(dc, mode);
}

void DrawTextEllipsis(LGraphics& context, const wchar_t* text, int x, int y, int width, int height)
{
    DrawTextEllipsis(context.dc, text, x, y, width, height);
}

void DrawTriangle(HBRUSH brush, LGraphics& context, const POINT* threePoints)
{
    HGDIOBJ old = SelectObject(context.dc, brush);
    Polygon(context.dc, threePoints, 3);
    SelectObject(context.dc, old);
}

HGDIOBJ SelectWhitePen(LGraphics& context)
{
    return SelectObject(context.dc, GetStockObject(WHITE_PEN));
}

HGDIOBJ SelectBlackPen(LGraphics& context)
{
    return SelectObject(context.dc, GetStockObject(BLACK_PEN));
}

void DrawStartPrompt(LGraphics& context, int x, int y, int width, int height, HFONT font)
{
    HGDIOBJ old = font ? SelectObject(context.dc, font) : nullptr;
    context.DrawTextCentred(L"Click to Get Started", x, y, width, height);
    if (old)
        SelectObject(context.dc, old);
}

// ---- line reader -----------------------------------------------------------------------------

int ReadLine(LLineSource& source, char* buffer, int bufferSize)
{
    if (!buffer || bufferSize <= 0)
        return -1;
    int length = 0;
    for (;;) {
        char c = 0;
        const int received = source.Receive(&c, 1);
        if (received < 0) {
            buffer[length] = 0;
            return -1;
        }
        if (received == 0) {
            buffer[length] = 0;
            return 1;
        }
        if (c == '\n')
            break;
        if (length < bufferSize - 1)
            buffer[length++] = c;
    }
    if (length > 0 && buffer[length - 1] == '\r')
        --length;
    buffer[length] = 0;
    return 0;
}

namespace {

struct ThreadWindowsRequest {
    HWND except;
    BOOL enable;
};

BOOL CALLBACK EnableThreadWindow(HWND window, LPARAM data)
{
    const auto* request = reinterpret_cast<const ThreadWindowsRequest*>(data);
    if (window != request->except && GetPropW(window, L"LModelessWindow"))
        EnableWindow(window, request->enable);
    return TRUE;
}

} // namespace

void EnableThreadWindows(bool enable, HWND window)
{
    ThreadWindowsRequest request = {window, enable ? TRUE : FALSE};
    EnumThreadWindows(GetCurrentThreadId(), EnableThreadWindow, reinterpret_cast<LPARAM>(&request));
}
