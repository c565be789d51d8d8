#include "ui/window/LMessageMap.h"

#include "foundation/memory/LMemory.h"

bool LMessageMap::Add(UINT message, LMessageHandler handler, uintptr_t key, uintptr_t context, uintptr_t extra)
{
    auto* record = static_cast<LMessageRecord*>(LMalloc(sizeof(LMessageRecord)));
    if (!record)
        return false;
    record->next = nullptr;
    record->message = message;
    record->handler = handler;
    record->data = {key, context, extra};
    record->removed = false;
    LMessageRecord** slot = &m_head;
    while (*slot)
        slot = &(*slot)->next;
    *slot = record;
    return true;
}

void LMessageMap::Remove(UINT message, LMessageHandler handler, uintptr_t key)
{
    for (LMessageRecord** slot = &m_head; *slot; slot = &(*slot)->next) {
        LMessageRecord* record = *slot;
        if (record->removed || record->message != message || record->handler != handler)
            continue;
        if (key != 0 && record->data.key != key)
            continue;
        if (m_walkDepth > 0) {
            // A walk may stand on this record or read its link next: keep it until the walk ends.
            record->removed = true;
            m_hasRemoved = true;
        } else {
            *slot = record->next;
            LFree(record);
        }
        return;
    }
}

bool LMessageMap::Contains(UINT message, LMessageHandler handler, uintptr_t key) const
{
    for (const LMessageRecord* record = m_head; record; record = record->next) {
        if (!record->removed && record->message == message && record->handler == handler && record->data.key == key &&
            record->data.context == 0)
            return true;
    }
    return false;
}

INT_PTR LMessageMap::Dispatch(LWindow* window, UINT message, WPARAM wparam, LPARAM lparam)
{
    INT_PTR result = 0;
    const LMessageParams params = {wparam, lparam};
    ++m_walkDepth;
    // The next link is read only after the handler returned, so records appended by a handler are
    // reached in the same walk.
    for (LMessageRecord* record = m_head; record; record = record->next) {
        if (record->removed || record->message != message)
            continue;
        const INT_PTR answer = record->handler(window, &params, &record->data);
        if (answer == 1) {
            if (result == 0)
                result = 1;
            break;
        }
        if (answer != 0)
            result = answer;
    }
    if (--m_walkDepth == 0 && m_hasRemoved)
        Sweep();
    return result;
}

void LMessageMap::Clear()
{
    if (m_walkDepth > 0) {
        for (LMessageRecord* record = m_head; record; record = record->next)
            record->removed = true;
        m_hasRemoved = true;
        return;
    }
    while (LMessageRecord* record = m_head) {
        m_head = record->next;
        LFree(record);
    }
    m_hasRemoved = false;
}

bool LMessageMap::IsEmpty() const
{
    for (const LMessageRecord* record = m_head; record; record = record->next) {
        if (!record->removed)
            return false;
    }
    return true;
}

void LMessageMap::Sweep()
{
    LMessageRecord** slot = &m_head;
    while (LMessageRecord* record = *slot) {
        if (record->removed) {
            *slot = record->next;
            LFree(record);
        } else {
            slot = &record->next;
        }
    }
    m_hasRemoved = false;
}
