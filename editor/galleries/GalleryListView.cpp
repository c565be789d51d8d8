#include "editor/galleries/GalleryListView.h"

#include "graphics/DibPixels.h"
#include "imaging/LImage.h"
#include "imaging/ops/ResampleImageWhole.h"
#include "ui/skin/SkinColours.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr wchar_t kNoTooltip[] = L"No tooltip set";

// A 32-bit DIB section of the picture cell holding the picture's pixels; null for a picture of another
// format. A picture larger than the cell is shrunk to fit it, its proportions kept, and centred, so
// that no part of it is cut off.
HBITMAP BitmapOfPicture(const LImage& picture, int width, int height)
{
    if (!picture.IsValid() || picture.format.format != 0 || width <= 0 || height <= 0)
        return nullptr;
    uint32_t* bits = nullptr;
    HBITMAP bitmap = CreateDib32(width, height, &bits);
    if (!bitmap || !bits)
        return bitmap;
    std::memset(bits, 0, static_cast<size_t>(width) * height * 4);
    LImage& source = const_cast<LImage&>(picture);
    LImage fitted;
    const LImage* shown = &source;
    int left = 0, top = 0;
    if (picture.format.width > width || picture.format.height > height) {
        const double scale = std::min(static_cast<double>(width) / picture.format.width,
                                      static_cast<double>(height) / picture.format.height);
        const int fittedWidth = std::clamp(static_cast<int>(picture.format.width * scale + 0.5), 1, width);
        const int fittedHeight = std::clamp(static_cast<int>(picture.format.height * scale + 0.5), 1, height);
        fitted.Create(0, fittedWidth, fittedHeight);
        if (!fitted.IsValid() || ResampleImageWhole(fitted, source) != 0)
            return bitmap;
        shown = &fitted;
        left = (width - fittedWidth) / 2;
        top = (height - fittedHeight) / 2;
    }
    const uint8_t* pixels = const_cast<LImage*>(shown)->GetPixels();
    const int rows = std::min(height, shown->format.height);
    const size_t rowBytes = static_cast<size_t>(std::min(width, shown->format.width)) * 4;
    // The section is bottom-up: the picture's top row is its last.
    for (int y = 0; pixels && y < rows; ++y)
        std::memcpy(bits + static_cast<size_t>(height - 1 - top - y) * width + left,
                    pixels + static_cast<size_t>(y) * shown->rowStride0, rowBytes);
    return bitmap;
}

} // namespace

GalleryListView::GalleryListView(const GalleryShape& shape) : m_shape(shape), m_columns(shape.maxColumns)
{}

GalleryListView::~GalleryListView()
{
    if (m_window)
        DestroyWindow(m_window);
}

bool GalleryListView::Create(HWND owner)
{
    m_owner = owner;
    return CreateModelessBordered(owner);
}

int GalleryListView::ItemSpacingX() const
{
    return m_shape.pictureWidth + CharWidthsToPixels(3.0f);
}

int GalleryListView::PopupWidthFor(int columns) const
{
    // The list lays out as many columns as its client width holds: the popup's frame and the list's
    // border come on top of the scroll bar and the columns.
    int frame = 2 * GetSystemMetrics(SM_CXBORDER);
    RECT window = {}, client = {};
    if (m_window && GetWindowRect(m_window, &window) && GetClientRect(m_window, &client))
        frame += (window.right - window.left) - client.right;
    return GetSystemMetrics(SM_CXVSCROLL) + ItemSpacingX() * columns + frame;
}

void GalleryListView::OnInitDialog()
{
    HWND list = CreateChildControl(nullptr, kGalleryListId, WC_LISTVIEWW,
                                   WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_ICON | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0);
    if (!list)
        return;
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_INFOTIP, LVS_EX_INFOTIP);
    const int spacingY = m_shape.pictureHeight + CharHeightsToPixels(m_shape.labelLines + 1.5f);
    SendMessageW(list, LVM_SETICONSPACING, 0, MAKELPARAM(ItemSpacingX(), spacingY));
    if (m_shape.listBackground != CLR_DEFAULT) {
        SendMessageW(list, LVM_SETBKCOLOR, 0, m_shape.listBackground);
        SendMessageW(list, LVM_SETTEXTBKCOLOR, 0, m_shape.listBackground);
        if (m_shape.listBackground == GetSkinDarkColour())
            SendMessageW(list, LVM_SETTEXTCOLOR, 0, kSkinTextColour);
    }
    m_maxHeight = DialogUnitsToPixelsY(360);
    MapItemNotify(kGalleryListId, kCmdGalleryItemClicked, NM_CLICK);
}

void GalleryListView::OnDestroy()
{
    // Closing tells the owner that the popup's area is free again.
    if (m_owner && IsWindow(m_owner))
        SendMessageW(m_owner, WM_APP_NOTIFY_BASE + kNotifyGalleryArea, reinterpret_cast<WPARAM>(m_shownWindow), 0);
    m_shownWindow = nullptr;
    LModelessWindow::OnDestroy();
}

