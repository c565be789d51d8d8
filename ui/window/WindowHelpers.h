// Small helpers the program's dialogs and controls share: icons and bitmaps, window icons and
// placement, dialog items addressed by id (list, tree and combo items, tabs, scroll bars), posted
// application messages, popup menus, size grips, a checkerboard fill and a line reader. None keeps
// state of its own.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstdint>

// The name of the old thread-message macro of winuser.h is taken by the helper below.
#ifdef PostAppMessage
#undef PostAppMessage
#endif

class LGraphics;
class LWindow;

// ---- icons and bitmaps (resources of the program's module) ----
HICON LoadIconResource(int id);
// Icon resource 1 at the size.
HICON LoadProgramIcon(int width, int height);
// Deletes the held image and loads the icon as a DIB section; true when loaded.
bool ReloadIconAsDib(HANDLE& holder, int id);
bool DrawIconAt(HICON icon, HDC dc, int x, int y, int width, int height);
// Width and height of the bitmap; zero size and false on failure.
bool GetBitmapSize(HBITMAP bitmap, SIZE& size);
// Replaces the held bitmap by a DIB-section copy of the size (width at least 2); false (holder
// unchanged) when the copy fails.
bool ResizeBitmapInPlace(HBITMAP& holder, int width, int height);
// Replaces the held bitmap by a resized copy of another one.
bool CopyBitmapResized(HBITMAP& holder, HBITMAP bitmap, int width, int height);
// Draws the bitmap at the context's origin with every light grey (0xC0C0C0) pixel transparent.
bool DrawTransparentBitmap(HBITMAP bitmap, HDC dc);
bool BlitBitmap(HBITMAP bitmap, HDC dc, int x, int y);
bool AlphaBlendBitmap(HDC dc, HBITMAP bitmap, int x, int y, int width, int height);
// Puts the bitmap resource into the static item; the image it held before is deleted.
bool SetStaticBitmapResource(HWND window, int id, int bitmapId);
// The 32 and 16 pixel sizes of the icon resource as the window's big and small icons. Under Wine
// private icons are loaded and the ones they replace destroyed.
void SetWindowIcons(HWND window, int iconId);
// Enables or disables the other top-level windows of the calling thread that are the library's
// modeless windows (they carry the "LModelessWindow" property). A modal dialog, which disables its
// owner while it runs, stays usable; the given window is left to the caller.
void EnableThreadWindows(bool enable, HWND window);

// ---- window placement ----
// Reads "Maximized", "Width", "Height", "X" and "Y" of the settings section (defaults: the given
// size cut to the work area, centred in it); re-centred on the parent's monitor when the rectangle
// lies on another one.
void RestorePlacement(HWND window, const wchar_t* section, int defaultWidth, int defaultHeight);
// The size a resizable window may not go below, and where its new sizes go.
class LMinimumSizeSource {
public:
    virtual ~LMinimumSizeSource() = default;
    virtual SIZE MinimumSize() const = 0;
    virtual void SizeChanged(int width, int height) = 0;
};
// RestorePlacement with a stored size below the minimum raised to it; the window's records keep its
// minimum tracking size at the larger of the source's and the given minimum and hand every new size
// (not minimised) to the source. The source must live as long as the window.
bool RestorePlacementWithMinimum(LMinimumSizeSource* source, LWindow* window, const wchar_t* section, int defaultWidth,
                                 int defaultHeight, int minimumWidth, int minimumHeight);
void MoveWindowTo(HWND window, int x, int y, int width, int height);
// Gives the window a client area of the size in dialog units, keeping its position; the outer size
// is clamped to the desktop.
void SetClientSizeDialogUnits(HWND window, int width, int height);

// ---- dialog items ----
// Height of item 101's text word-wrapped at the width; 0 for an empty text.
int MeasureItemTextHeight(HWND window, int width);
// Ascent and descent of the item's font; false (both 0) on failure.
bool GetItemFontMetrics(HWND window, int id, int& ascent, int& descent);
// The item's top-left corner on the screen.
POINT GetItemScreenPos(HWND window, int id);
// A row at the end of the list item: text, image, value, and the group when the list shows groups;
// the row's index or -1.
int AddListItem(LWindow* window, int id, const wchar_t* text, int image, LPARAM value, int group);
// Text of a row of list item 101 into a buffer of 260 characters.
void GetListItemText(HWND window, int row, wchar_t* buffer);
// Text of a combo-box entry (CBEM_GETITEMW for an extended combo box) into 260 characters; false
// when there is no such entry.
bool GetComboItemTextEx(HWND window, int id, int index, wchar_t* buffer);
// Removes the combo box's WM_CTLCOLORLISTBOX records from the window, empties it and removes its
// separators.
void ResetComboBox(LWindow* window, int id);
// Sets the item's text and refreshes the skinned edit's scroll bar.
void SetItemTextAndRefresh(LWindow* window, int id, const wchar_t* text);
// The text of the panel item 998 (empty for null).
void SetPanelText(LWindow* window, const wchar_t* text);
void SetScrollRange100(HWND window, int id);
// The buddy edit (id + 1) of a spin control read as a number (0 when it holds none).
double GetSpinEditFloat(HWND window, int id);
// Tab control item 107.
void SetTabSelection(HWND window, int index);
bool GetTabText(HWND window, int index, wchar_t* buffer);
// Posts WM_APP + 200 + code. A full queue is retried (a bounded number of times, yielding between
// tries) while the window exists; false when the message could not be posted.
bool PostAppMessage(HWND window, int code, WPARAM wparam);
// Shows the popup menu at a point of the window's client area (left- or right-aligned there).
void TrackPopupMenuAt(HWND window, POINT point, HMENU menu);
void TrackPopupMenuRightAligned(HWND window, POINT point, HMENU menu);

