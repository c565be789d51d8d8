#include "ui/panels/PanelChangeTimer.h"

bool RestartPanelChangeTimer(PanelChangeTimer& slot, void* payload, TIMERPROC procedure)
{
    const UINT_PTR id = reinterpret_cast<UINT_PTR>(&slot);
    KillTimer(slot.window, id);
    slot.payload = payload;
    return SetTimer(slot.window, id, kPanelChangeDelayMs, procedure) != 0;
}
