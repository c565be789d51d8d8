// Layout cells: the windowless items that dialogs, panels and widget windows are laid out with. A
// cell carries its size wishes (the cell record); grids (LCellGrid) hold rows of cells, each row an
// LCellList of cells linked through their next member.
#pragma once

#include "foundation/memory/LArray.h"

#include <climits>
#include <cstdint>

class LWindow;
class LLayoutCell;
class LLayoutWidget;

// A cell's size wishes, in pixels. A stretch of 0 keeps the natural size; alignments are 0 start,
// 1 centre, 2 end; a maximum of INT_MAX is unbounded.
struct LCellRecord {
    int32_t minWidth = 0;
    int32_t minHeight = 0;
    int32_t horizontalStretch = 0;
    int32_t verticalStretch = 0;
    int32_t horizontalAlign = 0;
    int32_t verticalAlign = 0;
    int32_t columnSpan = 1;
    int32_t rowSpan = 1;
    int32_t maxWidth = INT_MAX;
    int32_t maxHeight = INT_MAX;
};

// The cells that a look-up by id collects (not owned).
using LLayoutCellList = LArray<LLayoutCell*>;

// The scale at which a layout is measured follows the width available in average characters:
// 0.3 up to 30 characters (or when the character width is 0), 0.6 up to 60, 1.0 up to 100, 1.25 up
// to 125 and 1.5 above.
double FontScaleForCharWidth(int charWidth, int availableWidth);
// The dialog rule: one character is 4 horizontal dialog units of the owner window.
double DialogFontScale(const LWindow* owner, int availableWidth);
// The widget rule: one character is the owner widget's average character width.
double WidgetFontScale(const LLayoutWidget* owner, int availableWidth);

// The scale above every font scale: measured at it, every column is shown and nothing stacks.
constexpr double kFullLayoutScale = 2.0;

class LLayoutCell {
public:
    LLayoutCell() = default;
    LLayoutCell(int minWidth, int minHeight, int horizontalStretch, int verticalStretch, int horizontalAlign,
                int verticalAlign);
    explicit LLayoutCell(const LCellRecord& record) : m_record(record) {}
    // Copies every member except the link to the next cell of the row.
    LLayoutCell(const LLayoutCell& other);
    LLayoutCell& operator=(const LLayoutCell&) = delete;
    virtual ~LLayoutCell() = default;

    // Measures at the full scale (grids); leaves have nothing to measure.
    virtual void MeasureFull() {}
    // Measures at a font scale; a leaf forwards to MeasureFull.
    virtual void Measure(double) { MeasureFull(); }
    // The width pass: a grid spreads the width over its columns.
    virtual void MeasureWidth(int) {}
    // Places the cell in the rectangle (client pixels of the window).
    virtual void Place(LWindow* window, int x, int y, int width, int height) = 0;
    virtual void Show(LWindow*, bool) {}
    virtual bool IsShown(LWindow*) { return false; }
    // The cell with the id, this one or one nested in it; null when none.
    virtual LLayoutCell* FindById(int) { return nullptr; }
    // The id of the item the cell places; -1 for cells without one.
    virtual int GetId() const { return -1; }
    // Appends every cell with the id (nested cells included) to the list.
    virtual void CollectById(int, LLayoutCellList&) {}
    // Appends the ids of every cell with an id.
    virtual void CollectIds(LArray<int>&) {}
    // A copy of the cell (nested cells copied too); null without memory.
    virtual LLayoutCell* Clone() const = 0;
    // The scale to measure at for the width available to the owner (the dialog rule).
    virtual double FontScale(const LWindow* owner, int availableWidth) const;

    LCellRecord& Record() { return m_record; }
    const LCellRecord& Record() const { return m_record; }
    // The size the cell takes when there is room: its maximum when it stretches, else its minimum.
    int NaturalWidth() const;
    int NaturalHeight() const;

    LLayoutCell* Next() const { return m_next; }
    void SetNext(LLayoutCell* next) { m_next = next; }
    // The scale below which the cell changes (grids: the next scale worth measuring at).
    double Threshold() const { return m_threshold; }
    void SetThreshold(double threshold) { m_threshold = threshold; }
    // Set: placing the cell first measures it at its font scale for the width given (grids only).
    bool AutoScale() const { return m_autoScale != 0; }
    void SetAutoScale(bool on) { m_autoScale = on ? 1 : 0; }
    bool IsVisible() const { return m_visible != 0; }
    void SetVisible(bool visible) { m_visible = visible ? 1 : 0; }

protected:
    LCellRecord m_record;
    LLayoutCell* m_next = nullptr;
    double m_threshold = kFullLayoutScale;
    uint8_t m_autoScale = 1;
    uint8_t m_visible = 1;
};

// Takes room and draws nothing.
class LCellSpacer : public LLayoutCell {
public:
    LCellSpacer(int minWidth, int minHeight, int horizontalStretch, int verticalStretch)
            : LLayoutCell(minWidth, minHeight, horizontalStretch, verticalStretch, 0, 0)
    {}
    void Place(LWindow*, int, int, int, int) override {}
    LLayoutCell* Clone() const override { return new LCellSpacer(*this); }
};

// One row of a grid: cells linked through their next member, owned by the row.
class LCellList {
public:
    LCellList() = default;
    LCellList(const LCellList&) = delete;
    LCellList& operator=(const LCellList&) = delete;
    // Deletes every cell of the row.
    virtual ~LCellList();

    // Appends the cell (taken over); a null cell is ignored.
    void Append(LLayoutCell* cell);
    LLayoutCell* First() const { return m_first; }
    LCellList* Next() const { return m_next; }
    void SetNext(LCellList* next) { m_next = next; }
    // The widget whose children the row's widget cells place (null in dialog layouts).
    LLayoutWidget* Widget() const { return m_widget; }
    void SetWidget(LLayoutWidget* widget) { m_widget = widget; }

    virtual void Show(LWindow* window, bool show);
    // True as soon as one visible cell is shown.
    virtual bool IsShown(LWindow* window);
    virtual void MeasureFull();
    virtual void Measure(double scale);
    // A new row with a copy of every cell in the same order; null without memory.
    virtual LCellList* Clone() const;

private:
    LLayoutWidget* m_widget = nullptr;
    LLayoutCell* m_first = nullptr;
    LLayoutCell* m_last = nullptr;
    LCellList* m_next = nullptr;
};
