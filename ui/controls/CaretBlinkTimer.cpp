#include "ui/controls/CaretBlinkTimer.h"

namespace {

// The running blink timers of the user-interface thread (one per editor with a caret).
struct BlinkEntry {
    UINT_PTR id;
    CaretBlinkOwner* owner;
    UINT interval;
};
constexpr int kMaxBlinkers = 16;
BlinkEntry g_blinkers[kMaxBlinkers] = {};

BlinkEntry* FindById(UINT_PTR id)
{
    for (BlinkEntry& entry : g_blinkers)
        if (entry.owner && entry.id == id)
            return &entry;
    return nullptr;
}

BlinkEntry* FindByOwner(const CaretBlinkOwner* owner)
{
    for (BlinkEntry& entry : g_blinkers)
        if (entry.owner && entry.owner == owner)
            return &entry;
    return nullptr;
}

} // namespace

UINT_PTR StartCaretBlinkTimer(CaretBlinkOwner* owner, UINT interval)
{
    if (!owner)
        return 0;
    StopCaretBlinkTimer(owner);
    BlinkEntry* slot = nullptr;
    for (BlinkEntry& entry : g_blinkers)
        if (!entry.owner) {
            slot = &entry;
            break;
        }
    if (!slot)
        return 0;
    const UINT_PTR id = SetTimer(nullptr, 0, interval, CaretBlinkTimerProc);
    if (!id)
        return 0;
    *slot = BlinkEntry{id, owner, interval};
    return id;
}

void StopCaretBlinkTimer(CaretBlinkOwner* owner)
{
    BlinkEntry* entry = owner ? FindByOwner(owner) : nullptr;
    if (!entry)
        return;
    KillTimer(nullptr, entry->id);
    *entry = BlinkEntry{};
}

bool IsCaretBlinkTimerRunning(const CaretBlinkOwner* owner)
{
    return owner && FindByOwner(owner) != nullptr;
}

void CALLBACK CaretBlinkTimerProc(HWND, UINT, UINT_PTR id, DWORD)
{
    // One shot: the timer goes first, whatever follows.
    KillTimer(nullptr, id);
    BlinkEntry* entry = FindById(id);
    if (!entry)
        return;
    const BlinkEntry blink = *entry;
    *entry = BlinkEntry{};
    if (!IsWindow(blink.owner->CaretWindow()))
        return;
    blink.owner->ToggleCaretShown();
    blink.owner->NotifyCaretChange();
    StartCaretBlinkTimer(blink.owner, blink.interval);
}
