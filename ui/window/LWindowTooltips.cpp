// Tooltips of dialog items, font list, button bitmaps and menu items labelled with their shortcuts.
#include "ui/window/LWindow.h"

#include "foundation/system/SystemInfo.h"
#include "graphics/AlignedText.h"
#include "ui/skin/ControlDecorations.h"
#include "ui/window/ToolInfo.h"

#include <commctrl.h>
#include <shlwapi.h>

namespace {

constexpr int kFontComboId = 3007;

// WM_MEASUREITEM of the font list: the height asked for at creation (context), else 16 dialog units.
INT_PTR MeasureFontComboItem(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(params->lparam);
    if (!measure || measure->CtlType != ODT_COMBOBOX || measure->CtlID != static_cast<UINT>(kFontComboId))
        return 0;
    const int height = static_cast<int>(data->context);
    measure->itemHeight = static_cast<UINT>(height > 0 ? height : window->DialogUnitsToPixelsY(16));
    return 1;
}

// WM_DESTROY: frees a button's bitmap (key) and image list (context).
INT_PTR FreeItemBitmap(LWindow*, const LMessageParams*, LHandlerData* data)
{
    if (data->context)
        ImageList_Destroy(reinterpret_cast<HIMAGELIST>(data->context));
    if (data->key)
        DeleteObject(reinterpret_cast<HBITMAP>(data->key));
    if (data->extra)
        DestroyIcon(reinterpret_cast<HICON>(data->extra));
    data->key = data->context = data->extra = 0;
    return 0;
}

// The record that frees what the button shows now (its bitmap, image list or icon), or null.
LMessageRecord* ShownItemBitmapRecord(const LMessageMap& map, HWND button)
{
    const auto shownIcon = static_cast<uintptr_t>(SendMessageW(button, BM_GETIMAGE, IMAGE_ICON, 0));
    const auto shownBitmap = static_cast<uintptr_t>(SendMessageW(button, BM_GETIMAGE, IMAGE_BITMAP, 0));
    BUTTON_IMAGELIST images = {};
    const bool hasList = SendMessageW(button, BCM_GETIMAGELIST, 0, reinterpret_cast<LPARAM>(&images)) && images.himl;
    const auto shownList = hasList ? reinterpret_cast<uintptr_t>(images.himl) : 0;
    for (LMessageRecord* record = map.First(); record; record = record->next) {
        if (record->removed || record->message != WM_DESTROY || record->handler != FreeItemBitmap || !record->data.key)
            continue;
        if ((shownIcon && record->data.extra == shownIcon) || (shownBitmap && record->data.key == shownBitmap) ||
            (shownList && record->data.context == shownList))
            return record;
    }
    return nullptr;
}

// An icon of the bitmap with light grey (0xC0C0C0) transparent; null when it cannot be made.
HICON IconFromBitmap(HBITMAP bitmap)
{
    BITMAP info = {};
    if (!GetObjectW(bitmap, sizeof(info), &info) || info.bmWidth <= 0 || info.bmHeight == 0)
        return nullptr;
    const int width = info.bmWidth;
    const int height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
    HDC screen = GetDC(nullptr);
    HDC source = CreateCompatibleDC(screen);
    HDC target = CreateCompatibleDC(screen);
    HBITMAP colour = CreateCompatibleBitmap(screen, width, height);
    HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
    ReleaseDC(nullptr, screen);
    HICON icon = nullptr;
    if (source && target && colour && mask) {
        HGDIOBJ oldSource = SelectObject(source, bitmap);
        // The mask: white where the bitmap is light grey.
        HGDIOBJ oldTarget = SelectObject(target, mask);
        SetBkColor(source, RGB(0xC0, 0xC0, 0xC0));
        BitBlt(target, 0, 0, width, height, source, 0, 0, SRCCOPY);
        // The colour image: black where transparent.
        SelectObject(target, colour);
        BitBlt(target, 0, 0, width, height, source, 0, 0, SRCCOPY);
        HDC maskDc = CreateCompatibleDC(target);
        HGDIOBJ oldMask = SelectObject(maskDc, mask);
        SetBkColor(target, RGB(255, 255, 255));
        SetTextColor(target, RGB(0, 0, 0));
        BitBlt(target, 0, 0, width, height, maskDc, 0, 0, 0x00220326); // DSna: clear the masked pixels
        SelectObject(maskDc, oldMask);
        DeleteDC(maskDc);
        SelectObject(target, oldTarget);
        SelectObject(source, oldSource);
        ICONINFO iconInfo = {TRUE, 0, 0, mask, colour};
        icon = CreateIconIndirect(&iconInfo);
    }
    if (source)
        DeleteDC(source);
    if (target)
        DeleteDC(target);
    if (colour)
        DeleteObject(colour);
    if (mask)
        DeleteObject(mask);
    return icon;
}

} // namespace

HWND LWindow::CreateFontComboBox(int itemHeight)
{
    // The record goes first: the list measures its items while it is being created.
    m_messageMap.AddKeyed(WM_MEASUREITEM, MeasureFontComboItem, kFontComboId, static_cast<uintptr_t>(itemHeight));
    return CreateChildControl(L"", kFontComboId, L"ComboBox",
                              WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED |
                                      CBS_HASSTRINGS,
                              0);
}

