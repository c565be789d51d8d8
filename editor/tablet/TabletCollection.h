#pragma once
// The collection of the installed pen tablets, from the Tablet PC automation class; the pen input
// enumerates the tablets through it.
#include <unknwn.h>

// out becomes the collection's interface, or null when the class is not registered (under Wine, and on
// systems without Tablet PC components). The caller releases it.
void CreateTabletCollection(IUnknown** out);
