// List-view behaviours of LWindow attached through handler records of the owning window: sorting by
// column clicks, drag to reorder, label editing, hover tracking, and the cue text of an empty list.
#include "ui/window/LWindow.h"

#include "foundation/memory/LMemory.h"
#include "ui/skin/ControlDecorations.h"
#include "ui/skin/SkinSubclass.h"
#include "ui/window/ListViewHandlers.h"

#include <commctrl.h>
#include <shlwapi.h>
#include <windowsx.h>

#include <algorithm>
#include <cwchar>

namespace {

constexpr const wchar_t* kDragImageList = L"DragImageList";
constexpr const wchar_t* kHoverProc = L"LVMhhOldWndProc";
constexpr const wchar_t* kHoverHandler = L"LVMouseHoverHandler";
constexpr const wchar_t* kPromptProc = L"OldLVWndProc";
constexpr const wchar_t* kPromptText = L"PromptTextBuffer";
constexpr int kTextChars = 260;

const NMHDR* NotifyHeader(const LMessageParams* params)
{
    return reinterpret_cast<const NMHDR*>(params->lparam);
}

// The notification comes from the list whose id the record holds, with the code.
bool IsFromList(const NMHDR* header, uintptr_t listId, int code)
{
    return header && static_cast<int>(header->code) == code &&
           static_cast<uintptr_t>(header->idFrom & 0xFFFF) == (listId & 0xFFFF);
}

// ---- sorting ---------------------------------------------------------------------------------

HBITMAP LoadShellBitmap(int id)
{
    HMODULE shell = LoadLibraryW(L"shell32.dll");
    if (!shell)
        return nullptr;
    return static_cast<HBITMAP>(
            LoadImageW(shell, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS | LR_LOADTRANSPARENT));
}

struct SortArrows {
    HBITMAP up;
    HBITMAP down;
};

const SortArrows& ProcessSortArrows()
{
    static const SortArrows arrows = {LoadShellBitmap(133), LoadShellBitmap(134)};
    return arrows;
}

int32_t RowValue(HWND list, int row)
{
    LVITEMW item = {};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return static_cast<int32_t>(item.lParam);
}

void RowText(HWND list, int row, int column, wchar_t* buffer)
{
    buffer[0] = 0;
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = kTextChars;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    buffer[kTextChars - 1] = 0;
}

int CALLBACK CompareRows(LPARAM first, LPARAM second, LPARAM context)
{
    auto* sorter = reinterpret_cast<LNaturalSortComparer*>(context);
    wchar_t firstText[kTextChars];
    wchar_t secondText[kTextChars];
    RowText(sorter->list, static_cast<int>(first), sorter->sortColumn, firstText);
    RowText(sorter->list, static_cast<int>(second), sorter->sortColumn, secondText);
    sorter->firstValue = RowValue(sorter->list, static_cast<int>(first));
    sorter->secondValue = RowValue(sorter->list, static_cast<int>(second));
    return sorter->Compare(firstText, secondText);
}

INT_PTR ColumnClickHandler(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    const NMHDR* header = NotifyHeader(params);
    if (!IsFromList(header, data->context, LVN_COLUMNCLICK))
        return 0;
    auto* sorter = reinterpret_cast<LNaturalSortComparer*>(data->key);
    const int column = reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem;
    if (column == sorter->sortColumn)
        sorter->ascending = sorter->ascending ? 0 : 1;
    else
        sorter->sortColumn = column;
    window->SortList(sorter, header->hwndFrom);
    return 1;
}

// ---- drag to reorder -------------------------------------------------------------------------

// The visible parts (below the header) of the selected rows stacked into one masked image.
HIMAGELIST BuildDragImage(HWND list)
{
    RECT visible = {};
    GetClientRect(list, &visible);
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    if (header && IsWindowVisible(header)) {
        RECT headerRect = {};
        GetWindowRect(header, &headerRect);
        visible.top += headerRect.bottom - headerRect.top;
    }
    constexpr int kMaxParts = 64;
    RECT parts[kMaxParts];
    int count = 0;
    int width = 0;
    int height = 0;
    for (int row = -1; count < kMaxParts;) {
        row = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED));
        if (row < 0)
            break;
        RECT bounds = {};
        bounds.left = LVIR_BOUNDS;
        if (!SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&bounds)))
            continue;
        RECT part = {};
        if (!IntersectRect(&part, &bounds, &visible))
            continue;
        parts[count++] = part;
        width = std::max<int>(width, part.right - part.left);
        height += part.bottom - part.top;
    }
    if (count == 0 || width <= 0 || height <= 0)
        return nullptr;

    HDC source = GetDC(list);
    HDC memory = CreateCompatibleDC(source);
    HBITMAP bitmap = CreateCompatibleBitmap(source, width, height);
    HIMAGELIST images = nullptr;
    if (memory && bitmap) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        RECT all = {0, 0, width, height};
        FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        int y = 0;
        for (int i = 0; i < count; ++i) {
            const RECT& part = parts[i];
            BitBlt(memory, 0, y, part.right - part.left, part.bottom - part.top, source, part.left, part.top, SRCCOPY);
            y += part.bottom - part.top;
        }
        SelectObject(memory, old);
        images = ImageList_Create(width, height, ILC_COLOR32 | ILC_MASK, 1, 0);
        if (images && ImageList_AddMasked(images, bitmap, RGB(0, 0, 0)) < 0) {
            ImageList_Destroy(images);
            images = nullptr;
        }
    }
    if (bitmap)
        DeleteObject(bitmap);
    if (memory)
        DeleteDC(memory);
    ReleaseDC(list, source);
    return images;
}

