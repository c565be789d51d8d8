// The caller-supplied objects behind the list-view behaviours of LWindow: sorting by a clicked column
// in natural order, reordering rows by drag, editing row labels and hover tracking. The window keeps
// only pointers; each object must outlive the list it is attached to.
#pragma once

#include <windows.h>

#include <cstdint>

// Sorts a list by one column with the shell's natural order ("file2" before "file10").
class LNaturalSortComparer {
public:
    LNaturalSortComparer() = default;
    virtual ~LNaturalSortComparer() = default;

    // Called before and after every sort.
    virtual void BeforeSort() {}
    virtual void AfterSort() {}
    // Natural order of the two texts, negated when descending.
    virtual int Compare(const wchar_t* first, const wchar_t* second);

    // The process's sort-arrow bitmaps (up, down), loaded once from shell32.dll; null when missing.
    static HBITMAP UpArrow();
    static HBITMAP DownArrow();

    HWND list = nullptr;
    int32_t sortColumn = 0;
    uint8_t ascending = 1;
    uint8_t flags[2] = {};
    // The item data of the two rows being compared.
    int32_t firstValue = 0;
    int32_t secondValue = 0;
};

// Told about a drag that reorders the rows of a list.
class LListDragHandler {
public:
    virtual ~LListDragHandler() = default;
    // The drag ended; the point is in the coordinates of the owning window's parent.
    virtual void DragEnded(int itemId, int x, int y) = 0;
    // The rows were dropped before the target row (the row count: after the last; -1: outside the list).
    virtual void Dropped(int itemId, int targetIndex) = 0;
    virtual void DragStarted(int itemId) = 0;
    // The point is in the coordinates of the owning window's parent.
    virtual void DragMoved(int itemId, int x, int y) = 0;

    // Show the insertion mark while dragging.
    uint8_t insertMark = 0;
    // The cursor's last position in screen coordinates.
    POINT lastCursor = {};
    // A timer the handler may run during the drag (killed at the drop).
    UINT_PTR timerId = 0;
    HWND timerWindow = nullptr;
};

// Decides about and receives edited row labels.
class LListLabelEditHandler {
public:
    virtual ~LListLabelEditHandler() = default;
    virtual bool MayEditLabel(int itemId) = 0;
    virtual void LabelEdited(int itemId, const wchar_t* text) = 0;
};

class LWindow;

// Told which row the mouse is over.
class LVMouseHoverHandler {
public:
    virtual ~LVMouseHoverHandler() = default;
    // Attaches the handler to the list item of the window (LWindow::TrackListHover).
    static bool Attach(LWindow* window, LVMouseHoverHandler* handler, int id);
    // The mouse moved over the list but over no row.
    virtual void NotOverRow() = 0;
    // The mouse left the list.
    virtual void MouseLeft() = 0;
    virtual void Hovering(int row, int column, POINT point) = 0;
};
