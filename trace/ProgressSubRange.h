// A step of a larger task that maps its progress onto part of the parent's range, as LProgressRange
// does, but passes its status texts on at the level they were written.
#pragma once

#include "foundation/threads/LProgressRange.h"

class ProgressSubRange : public LProgressRange {
public:
    // parent is not owned and must outlive the range.
    ProgressSubRange(LTaskContext* parent, double offset, double scale)
            : LProgressRange(parent, offset, scale), m_parent(parent)
    {}

    void SetStatusText(const wchar_t* text, int level) override { m_parent->SetStatusText(text, level); }

private:
    LTaskContext* m_parent;
};