// A point of the window's client area in the coordinates of its parent (the screen without one).
POINT InParentCoordinates(HWND window, POINT point)
{
    MapWindowPoints(window, GetParent(window), &point, 1);
    return point;
}

INT_PTR BeginDragHandler(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    const NMHDR* header = NotifyHeader(params);
    if (!IsFromList(header, data->key, LVN_BEGINDRAG))
        return 0;
    auto* handler = reinterpret_cast<LListDragHandler*>(data->context);
    HWND list = header->hwndFrom;
    SetFocus(list);
    HIMAGELIST images = BuildDragImage(list);
    if (!images)
        return 1;
    SetPropW(list, kDragImageList, images);
    SetCapture(window->Handle());
    ImageList_BeginDrag(images, 0, 0, 0);
    POINT point = reinterpret_cast<const NMLISTVIEW*>(header)->ptAction;
    ClientToScreen(list, &point);
    ImageList_DragEnter(GetDesktopWindow(), point.x, point.y);
    ImageList_DragShowNolock(TRUE);
    handler->lastCursor = {};
    handler->DragStarted(static_cast<int>(data->key));
    return 1;
}

INT_PTR DragMoveHandler(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    const int id = static_cast<int>(data->key);
    HWND list = window->Item(id);
    if (!list || !GetPropW(list, kDragImageList))
        return 0;
    auto* handler = reinterpret_cast<LListDragHandler*>(data->context);
    const POINT point = {GET_X_LPARAM(params->lparam), GET_Y_LPARAM(params->lparam)};
    if (handler->insertMark) {
        POINT inList = point;
        MapWindowPoints(window->Handle(), list, &inList, 1);
        window->ShowListInsertMark(id, inList);
    }
    POINT screen = point;
    ClientToScreen(window->Handle(), &screen);
    handler->lastCursor = screen;
    ImageList_DragMove(screen.x, screen.y);
    const POINT outer = InParentCoordinates(window->Handle(), point);
    handler->DragMoved(id, outer.x, outer.y);
    return 0;
}