// Tree view item 100.
// The null item of the callers (selecting it does nothing).
inline HTREEITEM NullTreeItem()
{
    return reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(static_cast<int32_t>(0xFFFF0000)));
}
HTREEITEM AddTreeItem(HWND window, const wchar_t* text, HTREEITEM parent, HTREEITEM insertAfter, int image,
                      int selectedImage, LPARAM value);
void SelectTreeItem(HWND window, HTREEITEM item);
HTREEITEM GetTreeSelection(HWND window);
HTREEITEM GetTreeParent(HWND window, HTREEITEM item);
bool GetTreeItemText(HWND window, HTREEITEM item, wchar_t* buffer);

// ---- small holders ----
// Destroys the window it holds when deleted.
struct LOwnedWindow {
    HWND window = nullptr;
    LOwnedWindow() = default;
    explicit LOwnedWindow(HWND held) : window(held) {}
    LOwnedWindow(const LOwnedWindow&) = delete;
    LOwnedWindow& operator=(const LOwnedWindow&) = delete;
    ~LOwnedWindow()
    {
        if (window && IsWindow(window))
            DestroyWindow(window);
    }
};
// Frees the held block and allocates a new one of the size (the guarded allocation); false (holder null) when
// no memory is left.
bool ReplaceBuffer(void*& holder, size_t size);
// A hidden "button" window whose user data is the object, with a one-shot 500 ms timer of id 1000
// on it that calls the procedure (the window made once per holder); the twin destroys it.
HWND StartHelperTimer(HWND& holder, void* object, TIMERPROC procedure);
void StopHelperTimer(HWND& holder);

// ---- size grip ----
// A "scrollbar" child with SBS_SIZEGRIP (id -1), skinned in skinned windows.
HWND CreateSizeGrip(LWindow* window);
// Bottom-right corner of the client area; hidden while the window is maximised.
void PlaceSizeGrip(HWND window, HWND grip);
// Saves the window's placement under the settings section through its SavePlacement, then frees its
// message-handler records.
void SaveAndClearHandlers(LWindow* window, const wchar_t* section);

// ---- edit prompt ----
// The grey prompt of an empty edit: the edit's own cue banner (shown also while focused) on Windows
// Vista or later, else the library's prompt subclass.
void SetEditPrompt(LWindow* window, HWND edit, const wchar_t* text);

// ---- drawing ----
// Fills the rectangle from the origin with the first colour and the 10-pixel squares whose row and
// column are both even or both odd with the second.
void DrawCheckerboard(LGraphics& context, int width, int height, COLORREF first, COLORREF second);
// One line with an ellipsis at its end, on a transparent background (the previous mode restored).
void DrawTextEllipsis(HDC dc, const wchar_t* text, int x, int y, int width, int height);
void DrawTextEllipsis(LGraphics& context, const wchar_t* text, int x, int y, int width, int height);
// A polygon of the three points filled with the brush (outlined with the current pen).
void DrawTriangle(HBRUSH brush, LGraphics& context, const POINT* threePoints);
// The stock white or black pen into the context; the pen it replaced.
HGDIOBJ SelectWhitePen(LGraphics& context);
HGDIOBJ SelectBlackPen(LGraphics& context);
// "Click to Get Started" centred in the rectangle in the font.
void DrawStartPrompt(LGraphics& context, int x, int y, int width, int height, HFONT font);

// ---- line reader ----
// A source of bytes: returns the count received (0 at the end, negative on failure).
class LLineSource {
public:
    virtual ~LLineSource() = default;
    virtual int Receive(char* buffer, int size) = 0;
};
// Reads up to a line feed; the line is stored without it and without a carriage return before it,
// cut to the buffer's size. 0 for a complete line, 1 when the source ended first (the part read is
// stored), -1 when it failed.
int ReadLine(LLineSource& source, char* buffer, int bufferSize);
