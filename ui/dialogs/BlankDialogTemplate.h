// The smallest in-memory dialog template: a caption-less header with the dialog font and no items,
// for dialogs that create their children in OnInitDialog.
#pragma once

#include <windows.h>

struct BlankDialogTemplate {
    alignas(4) BYTE bytes[64];
};

// Writes the template into the block: the style (DS_SETFONT is added), the size in dialog units,
// no menu, the standard class, an empty caption, 8-point "MS Shell Dlg 2".
const DLGTEMPLATE* BuildBlankDialogTemplate(BlankDialogTemplate& block, DWORD style, short width, short height);