// Where rows dropped at the point (the list's client coordinates) go.
int DropTarget(HWND list, POINT point)
{
    LVINSERTMARK mark = {};
    mark.cbSize = sizeof(mark);
    if (SendMessageW(list, LVM_GETINSERTMARK, 0, reinterpret_cast<LPARAM>(&mark)) && mark.iItem >= 0)
        return mark.iItem + ((mark.dwFlags & LVIM_AFTER) ? 1 : 0);
    LVHITTESTINFO hit = {};
    hit.pt = {point.x, point.y + 4};
    const int row = static_cast<int>(SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (row >= 0 && (hit.flags & LVHT_ONITEM))
        return row;
    RECT client = {};
    GetClientRect(list, &client);
    if (hit.pt.y < 0 || hit.pt.x < 0 || hit.pt.x >= client.right)
        return -1;
    return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

INT_PTR DropHandler(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    const int id = static_cast<int>(data->key);
    HWND list = window->Item(id);
    auto images = list ? static_cast<HIMAGELIST>(GetPropW(list, kDragImageList)) : nullptr;
    if (!images)
        return 0;
    auto* handler = reinterpret_cast<LListDragHandler*>(data->context);
    if (handler->timerId)
        KillTimer(handler->timerWindow, handler->timerId);
    const POINT point = {GET_X_LPARAM(params->lparam), GET_Y_LPARAM(params->lparam)};
    POINT inList = point;
    MapWindowPoints(window->Handle(), list, &inList, 1);
    const int target = DropTarget(list, inList);

    ImageList_EndDrag();
    ImageList_DragLeave(GetDesktopWindow());
    ImageList_Destroy(images);
    RemovePropW(list, kDragImageList);
    LVINSERTMARK none = {};
    none.cbSize = sizeof(none);
    none.iItem = -1;
    SendMessageW(list, LVM_SETINSERTMARK, 0, reinterpret_cast<LPARAM>(&none));
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    ReleaseCapture();

    handler->Dropped(id, target);
    const POINT outer = InParentCoordinates(window->Handle(), point);
    handler->DragEnded(id, outer.x, outer.y);
    return 1;
}

// ---- label editing ---------------------------------------------------------------------------

INT_PTR BeginLabelEditHandler(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    if (!IsFromList(NotifyHeader(params), data->context, LVN_BEGINLABELEDITW))
        return 0;
    auto* handler = reinterpret_cast<LListLabelEditHandler*>(data->key);
    const bool allowed = handler->MayEditLabel(static_cast<int>(data->context));
    SetWindowLongPtrW(window->Handle(), DWLP_MSGRESULT, allowed ? 0 : 1);
    return 1;
}

INT_PTR EndLabelEditHandler(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    const NMHDR* header = NotifyHeader(params);
    if (!IsFromList(header, data->context, LVN_ENDLABELEDITW))
        return 0;
    const LVITEMW& item = reinterpret_cast<const NMLVDISPINFOW*>(header)->item;
    if ((item.mask & LVIF_TEXT) && item.iItem >= 0 && item.pszText)
        reinterpret_cast<LListLabelEditHandler*>(data->key)->LabelEdited(static_cast<int>(data->context), item.pszText);
    SetWindowLongPtrW(window->Handle(), DWLP_MSGRESULT, 0);
    return 1;
}

// OK and Cancel from the label edit end the edit, not the dialog.
INT_PTR LabelEditKeysHandler(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    const WORD command = LOWORD(params->wparam);
    if (command != IDOK && command != IDCANCEL)
        return 0;
    HWND list = window->Item(static_cast<int>(data->context));
    HWND edit = list ? reinterpret_cast<HWND>(SendMessageW(list, LVM_GETEDITCONTROL, 0, 0)) : nullptr;
    return edit && reinterpret_cast<HWND>(params->lparam) == edit ? 1 : 0;
}

// ---- hover tracking --------------------------------------------------------------------------

INT_PTR HotTrackHandler(LWindow*, const LMessageParams* params, LHandlerData* data)
{
    const NMHDR* header = NotifyHeader(params);
    if (!IsFromList(header, data->context, LVN_HOTTRACK))
        return 0;
    auto* handler = reinterpret_cast<LVMouseHoverHandler*>(data->key);
    const auto* info = reinterpret_cast<const NMLISTVIEW*>(header);
    if (info->iItem == -1)
        handler->NotOverRow();
    else
        handler->Hovering(info->iItem, info->iSubItem, info->ptAction);
    return 0;
}

LRESULT CALLBACK HoverListProc(HWND list, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_MOUSELEAVE) {
        if (auto* handler = static_cast<LVMouseHoverHandler*>(GetPropW(list, kHoverHandler)))
            handler->MouseLeft();
    } else if (message == WM_NCDESTROY) {
        RemovePropW(list, kHoverHandler);
        WNDPROC previous = RestorePreviousProc(list, kHoverProc);
        return previous ? CallWindowProcW(previous, list, message, wparam, lparam)
                        : DefWindowProcW(list, message, wparam, lparam);
    }
    return CallPreviousProc(list, message, wparam, lparam, kHoverProc);
}

// ---- cue text of an empty list ---------------------------------------------------------------

bool ListIsEmpty(HWND list)
{
    return SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == 0;
}

void DrawListPrompt(HWND list, const wchar_t* text)
{
    HDC dc = GetDC(list);
    if (!dc)
        return;
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    const COLORREF background = static_cast<COLORREF>(SendMessageW(list, LVM_GETBKCOLOR, 0, 0));
    SetTextColor(dc, background == 0x303030 ? 0xCDCDCD : GetSysColor(COLOR_GRAYTEXT));
    SetBkColor(dc, background);
    SetBkMode(dc, OPAQUE);
    RECT client = {};
    GetClientRect(list, &client);
    client.top += metrics.tmHeight * 9 / 2;
    DrawTextW(dc, text, -1, &client, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    if (oldFont)
        SelectObject(dc, oldFont);
    ReleaseDC(list, dc);
}

LRESULT CALLBACK PromptListProc(HWND list, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_SIZE:
        if (ListIsEmpty(list))
            InvalidateRect(list, nullptr, TRUE);
        break;
    case WM_PAINT: {
        const LRESULT result = CallPreviousProc(list, message, wparam, lparam, kPromptProc);
        const auto* text = static_cast<const wchar_t*>(GetPropW(list, kPromptText));
        if (text && ListIsEmpty(list) && IsWindowEnabled(list))
            DrawListPrompt(list, text);
        return result;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lparam);
        HWND ownHeader = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
        if (header && header->hwndFrom == ownHeader &&
            (header->code == HDN_ENDTRACKA || header->code == HDN_ENDTRACKW) && ListIsEmpty(list))
            InvalidateRect(list, nullptr, TRUE);
        break;
    }
    case WM_HSCROLL:
        InvalidateRect(list, nullptr, TRUE);
        break;
    case WM_NCDESTROY: {
        LFree(RemovePropW(list, kPromptText));
        WNDPROC previous = RestorePreviousProc(list, kPromptProc);
        return previous ? CallWindowProcW(previous, list, message, wparam, lparam)
                        : DefWindowProcW(list, message, wparam, lparam);
    }
    default:
        break;
    }
    return CallPreviousProc(list, message, wparam, lparam, kPromptProc);
}

} // namespace

