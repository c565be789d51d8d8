// A scrolling panel of captioned picture thumbnails with one selection (the brush-preset and
// template pickers). The panel is a child dialog with a vertical bar; the thumbnails are drawn and
// hit-tested by the embedded control, which lays them out in columns of at least the minimum width.
#pragma once

#include "imaging/LImage.h"
#include "ui/controls/LCustomControl.h"
#include "ui/dialogs/LChildDialog.h"

#include <cstdint>

struct ThumbnailItem {
    ThumbnailItem* next = nullptr;
    float left = 0, top = 0, right = 0, bottom = 0; // the picture inside the control
    int value = 0;
    wchar_t caption[260] = {}; // empty: no caption row
    LImage picture;
    LImage scaled; // the picture at the rectangle's size
};

class LThumbnailListControl : public LGdipCustomControl {
public:
    LThumbnailListControl() = default;
    ~LThumbnailListControl() override;

    // Appends an item without a new layout; the picture is taken over (the caller's image ends empty).
    // False when the item cannot be allocated.
    bool AddItem(LImage& picture, int value, const wchar_t* caption);
    // Lays the items out for the width; returns the content height.
    int Layout(int width);

    void SetMinimumItemWidth(int pixels) { m_minimumItemWidth = pixels > 0 ? pixels : 1; }
    void SetMargin(int pixels) { m_margin = pixels; }
    int MinimumItemWidth() const { return m_minimumItemWidth; }
    int Columns() const { return m_columns; }
    int ContentHeight() const { return m_contentHeight; }

    int Count() const;
    ThumbnailItem* First() const { return m_first; }
    ThumbnailItem* ItemAt(int n) const;
    ThumbnailItem* Selected() const { return m_selected; }
    int IndexOf(const ThumbnailItem* item) const;
    void Select(ThumbnailItem* item);
    ThumbnailItem* ItemAtPoint(int x, int y) const;
    // WM_COMMAND with this id goes to the owner window when a click changes the selection.
    void SetSelectionCommand(int command) { m_selectionCommand = command; }

    void Paint(LGraphics& graphics) override;
    void OnLButtonDown(int x, int y) override;

private:
    void UpdateScaledPicture(ThumbnailItem& item);

    int m_minimumItemWidth = 120;
    int m_margin = 4;
    int m_columns = 0;
    int m_contentHeight = 0;
    int m_selectionCommand = 2000;
    ThumbnailItem* m_first = nullptr;
    ThumbnailItem* m_last = nullptr;
    ThumbnailItem* m_selected = nullptr;
};

// Where the list sends the item commands.
class LThumbnailList : public LChildDialog {
public:
    static constexpr int kControlId = 1000;
    static constexpr int kSelectionCommand = 2000;

    explicit LThumbnailList(LWindow* owner);
    ~LThumbnailList() override;

    void OnInitDialog() override;
    void Layout(int x, int y, int width, int height) override;
    void OnCommand(WPARAM wparam, int code) override;

    // Appends an item (the picture is taken over), lays the items out and re-applies scrolling.
    bool AddItem(LImage& picture, int value, const wchar_t* caption);
    int GetCount() const { return m_control.Count(); }
    // Position of the selected item; -1 when none.
    int GetSelectedIndex() const;
    // Selects the n-th item; none when n is past the end.
    void SelectIndex(int n);
    // The user value of the n-th item; -1 when there is none.
    int GetItemValue(int n) const;
    // A message tip at the centre of the control.
    void ShowMessage(const wchar_t* text);

    // The command sent as WM_COMMAND to the owner on a selection change; -1 (nothing sent) by default.
    void SetCommandValue(int command) { m_commandValue = command; }
    LThumbnailListControl& Control() { return m_control; }

private:
    int m_commandValue = -1;
    LWindow* m_listOwner;
    LThumbnailListControl m_control;
    // The control's last laid-out size, given to the panel as its content size.
    int m_laidOutWidth = -1;
    int m_laidOutHeight = -1;
};
