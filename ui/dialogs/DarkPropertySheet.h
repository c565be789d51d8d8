// The dark look of a property sheet: a sheet callback that darkens the caption, marks the sheet with
// "PropSheetDarkTheme" (its pages then fill their background dark), subclasses the sheet window and
// skins its tab strip; and the balloon that a page shows at one of its items after bringing itself to
// the front of its sheet. One sheet runs at a time: the callback keeps the running sheet's window.
#pragma once

#include "ui/dialogs/LPropertyPage.h"

// The header flags of a sheet with icon, without Apply, with a callback (0x184).
constexpr DWORD kDarkSheetFlags = PSH_USEICONID | PSH_NOAPPLYNOW | PSH_USECALLBACK;

// The sheet callback: PSCB_PRECREATE gives the sheet's template the program's dialog font;
// PSCB_INITIALIZED darkens the sheet.
int CALLBACK DarkPropertySheetCallback(HWND sheet, UINT message, LPARAM lparam);
// The window of the sheet that runs with the dark callback, or null.
HWND CurrentPropertySheet();

// Selects the page in its sheet (pages 0, 1, 2... until the sheet's current page is this one, at most
// 65 tries), then shows a warning balloon with the text at the item.
void ShowPageItemBalloon(LPropertyPage& page, int id, const wchar_t* text);