int LNaturalSortComparer::Compare(const wchar_t* first, const wchar_t* second)
{
    const int order = StrCmpLogicalW(first, second);
    return ascending ? order : -order;
}

HBITMAP LNaturalSortComparer::UpArrow()
{
    return ProcessSortArrows().up;
}

HBITMAP LNaturalSortComparer::DownArrow()
{
    return ProcessSortArrows().down;
}

bool LWindow::EnableListSort(LNaturalSortComparer* sorter, int id)
{
    if (!sorter)
        return false;
    sorter->list = Item(id);
    return m_messageMap.AddKeyed(WM_NOTIFY, ColumnClickHandler, reinterpret_cast<uintptr_t>(sorter),
                                 static_cast<uintptr_t>(id));
}

void LWindow::SortList(LNaturalSortComparer* sorter, HWND list)
{
    if (!sorter || !list)
        return;
    sorter->list = list;
    sorter->BeforeSort();
    SendMessageW(list, LVM_SORTITEMSEX, reinterpret_cast<WPARAM>(sorter), reinterpret_cast<LPARAM>(CompareRows));

    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    const bool showArrow = (GetWindowLongW(list, GWL_STYLE) & LVS_NOSORTHEADER) == 0;
    const int count = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    for (int i = 0; i < count; ++i) {
        HDITEMW item = {};
        item.mask = HDI_FORMAT;
        SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN | HDF_BITMAP | HDF_BITMAP_ON_RIGHT);
        if (showArrow && i == sorter->sortColumn) {
            if (CommonControls6OrLater()) {
                item.fmt |= sorter->ascending ? HDF_SORTUP : HDF_SORTDOWN;
            } else if (HBITMAP arrow = sorter->ascending ? LNaturalSortComparer::UpArrow()
                                                         : LNaturalSortComparer::DownArrow()) {
                item.mask |= HDI_BITMAP;
                item.hbm = arrow;
                item.fmt |= HDF_BITMAP | HDF_BITMAP_ON_RIGHT;
            }
        }
        SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    sorter->AfterSort();
}