void GalleryListView::AddGroup(const wchar_t* header)
{
    HWND list = Item(kGalleryListId);
    if (!list)
        return;
    if (m_currentGroup < 0)
        SendMessageW(list, LVM_ENABLEGROUPVIEW, TRUE, 0);
    ++m_currentGroup;
    LVGROUP group = {};
    group.cbSize = sizeof(group);
    group.mask = LVGF_HEADER | LVGF_GROUPID;
    group.pszHeader = const_cast<wchar_t*>(header ? header : L"");
    group.iGroupId = m_currentGroup;
    SendMessageW(list, LVM_INSERTGROUP, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&group));
    m_contentHeight += CharHeightsToPixels(2.0f);
    m_columnPosition = 0;
}

bool GalleryListView::AddItem(const wchar_t* tooltip, int itemId, const LImage& picture, const wchar_t* label)
{
    HBITMAP bitmap = BitmapOfPicture(picture, m_shape.pictureWidth, m_shape.pictureHeight);
    if (!bitmap)
        return false;
    const int row = AddListImageRow(bitmap, m_shape.pictureWidth, m_shape.pictureHeight, label ? label : L"", itemId);
    DeleteObject(bitmap);
    if (row < 0)
        return false;
    if (m_currentGroup >= 0) {
        LVITEMW item = {};
        item.mask = LVIF_GROUPID;
        item.iItem = row;
        item.iGroupId = m_currentGroup;
        SendDlgItemMessageW(m_window, kGalleryListId, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    m_tooltips.push_back({itemId, tooltip ? tooltip : L""});
    if (m_columnPosition == 0)
        m_contentHeight += m_shape.pictureHeight + CharHeightsToPixels(m_shape.labelLines + 1.5f);
    m_columnPosition = (m_columnPosition + 1) % std::max(1, m_columns);
    return true;
}

void GalleryListView::ShowAt(HWND owner, POINT screenPoint)
{
    RECT ownerRect = {};
    GetWindowRect(owner, &ownerRect);
    m_maxHeight = std::min<int>(m_maxHeight, ownerRect.bottom - GetSystemMetrics(SM_CYCAPTION) - screenPoint.y);
    const int limit = ownerRect.right - 10;
    while (m_columns > m_shape.minColumns && screenPoint.x + PopupWidthFor(m_columns) > limit)
        --m_columns;
    const int width = PopupWidthFor(m_columns);
    if (screenPoint.x + width > limit)
        screenPoint.x = limit - width;
    m_position = screenPoint;
    SetWindowPos(m_window, nullptr, screenPoint.x, screenPoint.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void GalleryListView::Finish()
{
    const int width = PopupWidthFor(m_columns);
    const int height = std::max(1, std::min(m_contentHeight + 2 * GetSystemMetrics(SM_CYBORDER), m_maxHeight));
    SetWindowPos(m_window, HWND_TOP, m_position.x, m_position.y, width, height, SWP_NOACTIVATE);
    RECT client = {};
    GetClientRect(m_window, &client);
    MoveItem(kGalleryListId, 0, 0, client.right, client.bottom);
    ShowWindow(m_window, SW_SHOW);
    if (HWND list = Item(kGalleryListId)) {
        // Wine paints the groups only after the list has scrolled: one line down and back up.
        const int line = CharHeightsToPixels(1.0f);
        SendMessageW(list, LVM_SCROLL, 0, line);
        SendMessageW(list, LVM_SCROLL, 0, -line);
        SendMessageW(list, LVM_ENSUREVISIBLE, 0, FALSE);
    }
    GetWindowRect(m_window, &m_area);
    m_shownWindow = m_window;
    if (m_owner)
        SendMessageW(m_owner, WM_APP_NOTIFY_BASE + kNotifyGalleryArea, reinterpret_cast<WPARAM>(m_window),
                     reinterpret_cast<LPARAM>(&m_area));
}

const wchar_t* GalleryListView::TooltipText(int itemId) const
{
    for (const Tooltip& tip : m_tooltips)
        if (tip.itemId == itemId && !tip.text.empty())
            return tip.text.c_str();
    return kNoTooltip;
}

void GalleryListView::ChooseItem(int row)
{
    if (row < 0)
        return;
    const int itemId = static_cast<int>(GetListItemData(kGalleryListId, row));
    HWND owner = m_owner;
    // The popup goes first: the chosen command may open another gallery, which replaces this object.
    Cancel();
    if (owner && IsWindow(owner))
        SendMessageW(owner, WM_APP_NOTIFY_BASE + kNotifyGalleryChosen, static_cast<WPARAM>(itemId), 0);
}

void GalleryListView::OnCommand(WPARAM wparam, int notificationCode)
{
    if (LOWORD(wparam) == kCmdGalleryItemClicked) {
        ChooseItem(GetListSelection(kGalleryListId));
        return;
    }
    LModelessWindow::OnCommand(wparam, notificationCode);
}

INT_PTR GalleryListView::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lparam);
        if (header && header->idFrom == kGalleryListId && header->code == LVN_GETINFOTIPW) {
            auto* tip = reinterpret_cast<NMLVGETINFOTIPW*>(lparam);
            const int itemId = static_cast<int>(GetListItemData(kGalleryListId, tip->iItem));
            m_shownTooltipItem = itemId;
            if (tip->pszText && tip->cchTextMax > 0)
                lstrcpynW(tip->pszText, TooltipText(itemId), tip->cchTextMax);
            return TRUE;
        }
    }
    return LModelessWindow::HandleMessage(message, wparam, lparam);
}
