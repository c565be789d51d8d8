#pragma once
// The element factory: a table from type keys ("rectangle", "line", ...) to the makers of the kinds.
// The document code builds elements from the keys it reads in project files; the element kinds live
// above it and add their rows at start-up (each kind's installer), so the table is empty until then.
#include <cstdint>

class Element;

// Makes a new element of one kind with its default record, or null when memory runs out.
using ElementMaker = Element* (*)();

// Sets the maker of a key (the key is not copied: a fixed text of the kind) and hands back the
// maker it replaces, or null; tests restore a row with the maker handed back. A null maker removes
// the row. A new key does not enter a full table.
ElementMaker InstallElementKind(const wchar_t* typeKey, ElementMaker maker);
// The maker of a key, compared exactly; null for an unknown key.
ElementMaker FindElementMaker(const wchar_t* typeKey);
// A new element of the kind, or null for an unknown key or a failed allocation.
Element* CreateElementFromTypeKey(const wchar_t* typeKey);
// Number of rows installed.
uint32_t GetElementKindCount();