bool LWindow::EnableListDragReorder(LListDragHandler* handler, int id)
{
    if (!handler)
        return false;
    const auto key = static_cast<uintptr_t>(id);
    const auto context = reinterpret_cast<uintptr_t>(handler);
    return m_messageMap.AddKeyed(WM_NOTIFY, BeginDragHandler, key, context) &&
           m_messageMap.AddKeyed(WM_MOUSEMOVE, DragMoveHandler, key, context) &&
           m_messageMap.AddKeyed(WM_LBUTTONUP, DropHandler, key, context);
}

bool LWindow::EnableLabelEditing(LListLabelEditHandler* handler, int id)
{
    if (!handler)
        return false;
    const auto key = reinterpret_cast<uintptr_t>(handler);
    const auto context = static_cast<uintptr_t>(id);
    return m_messageMap.AddKeyed(WM_NOTIFY, BeginLabelEditHandler, key, context) &&
           m_messageMap.AddKeyed(WM_NOTIFY, EndLabelEditHandler, key, context) &&
           m_messageMap.AddKeyed(WM_COMMAND, LabelEditKeysHandler, key, context);
}

bool LWindow::TrackListHover(LVMouseHoverHandler* handler, int id)
{
    HWND list = Item(id);
    if (!handler || !list)
        return false;
    if (GetPropW(list, kHoverHandler) == handler)
        return true;
    SetPropW(list, kHoverHandler, handler);
    SubclassControl(list, HoverListProc, kHoverProc);
    return m_messageMap.AddKeyed(WM_NOTIFY, HotTrackHandler, reinterpret_cast<uintptr_t>(handler),
                                 static_cast<uintptr_t>(id));
}

bool LVMouseHoverHandler::Attach(LWindow* window, LVMouseHoverHandler* handler, int id)
{
    return window && window->TrackListHover(handler, id);
}

bool LWindow::SetListPrompt(int id, const wchar_t* text)
{
    HWND list = Item(id);
    if (!list || !text)
        return false;
    auto* buffer = static_cast<wchar_t*>(GetPropW(list, kPromptText));
    if (!buffer) {
        buffer = static_cast<wchar_t*>(LMalloc(kTextChars * sizeof(wchar_t)));
        if (!buffer)
            return false;
        SetPropW(list, kPromptText, buffer);
    }
    wcsncpy(buffer, text, kTextChars - 1);
    buffer[kTextChars - 1] = 0;
    SubclassControl(list, PromptListProc, kPromptProc);
    InvalidateRect(list, nullptr, TRUE);
    return true;
}
