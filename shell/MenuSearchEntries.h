// Feature-search entries made from menu tables: one entry per command, named by the item's text and
// placed by the popups it sits in ("Menu - File", "Menu - Edit - Background"). Texts lose their "&"
// marks ("&&" stays as "&"); negative identifiers below -1 enter as their absolute value.
#pragma once

#include "ui/mainwindow/FeatureSearchEntry.h"
#include "ui/window/MenuTables.h"

// The whole main menu: every entry is placed by its top-level popup only. Null when there is none.
FeatureSearchEntry* BuildMainMenuSearchEntries(const LMenuTableEntry* table, int count);
// Rows first to first + count - 1 of a table (the command bar's drop-down menus): every entry is placed
// by all the popups open around it within those rows.
FeatureSearchEntry* BuildMenuPartSearchEntries(const LMenuTableEntry* table, int first, int count);
// Frees a list made by the builders; head becomes null.
void FreeSearchEntries(FeatureSearchEntry*& head);
