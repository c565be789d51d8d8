#pragma once
// The change timer of an option panel: while the user keeps changing a value the panel restarts it,
// and only when the changes pause for 300 ms does the panel's timer procedure act on them (the
// watermark options panel tells its owner window then). The slot's address is the timer id, so the
// procedure finds the slot, and through it the payload, from the id it is called with.
#include <windows.h>

struct PanelChangeTimer {
    void* payload = nullptr;
    HWND window = nullptr; // the window the timer runs on
};

constexpr UINT kPanelChangeDelayMs = 300;

// Kills the slot's running timer, stores the payload and sets the timer again: one-shot in use, since
// every call replaces the timer with a fresh 300 ms one (the procedure kills it when it fires). False
// when the timer could not be set.
bool RestartPanelChangeTimer(PanelChangeTimer& slot, void* payload, TIMERPROC procedure);
