// The owner-drawn font combo box: every TrueType family in its own typeface, symbol fonts shown by
// name in "Arial" and then as a sample in their own face.
#pragma once

#include "ui/fonts/FontNameList.h"

#include <windows.h>

class LWindow;

// What the family enumeration fills (the caller keeps it alive while the combo exists).
struct FontEnumLists {
    FontNameList families;
    FontNameList symbolFonts;
    bool regularOnly = false;
};

// Whether an enumerated family goes into the lists (vertical and hidden families, non-TrueType
// fonts and, with regularOnly, other styles than "Regular" are left out).
bool AcceptEnumeratedFamily(const wchar_t* name, const wchar_t* style, DWORD fontType, bool regularOnly);

// Registers the combo's item drawing on the dialog's message map, skins the combo in a skinned
// dialog, then fills it.
void AttachFontCombo(LWindow* dialog, FontEnumLists& lists, int comboId);
// Empties the combo and both lists, enumerates the screen's families, sorts the lists and adds each
// family to the combo; item data 1 for a symbol font, else 0.
void FillFontCombo(FontEnumLists& lists, int comboId, LWindow* dialog);
// Draws one item of the combo (its WM_DRAWITEM).
void DrawFontComboItem(LWindow* dialog, const DRAWITEMSTRUCT& item);
