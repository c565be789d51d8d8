// Message-map handlers that turn control notifications into commands, and the three handlers that
// close a popup window when it loses the user's attention. The records of the mapping handlers carry
// (item id << 16 | command id) as their key; each sends the window WM_COMMAND with the command id.
#pragma once

#include "ui/window/LMessageMap.h"

#include <cstdint>

inline uintptr_t MakeItemCommandKey(int itemId, int commandId)
{
    return (static_cast<uintptr_t>(itemId & 0xFFFF) << 16) | static_cast<uintptr_t>(commandId & 0xFFFF);
}

// WM_NOTIFY from the item with the code in context.
INT_PTR ItemNotifyCommandHandler(LWindow* window, const LMessageParams* params, LHandlerData* data);
// WM_COMMAND from the item with the notification code in context.
INT_PTR ItemNotificationCommandHandler(LWindow* window, const LMessageParams* params, LHandlerData* data);
// WM_HSCROLL of a trackbar item: steps, clamps and sets the position itself; context is the one scroll
// code answered (0 answers every code and lets later records run).
INT_PTR SliderScrollHandler(LWindow* window, const LMessageParams* params, LHandlerData* data);
// LVN_ITEMCHANGED (code in context) when the selected bit changed; the command's high word is 1 when
// the row became selected.
INT_PTR ListSelectCommandHandler(LWindow* window, const LMessageParams* params, LHandlerData* data);
// LVN_ITEMCHANGED (code in context) when the state image (check box) changed.
INT_PTR ListCheckCommandHandler(LWindow* window, const LMessageParams* params, LHandlerData* data);
// WM_NOTIFY from the item with the code in context, unless the sender is a header control.
INT_PTR ListNotifyCommandHandler(LWindow* window, const LMessageParams* params, LHandlerData* data);
// WM_NOTIFY from the item with the code in context: calls the handler kept in extra with the same
// three arguments and answers 1.
INT_PTR NotifyCallbackHandler(LWindow* window, const LMessageParams* params, LHandlerData* data);
// WM_COMMAND from a combo box with the notification in context (a selection change): the newly
// selected entry's text is written into the combo box's own text first.
INT_PTR ComboSelectionCommandHandler(LWindow* window, const LMessageParams* params, LHandlerData* data);
// A message whose wparam's low word equals the low word of context (for instance WM_ACTIVATEAPP).
INT_PTR StateCommandHandler(LWindow* window, const LMessageParams* params, LHandlerData* data);

// Close-on-deactivation (closing posts WM_COMMAND IDCANCEL to the window).
INT_PTR CloseOnKillFocus(LWindow* window, const LMessageParams* params, LHandlerData* data);
INT_PTR CloseOnActivate(LWindow* window, const LMessageParams* params, LHandlerData* data);
INT_PTR CloseOnActivateApp(LWindow* window, const LMessageParams* params, LHandlerData* data);