bool LWindow::SetItemBitmap(int id, HBITMAP bitmap)
{
    HWND button = Item(id);
    if (!button || !bitmap)
        return false;
    LMessageRecord* previous = ShownItemBitmapRecord(m_messageMap, button);
    HIMAGELIST list = nullptr;
    HICON icon = nullptr;
    if (IsRunningOnWine()) {
        // Wine's buttons draw image lists poorly: the picture goes on as an icon.
        icon = IconFromBitmap(bitmap);
        if (icon)
            SendMessageW(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
    } else if (CommonControls6OrLater()) {
        BITMAP info = {};
        GetObjectW(bitmap, sizeof(info), &info);
        list = ImageList_Create(info.bmWidth, info.bmHeight, ILC_COLOR24 | ILC_MASK, 1, 0);
        if (list && ImageList_AddMasked(list, bitmap, RGB(0xC0, 0xC0, 0xC0)) >= 0) {
            BUTTON_IMAGELIST images = {list, {0, 0, 0, 0}, BUTTON_IMAGELIST_ALIGN_CENTER};
            SendMessageW(button, BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&images));
        } else if (list) {
            ImageList_Destroy(list);
            list = nullptr;
        }
    }
    if (!list && !icon)
        SendMessageW(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
    // The picture the button showed before is freed now rather than with the window, so a button whose
    // picture is redrawn often (a colour swatch) holds one set of handles, not one per redraw.
    if (previous) {
        LHandlerData freed = previous->data;
        if (freed.key == reinterpret_cast<uintptr_t>(bitmap))
            freed.key = 0; // the same bitmap again: the new record frees it
        m_messageMap.Remove(WM_DESTROY, FreeItemBitmap, previous->data.key);
        FreeItemBitmap(this, nullptr, &freed);
    }
    return m_messageMap.Add(WM_DESTROY, FreeItemBitmap, reinterpret_cast<uintptr_t>(bitmap),
                            reinterpret_cast<uintptr_t>(list), reinterpret_cast<uintptr_t>(icon));
}

bool LWindow::SetItemBitmapResource(int id, int resourceId)
{
    // Without image lists the button shows the bitmap itself: its grey becomes the button face.
    const UINT flags = CommonControls6OrLater() || IsRunningOnWine() ? 0 : LR_LOADMAP3DCOLORS | LR_LOADTRANSPARENT;
    auto bitmap = static_cast<HBITMAP>(
            LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId), IMAGE_BITMAP, 0, 0, flags));
    if (!bitmap)
        return false;
    if (SetItemBitmap(id, bitmap))
        return true;
    DeleteObject(bitmap);
    return false;
}

bool LWindow::CreateItemTooltip(HWND& holder, int id, const wchar_t* text)
{
    HWND item = Item(id);
    if (!item)
        return false;
    if (!holder) {
        holder = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_window, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        if (!holder)
            return false;
        SetWindowPos(holder, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    }
    wchar_t buffer[260];
    TOOLINFOW tool = WindowTool(m_window, item, TTF_IDISHWND | TTF_SUBCLASS, text ? AlignedText(text, buffer) : L"");
    return SendMessageW(holder, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) != FALSE;
}

void LWindow::AddTooltipWithShortcut(HWND& holder, int id, const wchar_t* text, const LShortcut* table, int count)
{
    HWND item = Item(id);
    if (!holder || !item || !text)
        return;
    wchar_t buffer[260];
    const wchar_t* shown = TextWithShortcut(text, L" (", L")", table, count, id, buffer);
    if (shown == text)
        CopyToBufferW(buffer, text, 260); // at most 259 characters
    TOOLINFOW tool = WindowTool(m_window, item, 0, buffer);
    SendMessageW(holder, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

bool LWindow::AddTooltip(HWND& holder, int id, const wchar_t* text)
{
    if (!CreateItemTooltip(holder, id, text))
        return false;
    AddTooltipWithShortcut(holder, id, text, nullptr, 0);
    return true;
}

bool LWindow::SetMenuItemWithShortcut(int position, const wchar_t* text, uint32_t shortcut)
{
    HMENU menu = GetMenuOf(m_window);
    if (!menu || !text)
        return false;
    const LShortcut entry = {shortcut, 0};
    wchar_t buffer[260];
    const wchar_t* shown = TextWithShortcut(text, L"\t", L"", &entry, 1, 0, buffer);
    const UINT id = GetMenuItemID(menu, position);
    return ModifyMenuW(menu, static_cast<UINT>(position), MF_BYPOSITION | MF_STRING, id, shown) != FALSE;
}

bool LWindow::SetMenuItemShortcut(int command, const wchar_t* text, uint32_t shortcut)
{
    HMENU menu = GetMenuOf(m_window);
    if (!menu || !text)
        return false;
    const LShortcut entry = {shortcut, 0};
    wchar_t buffer[260];
    const wchar_t* shown = TextWithShortcut(text, L"\t", L"", &entry, 1, 0, buffer);
    return ModifyMenuW(menu, static_cast<UINT>(command), MF_BYCOMMAND | MF_STRING, static_cast<UINT_PTR>(command),
                       shown) != FALSE;
}
