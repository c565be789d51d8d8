// LLayoutChoiceCell: a cell that holds two arrangements of the same items and uses one of them: the
// second when it is measured at a scale not above its threshold (a narrow dialog), the first otherwise.
#pragma once

#include "ui/layout/LLayoutCell.h"

class LLayoutChoiceCell : public LLayoutCell {
public:
    // Threshold 0.3, no children.
    LLayoutChoiceCell();
    LLayoutChoiceCell(const LLayoutChoiceCell& other);
    ~LLayoutChoiceCell() override;

    // Each child can be set once; a second attempt deletes the offered layout and answers false.
    bool SetFirst(LLayoutCell* layout);
    bool SetSecond(LLayoutCell* layout);
    LLayoutCell* First() const { return m_first; }
    LLayoutCell* Second() const { return m_second; }
    // The child the last measure chose (the first before any measure).
    LLayoutCell* Chosen() const { return m_chosen; }

    void MeasureFull() override;
    void Measure(double scale) override;
    void MeasureWidth(int width) override;
    void Place(LWindow* window, int x, int y, int width, int height) override;
    void Show(LWindow* window, bool show) override;
    bool IsShown(LWindow* window) override;
    LLayoutCell* FindById(int id) override;
    // Both children's cells and ids: the two arrangements place the same items.
    void CollectById(int id, LLayoutCellList& list) override;
    void CollectIds(LArray<int>& ids) override;
    LLayoutCell* Clone() const override;

private:
    void TakeChosenRecord();

    LLayoutCell* m_first = nullptr;
    LLayoutCell* m_second = nullptr;
    LLayoutCell* m_chosen = nullptr;
};
