#pragma once
// Brackets of a drawing target the text kinds open around their drawing, closed when the scope ends
// so that a failed or stopped drawing leaves no text box or erasable group open.
#include "document/drawing/DrawTarget.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LProgressRange.h"

class TextBoxScope {
public:
    TextBoxScope(DrawTarget* target, LRectF box, LRectF clip, int alignX, int alignY) : m_target(target)
    {
        m_target->BeginTextBox(box, clip, alignX, alignY);
    }
    ~TextBoxScope() { m_target->EndTextBox(); }
    TextBoxScope(const TextBoxScope&) = delete;
    TextBoxScope& operator=(const TextBoxScope&) = delete;

private:
    DrawTarget* m_target;
};

// True for the SVG kind of target: a text document that keeps transparency.
inline bool IsSvgKind(DrawTarget* target)
{
    return target->IsTextDocument() && target->SupportsTransparency();
}

// The task a drawing reports to: the caller's, or one that never stops.
class DrawTask {
public:
    explicit DrawTask(LTaskContext* task) : m_task(task ? task : &m_none) {}
    LTaskContext* Get() const { return m_task; }
    // A child range over [offset, offset + share] of the task.
    LProgressRange Range(double offset, double share) const { return LProgressRange(m_task, offset, share); }

private:
    LNullTaskContext m_none;
    LTaskContext* m_task;
};
