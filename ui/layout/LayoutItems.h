// The leaves that place a dialog's controls and a widget's children: LControlLayoutItem moves a
// dialog item by control id, LWidgetLayoutItem sends its rectangle to a child widget by widget id,
// LWidgetSpacer only takes room.
#pragma once

#include "ui/layout/LLayoutCell.h"

// Appends the cell to the list, or the id to the ids; false without memory.
bool AppendCell(LLayoutCellList& list, LLayoutCell* cell);
bool AppendId(LArray<int>& ids, int id);

// A leaf with a reference id.
class LIdLayoutCell : public LLayoutCell {
public:
    LIdLayoutCell(int id, const LCellRecord& record) : LLayoutCell(record), m_id(id) {}

    LLayoutCell* FindById(int id) override { return id == m_id ? this : nullptr; }
    int GetId() const override { return m_id; }
    void CollectById(int id, LLayoutCellList& list) override;
    void CollectIds(LArray<int>& ids) override;

protected:
    int32_t m_id;
};

class LControlLayoutItem : public LIdLayoutCell {
public:
    LControlLayoutItem(int controlId, const LCellRecord& record) : LIdLayoutCell(controlId, record) {}

    void Place(LWindow* window, int x, int y, int width, int height) override;
    void Show(LWindow* window, bool show) override;
    bool IsShown(LWindow* window) override;
    LLayoutCell* Clone() const override { return new LControlLayoutItem(*this); }
};

// A spin edit: the up-down item (id) and its edit (id + 1) placed together with MoveSpinEdit; shown
// when both items are.
class LSpinEditLayoutItem : public LIdLayoutCell {
public:
    LSpinEditLayoutItem(int upDownId, const LCellRecord& record) : LIdLayoutCell(upDownId, record) {}

    void Place(LWindow* window, int x, int y, int width, int height) override;
    void Show(LWindow* window, bool show) override;
    bool IsShown(LWindow* window) override;
    LLayoutCell* Clone() const override { return new LSpinEditLayoutItem(*this); }
};

// The base of the widget leaves: sizes follow the owner widget's character width.
class LLayoutItem : public LIdLayoutCell {
public:
    LLayoutItem(LLayoutWidget* owner, int id, const LCellRecord& record) : LIdLayoutCell(id, record), m_owner(owner) {}
    double FontScale(const LWindow* owner, int availableWidth) const override;
    LLayoutWidget* OwnerWidget() const { return m_owner; }

protected:
    LLayoutWidget* m_owner;
};

class LWidgetLayoutItem : public LLayoutItem {
public:
    LWidgetLayoutItem(LLayoutWidget* owner, int widgetId, const LCellRecord& record)
            : LLayoutItem(owner, widgetId, record)
    {}

    void Place(LWindow* window, int x, int y, int width, int height) override;
    void Show(LWindow* window, bool show) override;
    // True when the child says so or does not answer.
    bool IsShown(LWindow* window) override;
    LLayoutCell* Clone() const override { return new LWidgetLayoutItem(*this); }
};

class LWidgetSpacer : public LLayoutCell {
public:
    LWidgetSpacer(int minWidth, int minHeight, int horizontalStretch, int verticalStretch)
            : LLayoutCell(minWidth, minHeight, horizontalStretch, verticalStretch, 0, 0)
    {}
    void Place(LWindow*, int, int, int, int) override {}
    LLayoutCell* Clone() const override { return new LWidgetSpacer(*this); }
};
